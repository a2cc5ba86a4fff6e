#pragma once

#include "Color.h"
#include "Material.h"

#include <cstdint>
#include <optional>
#include <queue>
#include <string>

// The arithmetic behind the heads-up display, kept apart from the window so
// that it can be checked on its own.

// Frames in the moving average of the frame rate.
inline constexpr std::int32_t averagedFrames = 60;
// Width of a full health or air bar, in logical pixels.
inline constexpr float fullBarWidth = 100.0f;
// World rows to a foot of depth.
inline constexpr std::uint64_t rowsPerFoot = 6;

// Rows scrolled away plus the rows down to the player's feet, in feet. The
// sum is taken modulo 2^64, so a body poking one row above the world (y -1)
// still counts its feet correctly.
std::uint64_t depthInFeet(std::uint64_t depthOffset, std::int32_t playerY);

std::string depthText(std::uint64_t feet);
std::string frameRateText(std::int32_t framesPerSecond);

// Frames per second from the sum of the last 60 frame durations, truncated.
// Frames too short to measure would make the figure grow without bound, so it
// is kept within 0 and a cap that an int32 still holds.
std::int32_t frameRate(float frameTimeSum);

// A frame duration in whole milliseconds, as the seconds the average takes.
float frameSeconds(std::int32_t elapsedMilliseconds);

// Sixty one-second frames to start from: the figure shows 1 at first and
// settles within about a second of real frames.
void seedFrameTimes(std::queue<float>& frameTimes, float& frameTimeSum);

// Drops the oldest duration and appends the newest; the sum follows along
// incrementally and is never recomputed from the queue.
void recordFrameTime(std::queue<float>& frameTimes, float& frameTimeSum, float seconds);

// A bar's width for value out of maximum; 100 when full, not clamped.
float barWidth(std::int32_t value, std::int32_t maximum);

// The colour of the swatch that shows the material the right button sprays:
// the material's own colour, opaque. Nothing for Empty (key 1).
std::optional<Color> swatchColor(Material material);

// The most health a pass can lose to the lack of air: 2 a pass in a liquid.
inline constexpr std::int32_t mostAirLossPerPass = 2;
// Frames of the hit flash: the health bar blinks, the window's edge is red.
inline constexpr std::int32_t hitFlashFrames = 24;

// Whether health fell faster than running out of air explains: a hit (an
// enemy's contact, fire). previousHealth below 0 means no frame before.
bool healthFellByHit(std::int32_t previousHealth, std::int32_t health);

// During a flash the health bar hides for 4 frames and shows for 4, three
// times; with no flash left it always shows.
bool healthBarShown(std::int32_t flashFramesLeft);
