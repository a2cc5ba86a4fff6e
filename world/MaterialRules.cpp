#include "MaterialRules.h"

#include "ParticleGrid.h"

namespace {

using M = Material;

struct Offset {
    std::int32_t dx;
    std::int32_t dy;
};
constexpr Offset rightLeftAboveBelow[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
constexpr Offset rightLeftAbove[] = {{1, 0}, {-1, 0}, {0, -1}};

Particle* neighbour(ParticleGrid& grid, const Particle& p, std::int32_t dx, std::int32_t dy)
{
    return grid.getParticle(p.x + dx, p.y + dy);
}

bool holds(const Particle* cell, Material m) { return cell != nullptr && cell->material == m; }

std::int32_t flipCoin(std::mt19937& rng) { return coinDist(rng) == 0 ? -1 : 1; }

// Who may take whose place: heavier solids sink through every liquid,
// water through oil, acid through water and oil; fire only rises into holes.
bool givesWayTo(Material mover, Material occupant)
{
    switch (mover) {
    case M::Dirt:
    case M::Sand:
    case M::Stone:
    case M::Plant: return occupant == M::Empty || isLiquid(occupant);
    case M::Water: return occupant == M::Empty || occupant == M::Oil;
    case M::Acid: return occupant == M::Empty || occupant == M::Water || occupant == M::Oil;
    case M::Oil:
    case M::Fire: return occupant == M::Empty;
    default: return false;
    }
}

constexpr std::int32_t quenched = 99999; // enough to put any fire out

void acidReacts(Particle& acid, Particle& occupant)
{
    switch (occupant.material) {
    case M::Dirt: occupant.damage(2); break;  // acid + dirt: dirt -2, acid -1
    case M::Stone: occupant.damage(1); break; // acid + stone: stone -1, acid -1
    case M::Plant: occupant.damage(4); break; // acid + plant: plant -4, acid -1
    default: return;                          // acid + sand, acid, fire: nothing
    }
    acid.damage(1);
}

void fireReacts(Particle& fire, Particle& occupant)
{
    switch (occupant.material) {
    case M::Water:
    case M::Acid: occupant.damage(50); break; // fire + water/acid: liquid -50, fire dies
    case M::Stone: occupant.damage(5); break; // fire + stone: stone -5, fire dies
    case M::Dirt:
    case M::Sand: break;                      // fire + dirt/sand: fire dies
    default: return;                          // fire + plant, oil, fire: nothing here
    }
    fire.damage(quenched);
}

void reactOnRefusal(Particle& mover, Particle& occupant)
{
    if (mover.material == M::Acid)
        acidReacts(mover, occupant);
    else if (mover.material == M::Fire)
        fireReacts(mover, occupant);
}

// Sand (minimum fall 5) and stone (3): a sideways drift, then a fall.
void fallingRule(ParticleGrid& grid, Particle& p, std::mt19937& rng, std::int32_t minimumFall)
{
    if (p.velX == 0)
        p.velX = driftDist(rng);
    if (p.velY < minimumFall)
        p.velY = minimumFall;
    moveParticle(grid, p);
}

// Water, acid, oil: one step sideways, away from its own kind, and one down.
void liquidRule(ParticleGrid& grid, Particle& p, std::mt19937& rng)
{
    if (p.velX == 0) {
        p.velX = flipCoin(rng);
        if (holds(neighbour(grid, p, p.velX, 0), p.material))
            p.velX = -p.velX;
    }
    if (p.velY == 0)
        p.velY = 1;
    moveParticle(grid, p);
}

// Plant drinks the water around it, turning it into plant.
void plantRule(ParticleGrid& grid, Particle& p)
{
    for (const Offset& o : rightLeftAboveBelow) {
        Particle* cell = neighbour(grid, p, o.dx, o.dy);
        if (holds(cell, M::Water))
            cell->setMaterial(M::Plant);
    }
    if (p.velX != 0 || p.velY != 0)
        moveParticle(grid, p);
}

void igniteIfFuel(Particle* cell)
{
    if (cell != nullptr && (cell->material == M::Oil || cell->material == M::Plant))
        cell->setMaterial(M::Fire);
}

// Fire spreads into oil and plant, rises, burns out; in the top row it dies.
void fireRule(ParticleGrid& grid, Particle& p, std::mt19937& rng)
{
    igniteIfFuel(neighbour(grid, p, 1, 0));
    igniteIfFuel(neighbour(grid, p, -1, 0));
    Particle* above = neighbour(grid, p, 0, -1);
    if (above == nullptr) {
        p.damage(quenched);
        return;
    }
    igniteIfFuel(above);
    igniteIfFuel(neighbour(grid, p, 0, 1));
    if (p.velX == 0)
        p.velX = flipCoin(rng);
    if (p.velY == 0)
        p.velY = -1;
    moveParticle(grid, p);
    p.damage(1);
}

// Dirt holds on dirt, on the bottom row, or by the life of its dirt
// neighbours (right, left, above) summing to 100; otherwise it caves in.
bool dirtIsHeld(ParticleGrid& grid, const Particle& p)
{
    const Particle* below = neighbour(grid, p, 0, 1);
    if (below == nullptr || below->material == M::Dirt)
        return true;
    std::int64_t support = 0;
    for (const Offset& o : rightLeftAbove) {
        const Particle* cell = neighbour(grid, p, o.dx, o.dy);
        if (holds(cell, M::Dirt))
            support += cell->life;
    }
    return support >= 100;
}

void dirtRule(ParticleGrid& grid, Particle& p, std::mt19937& rng)
{
    if (p.velX != 0 || p.velY != 0) {
        moveParticle(grid, p); // a moving clod does not test its support
        return;
    }
    if (dirtIsHeld(grid, p))
        return;
    p.velX = flipCoin(rng);
    p.velY = 1;
    moveParticle(grid, p);
}

std::int32_t towardSign(std::int32_t count) { return count < 0 ? -1 : 1; }

} // namespace

void updateParticle(ParticleGrid& grid, Particle& p, std::mt19937& rng)
{
    switch (p.material) {
    case M::Dirt: dirtRule(grid, p, rng); break;
    case M::Sand: fallingRule(grid, p, rng, 5); break;
    case M::Stone: fallingRule(grid, p, rng, 3); break;
    case M::Plant: plantRule(grid, p); break;
    case M::Water:
    case M::Acid:
    case M::Oil: liquidRule(grid, p, rng); break;
    case M::Fire: fireRule(grid, p, rng); break;
    default: break; // Empty and unknown values never act
    }
}

void moveParticle(ParticleGrid& grid, Particle& p)
{
    std::int32_t h = p.velX;
    std::int32_t v = p.velY;
    const std::int32_t sx = towardSign(h);
    const std::int32_t sy = towardSign(v);
    // The stored counts decay by one before the particle travels.
    if (h != 0)
        p.velX = h - sx;
    if (v != 0)
        p.velY = v - sy;
    while (h != 0 || v != 0) {
        if (h != 0) {
            if (grid.contains(p.x + sx, p.y) && tryMoveParticle(grid, p, sx, 0))
                h -= sx;
            else
                h = 0;
        }
        if (v != 0) {
            if (grid.contains(p.x, p.y + sy) && tryMoveParticle(grid, p, 0, sy))
                v -= sy;
            else
                v = 0;
        }
    }
}

bool tryMoveParticle(ParticleGrid& grid, Particle& p, std::int32_t dx, std::int32_t dy)
{
    Particle& occupant = *grid.getParticle(p.x + dx, p.y + dy);
    if (givesWayTo(p.material, occupant.material)) {
        grid.swapParticles(p.x, p.y, p.x + dx, p.y + dy);
        return true;
    }
    reactOnRefusal(p, occupant);
    return false;
}
