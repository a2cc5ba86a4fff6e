/*
 * Turns one pass's input and positions into plain results: velocities, angles, the selected
 * material, rows to scroll and milliseconds to sleep. The functions keep no state between calls,
 * so the caller has to apply what they return. Both aiming functions reduce their two points to a
 * step and hand it to directionOf, so they share one angle convention.
 */
#include "PassLogic.h"

#include "DrillEnemy.h"
#include "Player.h"

#include <cmath>
#include <numbers>

namespace {

// Indexed by the digit key's place. selectMaterial reads it from key to material and digitOf from
// material to key, so a reordering changes both together.
constexpr std::array<Material, 9> digitMaterials{
    Material::Empty, Material::Dirt, Material::Water, Material::Acid,  Material::Oil,
    Material::Fire,  Material::Plant, Material::Stone, Material::Sand,
};
constexpr std::int32_t walkSpeed = 3;
constexpr std::int32_t swimSpeed = 2;
constexpr std::int32_t jumpSpeed = 9;
constexpr std::int32_t passMilliseconds = 16;
constexpr std::int32_t scrollMargin = 200; // rows kept below the player

} // namespace

float directionOf(std::int32_t dx, std::int32_t dy)
{
    // atan2 takes dy first. A step of (0, 5) gives pi/2, and (0, 0) gives 0 rather than an error.
    return static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
}

Material selectMaterial(Material current, const std::array<bool, 9>& digitHeld)
{
    // With keys 1 and 3 held and Empty selected, place 0 is skipped and place 2 gives Water; on
    // the next pass place 0 gives Empty again.
    for (std::size_t key = 0; key < digitHeld.size(); ++key)
        if (digitHeld[key] && digitMaterials[key] != current)
            return digitMaterials[key];
    return current;
}

std::size_t digitOf(Material material)
{
    for (std::size_t key = 0; key < digitMaterials.size(); ++key)
        if (digitMaterials[key] == material)
            return key;
    // A material missing from the table gets 0 too, the same answer as Material::Empty.
    return 0;
}

InputState heldOnlyWithFocus(const InputState& polled, bool hasFocus)
{
    if (hasFocus)
        return polled;
    InputState released;
    released.mouseX = polled.mouseX;
    released.mouseY = polled.mouseY;
    return released;
}

std::int32_t walkVelocity(const InputState& input, std::int32_t vx, bool inLiquid)
{
    const std::int32_t speed = inLiquid ? swimSpeed : walkSpeed;
    if (input.aHeld)
        return -speed;
    if (input.dHeld)
        return speed;
    return vx;
}

std::int32_t climbVelocity(const InputState& input, std::int32_t vy, bool inLiquid, bool grounded)
{
    if (input.wHeld) {
        if (inLiquid)
            return -swimSpeed;
        // Up is negative. Off the ground vy is handed back unchanged, so holding W in the air does
        // not jump again.
        return grounded ? -jumpSpeed : vy;
    }
    if (input.sHeld && inLiquid)
        return swimSpeed;
    return vy;
}

float aimAngle(std::int32_t mouseX, std::int32_t mouseY, std::uint32_t worldOffsetX, std::uint32_t worldOffsetY,
               std::int32_t playerX, std::int32_t playerY)
{
    // The cast keeps the subtraction signed: a pointer at 40 with an offset of 100 gives cell -60,
    // left of the world's origin, and still aims that way.
    const std::int32_t cellX = mouseX - static_cast<std::int32_t>(worldOffsetX);
    const std::int32_t cellY = mouseY - static_cast<std::int32_t>(worldOffsetY);
    return directionOf(cellX - (playerX + Player::halfWidth), cellY - (playerY + Player::halfHeight));
}

// In float, then through the double pi, as the sprites take their rotation.
float toDegrees(float radians)
{
    return static_cast<float>(static_cast<double>(radians * 180.0f) / std::numbers::pi);
}

float enemyTargetAngle(std::int32_t enemyX, std::int32_t enemyY, std::int32_t playerX, std::int32_t playerY)
{
    return directionOf((playerX + Player::halfWidth) - (enemyX + DrillEnemy::halfSize),
                       (playerY + Player::halfHeight) - (enemyY + DrillEnemy::halfSize));
}

std::int32_t scrollAmount(std::int32_t playerY, std::int32_t gridHeight)
{
    // With gridHeight 1000, a player on row 850 gives 850 - 1000 + 200 = 50; row 700 gives -100,
    // which is cut to 0.
    const std::int32_t amount = playerY - gridHeight + scrollMargin;
    return amount > 0 ? amount : 0;
}

std::int32_t pacingDelay(std::int32_t elapsedMilliseconds)
{
    // A pass of 10 ms leaves 6 to sleep; one of 20 ms gives -4, cut to 0.
    const std::int32_t delay = passMilliseconds - elapsedMilliseconds;
    return delay > 0 ? delay : 0;
}

bool spawnDue(std::int32_t spawnClockMilliseconds, std::int32_t spawnInterval)
{
    // A clock that equals the interval is not due yet.
    return spawnClockMilliseconds > spawnInterval;
}
