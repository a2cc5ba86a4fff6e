#include "PadTracker.h"

#include "PadMapping.h"

PadReading PadTracker::next(const PadSlots& slots, std::int32_t mouseX, std::int32_t mouseY, bool hasFocus,
                            const PadBindings& bindings)
{
    PadReading reading;
    reading.unplugged = choosePad(slots);
    const bool mouseMoved = mouseMovedTo(mouseX, mouseY);
    if (reading.unplugged)
        ruler = AimRuler::Mouse; // the game goes on with the keyboard and the mouse
    if (!inUse)
        return reading;
    reading.inUse = true;
    const PadState now = slots[*inUse];
    // Without the focus the pad is meant for no one: nothing held, and a
    // press made meanwhile is not kept for later.
    if (hasFocus) {
        readActions(reading, now, bindings);
        followAim(now, mouseMoved, bindings);
    } else if (mouseMoved) {
        ruler = AimRuler::Mouse;
    }
    last = now;
    if (ruler == AimRuler::Stick)
        reading.aim = aim;
    return reading;
}

bool PadTracker::mouseMovedTo(std::int32_t mouseX, std::int32_t mouseY)
{
    const std::array<std::int32_t, 2> mouse{mouseX, mouseY};
    const bool moved = lastMouse && *lastMouse != mouse;
    lastMouse = mouse;
    return moved;
}

void PadTracker::readActions(PadReading& reading, const PadState& now, const PadBindings& bindings) const
{
    for (std::size_t i = 0; i < padActionCount; ++i) {
        const auto action = static_cast<PadAction>(i);
        reading.held[i] = bindings.held(action, now);
        reading.pressed[i] = reading.held[i] && !bindings.held(action, last);
    }
}

bool PadTracker::choosePad(const PadSlots& slots)
{
    if (inUse && slots[*inUse].connected)
        return false;
    const bool wentAway = inUse.has_value();
    inUse.reset();
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].connected) {
            inUse = i;
            // What a pad holds as it comes counts as held, not as pressed.
            last = slots[i];
            break;
        }
    return wentAway;
}

void PadTracker::followAim(const PadState& now, bool mouseMoved, const PadBindings& bindings)
{
    const float across = now.axes[bindings.aim.across];
    const float down = now.axes[bindings.aim.down];
    const bool moved = stickMoved(last.axes[bindings.aim.across], last.axes[bindings.aim.down], across, down);
    ruler = nextAimRuler(ruler, mouseMoved, moved);
    if (ruler != AimRuler::Stick)
        return;
    // A stick let go keeps the aim where it pointed last.
    if (const auto direction = stickDirection(across, down))
        aim = *direction;
}
