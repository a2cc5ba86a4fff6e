#pragma once

#include <array>
#include <cstdint>

// What the player is holding at the start of a pass, read once so that the
// rest of the pass works from plain values.
struct InputState {
    std::array<bool, 9> digitHeld{}; // keys 1 to 9 of the main row, not the keypad
    bool aHeld = false;
    bool dHeld = false;
    bool wHeld = false;
    bool sHeld = false;
    bool leftButtonHeld = false;
    bool rightButtonHeld = false;
    std::int32_t mouseX = 0; // the pointer in logical pixels
    std::int32_t mouseY = 0;

    friend bool operator==(const InputState&, const InputState&) = default;
};
