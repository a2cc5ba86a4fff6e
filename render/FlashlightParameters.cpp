/*
 * Derives the flashlight's origin and direction from the player's cell and the pointer, keeping no
 * state between calls.
 */
#include "FlashlightParameters.h"

#include "Player.h"

#include <cmath>

namespace {

constexpr std::int32_t lightInset = 4;

} // namespace

FlashlightParameters FlashlightParameters::compute(std::int32_t playerX, std::int32_t playerY,
                                                   std::int32_t mouseX, std::int32_t mouseY,
                                                   std::uint32_t worldOffsetX, std::uint32_t worldOffsetY)
{
    // The offset is made signed before subtracting, so a pointer left of the world stays negative:
    // 10 - 30 gives -20 instead of wrapping.
    const std::int32_t cellX = mouseX - static_cast<std::int32_t>(worldOffsetX);
    const std::int32_t cellY = mouseY - static_cast<std::int32_t>(worldOffsetY);
    const bool pointerOnLeft = cellX < playerX + Player::halfWidth;
    // With playerX = 100, a pointer at cell 107 puts the light at 104, and one at 108 puts it at
    // 112.
    const std::int32_t originX = pointerOnLeft ? playerX + lightInset : playerX + Player::width - lightInset;
    const std::int32_t originY = playerY + lightInset;

    const auto angle = static_cast<float>(std::atan2(static_cast<double>(cellY - originY),
                                                     static_cast<double>(cellX - originX)));
    FlashlightParameters parameters;
    parameters.lightX = static_cast<float>(originX);
    parameters.lightY = static_cast<float>(originY);
    // A pointer straight above gives -pi/2 and ends as 3pi/2, the same direction.
    parameters.lookingAngle = static_cast<float>(static_cast<double>(angle) + 2.0 * std::numbers::pi);
    return parameters;
}
