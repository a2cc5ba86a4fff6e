/*
 * Marches a ray through the particle grid in unit steps, letting the material of each cell decide
 * whether it turns, stays or moves on. A successful start must come before iterate or run, because
 * they dereference the current particle. Each iteration costs at least 1 energy, so even a ray
 * that stays on one cell comes to an end.
 */
#include "BeamRay.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double quarterTurn = std::numbers::pi / 2.0;
constexpr double glanceTurn = 0.3;
constexpr double bendTurn = 0.2;
constexpr std::int32_t glanceCost = 5;
constexpr std::int32_t glanceCooldown = 5;
constexpr std::int32_t bendCooldown = 1;
constexpr std::int32_t blastCost = 10;
constexpr std::int32_t blastDamage = 50;
constexpr std::int32_t absorbDamage = 99999;
constexpr std::int32_t ignitionLife = 9;

// Rounds toward zero, so -0.5 still falls in cell 0.
std::int32_t truncated(float value) { return static_cast<std::int32_t>(value); }

} // namespace

BeamRay::BeamRay(ParticleGrid& grid, Mt19937& rng, IntRange scatterDistribution, IntRange igniteDistribution)
    : grid(grid), rng(rng), scatterDistribution(scatterDistribution), igniteDistribution(igniteDistribution)
{
}

bool BeamRay::start(float startX, float startY, float angle, float c, float s)
{
    fx = startX;
    fy = startY;
    particle = grid.getParticle(truncated(fx), truncated(fy));
    if (particle == nullptr)
        return false;
    // A ray born inside a liquid bends only when it leaves it.
    submerged = isLiquid(particle->material);
    heading = angle;
    dx = c;
    dy = s;
    cooldown = 0;
    energy = startEnergy;
    return true;
}

void BeamRay::run()
{
    while (iterate()) {
    }
}

bool BeamRay::iterate()
{
    const std::int32_t col = truncated(fx);
    const std::int32_t row = truncated(fy);
    grid.tint(col, row, markColor);
    energy -= 1;
    if (cooldown > 0)
        cooldown -= 1;
    // On Stay the position is kept, and the next iteration acts on the same cell again.
    if (actOn(col, row) == Next::Advance && !advance())
        return false;
    return energy > 0;
}

BeamRay::Next BeamRay::actOn(std::int32_t col, std::int32_t row)
{
    const Material material = particle->material;
    // During the cooldown the ray passes through stone without harming it.
    if (material == Material::Stone)
        return cooldown == 0 ? glance(col, row) : Next::Advance;
    if (isLiquid(material))
        return crossLiquid(material);
    return hit(material);
}

BeamRay::Next BeamRay::glance(std::int32_t col, std::int32_t row)
{
    turn(heading > quarterTurn ? glanceTurn : -glanceTurn);
    grid.damageAt(particle->x, particle->y, 1);
    energy -= glanceCost;
    cooldown = glanceCooldown;
    // Turned back into stone, the ray waits on this cell for the cooldown.
    const Particle* ahead = grid.getParticle(truncated(static_cast<float>(col) + dx),
                                             truncated(static_cast<float>(row) + dy));
    // Staying lasts one iteration if the cell is still stone: the cooldown is then 4, so actOn
    // advances.
    return ahead != nullptr && ahead->material == Material::Stone ? Next::Stay : Next::Advance;
}

BeamRay::Next BeamRay::crossLiquid(Material material)
{
    // If a glance's cooldown is still running on entry, submerged stays false and the bend waits
    // for a later liquid cell.
    if (!submerged && cooldown == 0) {
        turn(heading < quarterTurn ? bendTurn : -bendTurn);
        cooldown = bendCooldown;
        submerged = true;
    }
    if (material == Material::Oil)
        ignite(*particle);
    return Next::Advance;
}

BeamRay::Next BeamRay::hit(Material material)
{
    // Empty cells come through here too, which is how a ray leaving a liquid bends back.
    if (submerged && cooldown == 0) {
        turn(heading < quarterTurn ? -bendTurn : bendTurn);
        cooldown = bendCooldown;
        submerged = false;
    }
    switch (material) {
    case Material::Dirt: {
        // Two separate statements fix the order of the draws; as call arguments their order would
        // be unspecified.
        const std::int32_t velX = scatterDistribution(rng);
        const std::int32_t velY = scatterDistribution(rng);
        grid.setStepCountsAt(particle->x, particle->y, velX, velY);
        grid.damageAt(particle->x, particle->y, blastDamage);
        // With the iteration's own 1, a blast costs 11, so 100 energy pays for at most ten; the
        // last may take it below zero.
        energy -= blastCost;
        return Next::Stay;
    }
    case Material::Plant:
        ignite(*particle);
        energy -= blastCost;
        return Next::Stay;
    case Material::Sand:
        grid.damageAt(particle->x, particle->y, absorbDamage);
        return Next::Advance;
    default:
        return Next::Advance;
    }
}

void BeamRay::turn(double by)
{
    // The heading is not wrapped to a full circle, so the quarterTurn tests see the raw sum.
    heading = static_cast<float>(heading + by);
    dx = static_cast<float>(std::cos(static_cast<double>(heading)));
    dy = static_cast<float>(std::sin(static_cast<double>(heading)));
}

// One touch in eleven wears the particle down; once its life is low it burns.
void BeamRay::ignite(const Particle& target)
{
    if (igniteDistribution(rng) == 0)
        grid.damageAt(target.x, target.y, 1);
    // Tested on every touch, not just after wear: a particle already at life 9 burns at once.
    if (target.life <= ignitionLife)
        grid.setMaterialAt(target.x, target.y, Material::Fire);
}

bool BeamRay::advance()
{
    fx += dx;
    fy += dy;
    particle = grid.getParticle(truncated(fx), truncated(fy));
    return particle != nullptr;
}
