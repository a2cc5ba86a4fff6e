/*
 * Converts a window size between its "WIDTHxHEIGHT" text and its two numbers, holding both sides
 * to the shared limits on reading but not on formatting.
 */
#include "WindowSize.h"

#include "TextParsing.h"

namespace {

std::optional<std::uint32_t> parseSide(std::string_view digits)
{
    return wholeNumber<std::uint32_t>(digits, minimumWindowSide, maximumWindowSide);
}

} // namespace

std::optional<WindowSize> parseWindowSize(std::string_view text)
{
    // Splits at the first lowercase "x": "800x600" gives "800" and "600", while "800X600" is
    // refused.
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos)
        return std::nullopt;
    const auto width = parseSide(text.substr(0, cross));
    const auto height = parseSide(text.substr(cross + 1));
    if (!width || !height)
        return std::nullopt;
    return WindowSize{*width, *height};
}

std::string formatWindowSize(WindowSize size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}
