#pragma once

#include "AimRuler.h"
#include "InputState.h"
#include "PadReading.h"
#include "StickDirection.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// The pad's decisions as plain functions of what it reads.

// The aim point sits this many world cells from the body centre, in the
// stick's direction: far enough that the player's own move within a pass
// turns the aim by only a few degrees.
inline constexpr std::int32_t padAimRadius = 60;
// A stick held out moves when an axis changes by at least this much.
inline constexpr float stickMoveStep = 4.0f;

// The direction a stick points, or nothing while it rests within the dead
// zone (a circle, so that a diagonal push counts as early as a straight one).
std::optional<StickDirection> stickDirection(float across, float down);

// Whether the stick moved between two readings: it left the dead zone, or it
// is out of it and an axis changed by stickMoveStep or more.
bool stickMoved(float acrossBefore, float downBefore, float acrossNow, float downNow);

// Whichever moved last rules; a stick that moves in the same pass as the
// mouse wins, being pushed on purpose.
AimRuler nextAimRuler(AimRuler ruler, bool mouseMoved, bool stickMovedNow);

// The material step from the digit keys' order (0 nothing ... 8 sand), on
// round: stepping past sand comes back to nothing.
std::size_t steppedDigit(std::size_t digit, int step);

// The input record with the pad's part added, as keys and buttons would
// give it: walking, jumping and sinking, the beam and the spray held; LB or
// RB as the digit of the next material held for this pass; and, while the
// stick rules, the pointer set to the aim point around the body centre
// (centreX, centreY, in logical pixels). The keyboard's own keys count too.
InputState withPad(InputState input, const PadReading& pad, std::size_t selectedDigit, std::int32_t centreX,
                   std::int32_t centreY);
