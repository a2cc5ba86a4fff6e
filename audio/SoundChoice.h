#pragma once

#include "SoundPlan.h"
#include "SoundScene.h"

#include <cstdint>

// The decisions of what a pass sounds like, as plain functions of the scene.

// Volumes at full strength (of 100) and how far things carry, in cells.
inline constexpr float beamVolume = 55.0f;
inline constexpr float sprayVolume = 50.0f;
inline constexpr float fireVolume = 70.0f;
inline constexpr float flowVolume = 45.0f;
inline constexpr float drillVolume = 80.0f;
inline constexpr float burstVolume = 100.0f;
inline constexpr float hurtVolume = 70.0f;
inline constexpr float airWarningVolume = 60.0f;
inline constexpr float drillHearing = 400.0f; // a drill farther than this is not heard
inline constexpr float burstHearing = 700.0f; // a burst is heard across the whole world
inline constexpr float quietestBurst = 0.2f;  // share of full volume of a burst at the far edge
inline constexpr std::int32_t fullFire = 16;  // sampled burning cells for the loudest crackle
inline constexpr std::int32_t fullFlow = 24;  // sampled changed cells for the loudest flow
inline constexpr std::int32_t leastFlow = 2;  // fewer changes than this are a trickle not heard
inline constexpr float centredReach = 32.0f;  // within this distance, sounds drift toward the centre

// The whole plan: nothing when muted, nothing when nothing happens.
SoundPlan chooseSounds(const SoundScene& scene);

// Left or right by the direction of (dx, dy): -1 straight left, +1 straight
// right, 0 above or below; a source very near is pulled toward the centre.
float stereoPan(std::int32_t dx, std::int32_t dy);

// Share of full volume (0 to 1) at distance of (dx, dy): 1 at the player,
// falling with the square of the remaining reach, 0 beyond it.
float closeness(std::int32_t dx, std::int32_t dy, float hearing);

// Air falling from airBefore to airAfter passes a warning level: a quarter,
// a tenth, or none left, of maxAir.
bool airWarningDue(std::int32_t airBefore, std::int32_t airAfter, std::int32_t maxAir);

// Health lost beyond what breathing without air takes (one or two a pass,
// once air is gone): a hit by fire, acid or a drill.
bool hurtBeyondBreath(std::int32_t healthBefore, std::int32_t healthAfter, std::int32_t airBefore,
                      std::int32_t airAfter);

// An enemy alive before the pass and gone after it burst, unless it was gone
// because it had wandered out of the world.
bool burstThisPass(bool aliveBefore, bool aliveAfter, bool outsideWorld);

