#include "PadStick.h"

#include "PadInput.h"
#include "TextParsing.h"

std::string padStickText(PadStick stick)
{
    return padAxisName(stick.across) + ", " + padAxisName(stick.down);
}

// Two different axes: an axis named twice is one.
std::optional<PadStick> parsePadStick(std::string_view text)
{
    const auto axes = namedList<std::uint8_t>(text, padAxisNamed, nullptr);
    if (!axes || axes->size() != 2)
        return std::nullopt;
    return PadStick{(*axes)[0], (*axes)[1]};
}
