#pragma once

#include "Particle.h"

#include <cstdint>
#include <random>

class ParticleGrid;

// One simulation step of a particle of grid: the rule of its material.
void updateParticle(ParticleGrid& grid, Particle& particle, std::mt19937& rng);

// Travels along the step counts, one cell at a time, horizontal first.
void moveParticle(ParticleGrid& grid, Particle& particle);

// One step by (dx, dy) into a cell inside the grid: an exchange when the
// occupant gives way, otherwise the reaction between the two, if any.
bool tryMoveParticle(ParticleGrid& grid, Particle& particle, std::int32_t dx, std::int32_t dy);
