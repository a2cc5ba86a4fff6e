/*
 * Turns game values into the HUD's numbers, strings, bar widths and colours. The frame-time queue
 * and its sum belong to the caller, who passes both together, fills them with seedFrameTimes
 * before the first recordFrameTime, and hands the sum to frameRate.
 */
#include "HudMath.h"

#include "Particle.h"
#include "Player.h"

std::uint64_t depthInFeet(std::uint64_t depthOffset, std::int32_t playerY)
{
    // Added as signed 64-bit: a feet row of -1 becomes 2^64 - 1, and a depthOffset of 13 wraps it
    // to 12, or 2 feet.
    const auto feetRow = static_cast<std::uint64_t>(static_cast<std::int64_t>(playerY) + Player::height);
    return (depthOffset + feetRow) / rowsPerFoot;
}

std::string depthText(std::uint64_t feet)
{
    return "Depth: " + std::to_string(feet) + " ft";
}

std::string frameRateText(std::int32_t framesPerSecond)
{
    return "FPS: " + std::to_string(framesPerSecond);
}

std::int32_t frameRate(float frameTimeSum)
{
    constexpr float cap = 1.0e9f;
    const float rate = 1.0f / (frameTimeSum / static_cast<float>(averagedFrames));
    // The negated test also catches NaN, which must not reach the integer cast.
    if (!(rate > 0.0f)) // rounding can carry a sum of zero-length frames below zero
        return 0;
    if (!(rate < cap)) // also the infinity of a sum of exactly zero
        return static_cast<std::int32_t>(cap);
    return static_cast<std::int32_t>(rate);
}

float frameSeconds(std::int32_t elapsedMilliseconds)
{
    return static_cast<float>(elapsedMilliseconds) / 1000.0f;
}

void seedFrameTimes(std::queue<float>& frameTimes, float& frameTimeSum)
{
    frameTimes = {};
    for (std::int32_t i = 0; i < averagedFrames; ++i)
        frameTimes.push(1.0f);
    frameTimeSum = static_cast<float>(averagedFrames);
}

void recordFrameTime(std::queue<float>& frameTimes, float& frameTimeSum, float seconds)
{
    // The queue must not be empty here.
    frameTimeSum -= frameTimes.front();
    frameTimes.pop();
    frameTimeSum += seconds;
    frameTimes.push(seconds);
}

float barWidth(std::int32_t value, std::int32_t maximum)
{
    // Cast before dividing, as integer division would give 0 for any partly filled bar.
    return static_cast<float>(value) / static_cast<float>(maximum) * fullBarWidth;
}

std::optional<Color> swatchColor(Material material)
{
    if (material == Material::Empty)
        return std::nullopt;
    Color color = setColor(material, {});
    color.a = 255;
    return color;
}

bool healthFellByHit(std::int32_t previousHealth, std::int32_t health)
{
    // A drop from 50 to 48 is no hit, one to 47 is.
    return previousHealth >= 0 && previousHealth - health > mostAirLossPerPass;
}

bool healthBarShown(std::int32_t flashFramesLeft)
{
    constexpr std::int32_t blinkFrames = 4;
    // Frames 24 to 21 give 5, odd, so hidden; 4 to 1 give 0, so the flash ends with the bar shown.
    return flashFramesLeft <= 0 || ((flashFramesLeft - 1) / blinkFrames) % 2 == 0;
}
