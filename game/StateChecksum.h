#pragma once

#include "DrillEnemy.h"
#include "ParticleGrid.h"
#include "Player.h"

#include <cstdint>
#include <span>

// A 64-bit checksum of what a run has made of the game: every cell's
// particle (material, life, steps and colour, in cell order), the player's
// position, steps, health, air and depth, and every enemy slot, free ones
// included. Two runs that agree on it have, beyond reasonable doubt, the
// same world. The raster is left out: it is the particles' colours plus the
// beam's marks of this pass.
std::uint64_t stateChecksum(const ParticleGrid& grid, const Player& player, std::span<const DrillEnemy> enemies);
