#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The two axes that aim: across (negative left) and down (negative up); by
// default the right stick, which xpad gives SFML as its axes U and V.
struct PadStick {
    std::uint8_t across = 4;
    std::uint8_t down = 5;

    friend bool operator==(const PadStick&, const PadStick&) = default;
};

// "RightX, RightY": the aiming stick's two axes, across first.
std::string padStickText(PadStick stick);
std::optional<PadStick> parsePadStick(std::string_view text);
