#include "PadStick.h"

#include "PadInput.h"
#include "TextParsing.h"

std::string padStickText(PadStick stick)
{
    return padAxisName(stick.across) + ", " + padAxisName(stick.down);
}

std::optional<PadStick> parsePadStick(std::string_view text)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const auto across = padAxisNamed(trimmed(text.substr(0, comma)));
    const auto down = padAxisNamed(trimmed(text.substr(comma + 1)));
    if (!across || !down || *across == *down)
        return std::nullopt;
    return PadStick{*across, *down};
}
