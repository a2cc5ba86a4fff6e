#pragma once

#include "DrillEnemy.h"
#include "Mt19937.h"
#include "SpawnRanges.h"

#include <cstdint>
#include <span>

// Bringing drill enemies in from the edges of a width x height world, aimed
// at a player whose body's top-left cell is (playerX, playerY).

struct SpawnPoint {
    std::int32_t x;
    std::int32_t y;
};

// The body's top-left cell for a spawn on edge 1 (top), 2 (right), 3 (bottom)
// or 4 (left): just outside the grid, against that edge. Draws the position
// along the edge from spawnXDist or spawnYDist.
SpawnPoint drawEntry(Mt19937& rng, std::int32_t edge, std::int32_t width, std::int32_t height);

// A fresh enemy, its draws taken in a fixed order: red chance, edge,
// position, health, turn rate, speed.
DrillEnemy drawEnemy(Mt19937& rng, std::int32_t width, std::int32_t height, std::int32_t playerX,
                     std::int32_t playerY);

// Fills the first free slot (health 0 or less) with a fresh enemy. With every
// slot live nothing is drawn and false is returned.
bool spawnInto(std::span<DrillEnemy> slots, Mt19937& rng, std::int32_t width, std::int32_t height,
               std::int32_t playerX, std::int32_t playerY);
