#pragma once

#include "Particle.h"

#include <cstdint>
#include <random>

class ParticleGrid;

// The fewest cells a falling solid sets out to fall in one step.
inline constexpr std::int32_t sandMinimumFall = 5;
inline constexpr std::int32_t stoneMinimumFall = 3;

// Who may take whose place: a mover of material `mover` and the material tag
// of the cell's occupant (see ParticleGrid).
bool givesWayTo(Material mover, std::uint8_t occupant);

// Sand, stone, water and oil whose step counts are those their own rule
// leaves behind when they cannot move: boxed in, such a particle's update
// changes nothing. (Acid and fire react with what stops them.)
bool isSettled(const Particle& particle);

// One simulation step of a particle of grid: the rule of its material.
void updateParticle(ParticleGrid& grid, Particle& particle, std::mt19937& rng);

// Travels along the step counts, one cell at a time, horizontal first.
void moveParticle(ParticleGrid& grid, Particle& particle);

// One step by (dx, dy) into a cell inside the grid: an exchange when the
// occupant gives way, otherwise the reaction between the two, if any.
bool tryMoveParticle(ParticleGrid& grid, Particle& particle, std::int32_t dx, std::int32_t dy);
