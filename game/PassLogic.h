#pragma once

#include "InputState.h"
#include "Material.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The decisions a pass of the main loop takes, as plain functions of the
// input record and the numbers they depend on.

// The first held digit key whose material is not already selected wins; a
// held key for the current material is passed over, so two keys held together
// alternate between their materials from pass to pass.
Material selectMaterial(Material current, const std::array<bool, 9>& digitHeld);
// The digit key's place (0 for 1 ... 8 for 9) that chooses material.
std::size_t digitOf(Material material);

// Keys and buttons held while another window has the focus are meant for
// that window: a pass without focus sees none held. The pointer still aims.
InputState heldOnlyWithFocus(const InputState& polled, bool hasFocus);

// A walks left, D right, slower in liquid; A wins. With neither, vx is kept
// and the player's own update slows it down.
std::int32_t walkVelocity(const InputState& input, std::int32_t vx, bool inLiquid);

// W swims up in liquid or jumps from the ground; S sinks in liquid; W wins.
std::int32_t climbVelocity(const InputState& input, std::int32_t vy, bool inLiquid, bool grounded);

// Aim from the body centre to the pointer, in world cells (0 right, pi/2 down).
float aimAngle(std::int32_t mouseX, std::int32_t mouseY, std::uint32_t worldOffsetX, std::uint32_t worldOffsetY,
               std::int32_t playerX, std::int32_t playerY);
float toDegrees(float radians);

// The direction of the step (dx, dy) in radians, 0 right and pi/2 down.
float directionOf(std::int32_t dx, std::int32_t dy);

// Direction from an enemy's body centre to the player's body centre.
float enemyTargetAngle(std::int32_t enemyX, std::int32_t enemyY, std::int32_t playerX, std::int32_t playerY);

// Rows to scroll so that the player ends on row gridHeight - 200; 0 while the
// player is above row gridHeight - 199.
std::int32_t scrollAmount(std::int32_t playerY, std::int32_t gridHeight);

// Milliseconds to sleep after a pass that took elapsed ms; a slow pass is not
// made up for later.
std::int32_t pacingDelay(std::int32_t elapsedMilliseconds);

bool spawnDue(std::int32_t spawnClockMilliseconds, std::int32_t spawnInterval);
