/*
 * Copies the state of each SFML joystick slot into a plain record, then lets the tracker turn the
 * whole set into this pass's reading.
 */
#include "Gamepad.h"

#include <SFML/Window/Joystick.hpp>

namespace {

PadState padInSlot(unsigned slot)
{
    PadState pad;
    pad.connected = sf::Joystick::isConnected(slot);
    // An empty slot keeps PadState's defaults; its axes and buttons are not asked for.
    if (!pad.connected)
        return pad;
    for (std::size_t axis = 0; axis < padAxisCount; ++axis)
        pad.axes[axis] = sf::Joystick::getAxisPosition(slot, static_cast<sf::Joystick::Axis>(axis));
    for (std::size_t button = 0; button < padButtonCount; ++button)
        pad.buttons[button] = sf::Joystick::isButtonPressed(slot, static_cast<unsigned>(button));
    return pad;
}

} // namespace

// The loops and enum casts above count on these sizes matching SFML's, so a mismatch stops the
// build.
static_assert(padSlotCount == sf::Joystick::Count);
static_assert(padButtonCount == sf::Joystick::ButtonCount);
static_assert(padAxisCount == sf::Joystick::AxisCount);

const PadReading& Gamepad::update(std::int32_t mouseX, std::int32_t mouseY, bool hasFocus)
{
    PadSlots slots;
    for (std::size_t slot = 0; slot < slots.size(); ++slot)
        slots[slot] = padInSlot(static_cast<unsigned>(slot));
    last = tracker.next(slots, mouseX, mouseY, hasFocus, bindings);
    // A reference to last, so the next update changes what the caller sees through it.
    return last;
}
