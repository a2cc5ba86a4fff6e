#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A window size in device pixels, as given on the command line or kept in
// the settings.
struct WindowSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The smallest and largest window the game opens; the picture is stretched
// over whatever size it gets.
inline constexpr std::uint32_t minimumWindowSide = 100;
inline constexpr std::uint32_t maximumWindowSide = 16384;

// Each side within the limits above.
constexpr bool isOpenableWindowSize(WindowSize size)
{
    auto fits = [](std::uint32_t side) { return side >= minimumWindowSide && side <= maximumWindowSide; };
    return fits(size.width) && fits(size.height);
}

// "WIDTHxHEIGHT" in decimal, each side within the limits above.
std::optional<WindowSize> parseWindowSize(std::string_view text);
std::string formatWindowSize(WindowSize size);
