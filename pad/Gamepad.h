#pragma once

#include "PadBindings.h"
#include "PadReading.h"
#include "PadTracker.h"

#include <cstdint>

// The pads as SFML reads them (on Linux through the joystick device files,
// found and watched through udev), read once a pass into a PadReading.
// SFML brings its pads' state up to date as the window's events are polled;
// a pad plugged in or out is seen there too.
class Gamepad {
public:
    // The pointer in logical pixels, and whether the window has the focus.
    const PadReading& update(std::int32_t mouseX, std::int32_t mouseY, bool hasFocus);
    // What the last update read; nothing held before the first.
    const PadReading& reading() const { return last; }

    PadBindings bindings = PadBindings::defaults();

private:
    PadTracker tracker;
    PadReading last;
};
