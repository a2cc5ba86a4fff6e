#pragma once

#include <array>
#include <cstddef>

// How many axes and buttons a pad is read with: SFML's eight axes (X, Y, Z,
// R, U, V, PovX, PovY, in that order) and its 32 buttons.
inline constexpr std::size_t padAxisCount = 8;
inline constexpr std::size_t padButtonCount = 32;

// One pad as read at the start of a pass. An axis goes from -100 to 100; on
// Linux a stick rests at 0 and a trigger at -100.
struct PadState {
    bool connected = false;
    std::array<float, padAxisCount> axes{};
    std::array<bool, padButtonCount> buttons{};

    friend bool operator==(const PadState&, const PadState&) = default;
};
