#include "MaterialRules.h"

#include "ParticleGrid.h"

namespace {

using M = Material;

constexpr std::uint8_t outside = 0xFF; // tag of a neighbour beyond the edge
constexpr std::int32_t quenched = 99999; // enough to put any fire out

std::uint8_t tag(M m) { return static_cast<std::uint8_t>(m); }

// The material beside p as its cell's tag records it, or `outside`.
std::uint8_t neighbourTag(const ParticleGrid& grid, const Particle& p, std::int32_t dx, std::int32_t dy)
{
    const std::int32_t x = p.x + dx;
    const std::int32_t y = p.y + dy;
    return grid.contains(x, y) ? grid.tagAt(grid.indexOf(x, y)) : outside;
}

Particle& neighbour(ParticleGrid& grid, const Particle& p, std::int32_t dx, std::int32_t dy)
{
    return grid.recordAt(p.x + dx, p.y + dy);
}

std::int32_t flipCoin(Mt19937& rng) { return coinDist(rng) == 0 ? -1 : 1; }

void acidReacts(ParticleGrid& grid, Particle& acid, Particle& occupant)
{
    switch (occupant.material) {
    case M::Dirt: grid.damage(occupant, 2); break;  // acid + dirt: dirt -2, acid -1
    case M::Stone: grid.damage(occupant, 1); break; // acid + stone: stone -1, acid -1
    case M::Plant: grid.damage(occupant, 4); break; // acid + plant: plant -4, acid -1
    default: return;                                // acid + sand, acid, fire: nothing
    }
    grid.damage(acid, 1);
}

void fireReacts(ParticleGrid& grid, Particle& fire, Particle& occupant)
{
    switch (occupant.material) {
    case M::Water:
    case M::Acid: grid.damage(occupant, 50); break; // fire + water/acid: liquid -50, fire dies
    case M::Stone: grid.damage(occupant, 5); break; // fire + stone: stone -5, fire dies
    case M::Dirt:
    case M::Sand: break;                            // fire + dirt/sand: fire dies
    default: return;                                // fire + plant, oil, fire: nothing here
    }
    grid.damage(fire, quenched);
}

void reactOnRefusal(ParticleGrid& grid, Particle& mover, Particle& occupant)
{
    if (mover.material == M::Acid)
        acidReacts(grid, mover, occupant);
    else if (mover.material == M::Fire)
        fireReacts(grid, mover, occupant);
}

// Sand (minimum fall 5) and stone (3): a sideways drift, then a fall.
void fallingRule(ParticleGrid& grid, Particle& p, Mt19937& rng, std::int32_t minimumFall)
{
    if (p.velX == 0)
        p.velX = driftDist(rng);
    if (p.velY < minimumFall)
        p.velY = minimumFall;
    moveParticle(grid, p);
}

// Water, acid, oil: one step sideways, away from its own kind, and one down.
void liquidRule(ParticleGrid& grid, Particle& p, Mt19937& rng)
{
    if (p.velX == 0) {
        p.velX = flipCoin(rng);
        if (neighbourTag(grid, p, p.velX, 0) == tag(p.material))
            p.velX = -p.velX;
    }
    if (p.velY == 0)
        p.velY = 1;
    moveParticle(grid, p);
}

struct Offset {
    std::int32_t dx;
    std::int32_t dy;
};
constexpr Offset rightLeftAboveBelow[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
constexpr Offset rightLeftAbove[] = {{1, 0}, {-1, 0}, {0, -1}};

// Plant drinks the water around it, turning it into plant.
void plantRule(ParticleGrid& grid, Particle& p)
{
    for (const Offset& o : rightLeftAboveBelow)
        if (neighbourTag(grid, p, o.dx, o.dy) == tag(M::Water))
            grid.setMaterialOf(neighbour(grid, p, o.dx, o.dy), M::Plant);
    if (p.velX != 0 || p.velY != 0)
        moveParticle(grid, p);
}

void igniteIfFuel(ParticleGrid& grid, const Particle& fire, std::int32_t dx, std::int32_t dy)
{
    const std::uint8_t t = neighbourTag(grid, fire, dx, dy);
    if (t == tag(M::Oil) || t == tag(M::Plant))
        grid.setMaterialOf(neighbour(grid, fire, dx, dy), M::Fire);
}

// Fire spreads into oil and plant, rises, burns out; in the top row it dies.
void fireRule(ParticleGrid& grid, Particle& p, Mt19937& rng)
{
    igniteIfFuel(grid, p, 1, 0);
    igniteIfFuel(grid, p, -1, 0);
    if (!grid.contains(p.x, p.y - 1)) {
        grid.damage(p, quenched);
        return;
    }
    igniteIfFuel(grid, p, 0, -1);
    igniteIfFuel(grid, p, 0, 1);
    if (p.velX == 0)
        p.velX = flipCoin(rng);
    if (p.velY == 0)
        p.velY = -1;
    moveParticle(grid, p);
    grid.damage(p, 1);
}

// Dirt holds on dirt, on the bottom row, or by the life of its dirt
// neighbours (right, left, above) summing to 100; otherwise it caves in.
bool dirtIsHeld(ParticleGrid& grid, const Particle& p)
{
    const std::uint8_t below = neighbourTag(grid, p, 0, 1);
    if (below == outside || below == tag(M::Dirt))
        return true;
    std::int64_t support = 0;
    for (const Offset& o : rightLeftAbove)
        if (neighbourTag(grid, p, o.dx, o.dy) == tag(M::Dirt))
            support += grid.lifeIn(grid.indexOf(p.x + o.dx, p.y + o.dy));
    return support >= 100;
}

void dirtRule(ParticleGrid& grid, Particle& p, Mt19937& rng)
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

void updateParticle(ParticleGrid& grid, Particle& p, Mt19937& rng)
{
    switch (p.material) {
    case M::Dirt: dirtRule(grid, p, rng); break;
    case M::Sand: fallingRule(grid, p, rng, sandMinimumFall); break;
    case M::Stone: fallingRule(grid, p, rng, stoneMinimumFall); break;
    case M::Plant: plantRule(grid, p); break;
    case M::Water:
    case M::Acid:
    case M::Oil: liquidRule(grid, p, rng); break;
    case M::Fire: fireRule(grid, p, rng); break;
    default: break; // Empty and unknown values never act
    }
}

namespace {

bool isWithin(std::int32_t coordinate, std::int32_t size)
{
    return static_cast<std::uint32_t>(coordinate) < static_cast<std::uint32_t>(size);
}

// A particle on its way, one cell at a time. Its cell, position and material
// are held here rather than read back from its record after every exchange,
// and a step asks the bounds of the one coordinate it changes.
class Walk {
public:
    Walk(ParticleGrid& grid, Particle& p)
        : grid(grid), p(p), at(grid.arrays()), cell(grid.indexOf(p.x, p.y)), x(p.x), y(p.y), material(p.material),
          taken(takenBy(material))
    {
    }

    bool across(std::int32_t dx) { return isWithin(x + dx, at.width) && into(cell + dx, x + dx, y); }
    bool along(std::int32_t dy)
    {
        return isWithin(y + dy, at.height) && into(dy < 0 ? cell - at.width : cell + at.width, x, y + dy);
    }
    bool by(std::int32_t dx, std::int32_t dy)
    {
        return isWithin(x + dx, at.width) && isWithin(y + dy, at.height) &&
               into(cell + dx + dy * at.width, x + dx, y + dy);
    }

private:
    static std::uint16_t takenBy(Material m) { return occupantsTaken[ParticleGrid::materialTag(m)]; }

    // Into cell `to` at (toX, toY): an exchange when the occupant gives way,
    // otherwise the reaction between the two, if any.
    bool into(std::int32_t to, std::int32_t toX, std::int32_t toY)
    {
        if (((taken >> at.materialIn(to)) & 1u) != 0) {
            at.swap(cell, x, y, to, toX, toY);
            cell = to;
            x = toX;
            y = toY;
            return true;
        }
        if (material == M::Acid || material == M::Fire) { // the only movers that react
            reactOnRefusal(grid, p, grid.recordIn(to));
            material = p.material; // it may have burnt out or been eaten away
            taken = takenBy(material);
        }
        return false;
    }

    ParticleGrid& grid;
    Particle& p;
    const ParticleGrid::CellArrays at;
    std::int32_t cell;
    std::int32_t x;
    std::int32_t y;
    Material material;
    std::uint16_t taken; // the occupants that give way to it
};

} // namespace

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
    Walk walk(grid, p);
    while (h != 0 || v != 0) {
        if (h != 0)
            h = walk.across(sx) ? h - sx : 0;
        if (v != 0)
            v = walk.along(sy) ? v - sy : 0;
    }
}

bool tryMoveParticle(ParticleGrid& grid, Particle& p, std::int32_t dx, std::int32_t dy)
{
    return Walk(grid, p).by(dx, dy);
}
