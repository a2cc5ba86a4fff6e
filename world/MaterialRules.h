#pragma once

#include "Particle.h"

#include <array>
#include <cstdint>

// The fewest cells a falling solid sets out to fall in one step.
inline constexpr std::int32_t sandMinimumFall = 5;
inline constexpr std::int32_t stoneMinimumFall = 3;

// Who may take whose place: a mover of material `mover` and the material tag
// of the cell's occupant (see ParticleGrid). Heavier solids sink through
// every liquid, water through oil, acid through water and oil; fire only
// rises into holes.
constexpr bool givesWayTo(Material mover, std::uint8_t occupant)
{
    using M = Material;
    auto is = [occupant](M m) { return occupant == static_cast<std::uint8_t>(m); };
    switch (mover) {
    case M::Dirt:
    case M::Sand:
    case M::Stone:
    case M::Plant: return is(M::Empty) || is(M::Water) || is(M::Acid) || is(M::Oil);
    case M::Water: return is(M::Empty) || is(M::Oil);
    case M::Acid: return is(M::Empty) || is(M::Water) || is(M::Oil);
    case M::Oil:
    case M::Fire: return is(M::Empty);
    default: return false;
    }
}

// The same, one bit per occupant tag for each mover tag, so that a move asks
// it with a shift.
inline constexpr std::array<std::uint16_t, 16> occupantsTaken = [] {
    std::array<std::uint16_t, 16> taken{};
    for (std::uint32_t mover = 0; mover < taken.size(); ++mover)
        for (std::uint8_t occupant = 0; occupant < 16; ++occupant)
            if (givesWayTo(static_cast<Material>(mover), occupant))
                taken[mover] = static_cast<std::uint16_t>(taken[mover] | (1u << occupant));
    return taken;
}();

// Sand, stone, water and oil whose step counts are those their own rule
// leaves behind when they cannot move: boxed in, such a particle's update
// changes nothing. (Acid and fire react with what stops them.) A blocked
// fall leaves a falling solid with no sideways count (the drift decays to
// nothing) and one less than its minimum fall; a blocked liquid with both
// counts spent.
inline bool isSettled(const Particle& particle)
{
    switch (particle.material) {
    case Material::Sand: return particle.velX == 0 && particle.velY == sandMinimumFall - 1;
    case Material::Stone: return particle.velX == 0 && particle.velY == stoneMinimumFall - 1;
    case Material::Water:
    case Material::Oil: return particle.velX == 0 && particle.velY == 0;
    default: return false;
    }
}

// The rules themselves (MaterialRules.cpp) are the grid's own: the step runs
// them (ParticleGrid::updateParticle), and a single particle's update is
// ParticleGrid::updateAt.
