/*
 * Decides whether stick or mouse aims, and folds a pad reading into the input record. Nothing is
 * stored here: PadTracker keeps the last reading and the ruler and passes them in. stickMoved
 * takes its dead zone from stickDirection, so both share one limit.
 */
#include "PadMapping.h"

#include "PadInput.h"

#include <cmath>

std::optional<StickDirection> stickDirection(float across, float down)
{
    const float length = std::hypot(across, down);
    // Returning here also keeps a zero length out of the division; a push of (30, 40) has length
    // 50 and gives (0.6, 0.8).
    if (length <= padDeadZone)
        return std::nullopt;
    return StickDirection{across / length, down / length};
}

bool stickMoved(float acrossBefore, float downBefore, float acrossNow, float downNow)
{
    if (!stickDirection(acrossNow, downNow))
        return false;
    // Leaving the dead zone counts however small the change, such as 24 to 26.
    if (!stickDirection(acrossBefore, downBefore))
        return true;
    return std::fabs(acrossNow - acrossBefore) >= stickMoveStep || std::fabs(downNow - downBefore) >= stickMoveStep;
}

AimRuler nextAimRuler(AimRuler ruler, bool mouseMoved, bool stickMovedNow)
{
    if (stickMovedNow)
        return AimRuler::Stick;
    if (mouseMoved)
        return AimRuler::Mouse;
    return ruler;
}

std::size_t steppedDigit(std::size_t digit, int step)
{
    constexpr int materials = 9;
    // The remainder keeps the sum's sign: 0 stepped by -1 gives -1, then 8.
    const int stepped = (static_cast<int>(digit) + step) % materials;
    return static_cast<std::size_t>(stepped < 0 ? stepped + materials : stepped);
}

InputState withPad(InputState input, const PadReading& pad, std::size_t selectedDigit, std::int32_t centreX,
                   std::int32_t centreY)
{
    input.aHeld = input.aHeld || pad.isHeld(PadAction::WalkLeft);
    input.dHeld = input.dHeld || pad.isHeld(PadAction::WalkRight);
    input.wHeld = input.wHeld || pad.isHeld(PadAction::Jump);
    input.sHeld = input.sHeld || pad.isHeld(PadAction::Down);
    input.leftButtonHeld = input.leftButtonHeld || pad.isHeld(PadAction::Beam);
    input.rightButtonHeld = input.rightButtonHeld || pad.isHeld(PadAction::Spray);
    // Both pressed in one pass cancel out.
    const int step = (pad.wasPressed(PadAction::NextMaterial) ? 1 : 0) -
                     (pad.wasPressed(PadAction::PreviousMaterial) ? 1 : 0);
    if (step != 0)
        input.digitHeld[steppedDigit(selectedDigit, step)] = true;
    // The pointer is replaced, not merged like the held flags.
    if (pad.aim) {
        input.mouseX = centreX + static_cast<std::int32_t>(std::lround(pad.aim->across * padAimRadius));
        input.mouseY = centreY + static_cast<std::int32_t>(std::lround(pad.aim->down * padAimRadius));
    }
    return input;
}
