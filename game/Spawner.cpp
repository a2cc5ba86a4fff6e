/*
 * Defines the spawner's random ranges and uses them to bring an enemy in from outside the grid.
 * Game::spawnEnemy passes its slots to spawnInto, which looks for a free one and fills it from
 * drawEnemy, with drawEntry choosing the place. The draws share one generator, so their number and
 * order affect whatever is drawn after them.
 */
#include "Spawner.h"

#include "Game.h"
#include "PassLogic.h"

#include <algorithm>

IntRange redChanceDist{0, 10};
IntRange edgeDist{1, 4};
IntRange spawnXDist{0, 0};
IntRange spawnYDist{0, 0};
IntRange spawnHealthDist{500, 2000};
IntRange spawnIntervalDist{10000, 20000};
RealRange turnRateDist{0.0f, 0.05f};
RealRange speedDist{0.5f, 2.5f};

SpawnPoint drawEntry(Mt19937& rng, std::int32_t edge, std::int32_t width, std::int32_t height)
{
    switch (edge) {
    // A body is placed by its top-left cell, so the top and left edges step back by its size,
    // while right and bottom start at width or height, the first cell outside.
    case 1: return {spawnXDist(rng), -DrillEnemy::size};
    case 2: return {width, spawnYDist(rng)};
    case 3: return {spawnXDist(rng), height};
    default: return {-DrillEnemy::size, spawnYDist(rng)};
    }
}

DrillEnemy drawEnemy(Mt19937& rng, std::int32_t width, std::int32_t height, std::int32_t playerX,
                     std::int32_t playerY)
{
    // One statement for each draw fixes the order. As arguments of the constructor call they could
    // be evaluated in another order, and the same seed would give a different enemy.
    const bool red = redChanceDist(rng) == 0;
    const std::int32_t edge = edgeDist(rng);
    const SpawnPoint entry = drawEntry(rng, edge, width, height);
    const std::int32_t health = spawnHealthDist(rng);
    const float turnRate = turnRateDist(rng);
    const float speed = speedDist(rng);
    // Corner to corner at first; each pass then steers centre to centre.
    const float heading = directionOf(playerX - entry.x, playerY - entry.y);
    return DrillEnemy(entry.x, entry.y, heading, speed, turnRate, health, red);
}

bool spawnInto(std::span<DrillEnemy> slots, Mt19937& rng, std::int32_t width, std::int32_t height,
               std::int32_t playerX, std::int32_t playerY)
{
    const auto slot = std::find_if(slots.begin(), slots.end(), [](const DrillEnemy& e) { return e.health <= 0; });
    if (slot == slots.end())
        return false;
    *slot = drawEnemy(rng, width, height, playerX, playerY);
    return true;
}

// An attempt while every slot is live is lost; the loop's clock restarts anyway.
void Game::spawnEnemy() { spawnInto(enemies, rng, grid->width, grid->height, player->x, player->y); }
