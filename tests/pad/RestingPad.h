#pragma once

#include "PadState.h"

#include <cstddef>
#include <cstdint>

// The Xbox layout's numbers as SFML gives them on Linux, and that pad
// connected and left alone: sticks centred, triggers at the far negative
// end, where they rest.
constexpr std::uint8_t leftX = 0;
constexpr std::uint8_t leftTrigger = 2;
constexpr std::uint8_t rightTrigger = 3;
constexpr std::uint8_t rightX = 4;
constexpr std::uint8_t rightY = 5;
constexpr std::uint8_t dpadY = 7;
constexpr std::size_t aButton = 0;
constexpr std::size_t startButton = 7;

inline PadState restingPad()
{
    PadState pad;
    pad.connected = true;
    pad.axes[leftTrigger] = -100.0f;
    pad.axes[rightTrigger] = -100.0f;
    return pad;
}
