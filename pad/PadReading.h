#pragma once

#include "PadBindings.h"
#include "StickDirection.h"

#include <array>
#include <optional>

// What the pad in use gives a pass: the actions held, those pressed since
// the last reading, where the stick aims when it rules the aim, and whether
// the pad went away. Without the focus nothing is held or pressed.
struct PadReading {
    bool inUse = false; // a pad is connected
    std::array<bool, padActionCount> held{};
    std::array<bool, padActionCount> pressed{};
    std::optional<StickDirection> aim; // set while the stick rules the aim
    bool unplugged = false; // the pad in use went away since the last reading

    bool isHeld(PadAction action) const { return held[static_cast<std::size_t>(action)]; }
    bool wasPressed(PadAction action) const { return pressed[static_cast<std::size_t>(action)]; }
};
