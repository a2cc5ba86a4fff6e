#include "MaterialRules.h"

#include "ParticleGrid.h"

namespace {

using M = Material;

constexpr std::uint8_t outside = 0xFF; // tag of a neighbour beyond the edge
constexpr std::int32_t quenched = 99999; // enough to put any fire out

std::uint8_t tag(M m) { return static_cast<std::uint8_t>(m); }

using Cells = ParticleGrid::CellArrays;

// Travels along the step counts, one cell at a time, horizontal first (the
// design's move of a particle).
void moveParticle(const Cells& cells, Particle& p);

// The material beside p as its cell's tag records it, or `outside`.
std::uint8_t neighbourTag(const Cells& cells, const Particle& p, std::int32_t dx, std::int32_t dy)
{
    const std::int32_t x = p.x + dx;
    const std::int32_t y = p.y + dy;
    return cells.contains(x, y) ? cells.materialIn(cells.indexOf(x, y)) : outside;
}

Particle& neighbour(const Cells& cells, const Particle& p, std::int32_t dx, std::int32_t dy)
{
    return cells.recordAt(p.x + dx, p.y + dy);
}

std::int32_t flipCoin(Mt19937& rng) { return coinDist(rng) == 0 ? -1 : 1; }

void acidReacts(const Cells& cells, Particle& acid, Particle& occupant)
{
    switch (occupant.material) {
    case M::Dirt: cells.damage(occupant, 2); break;  // acid + dirt: dirt -2, acid -1
    case M::Stone: cells.damage(occupant, 1); break; // acid + stone: stone -1, acid -1
    case M::Plant: cells.damage(occupant, 4); break; // acid + plant: plant -4, acid -1
    default: return;                                // acid + sand, acid, fire: nothing
    }
    cells.damage(acid, 1);
}

void fireReacts(const Cells& cells, Particle& fire, Particle& occupant)
{
    switch (occupant.material) {
    case M::Water:
    case M::Acid: cells.damage(occupant, 50); break; // fire + water/acid: liquid -50, fire dies
    case M::Stone: cells.damage(occupant, 5); break; // fire + stone: stone -5, fire dies
    case M::Dirt:
    case M::Sand: break;                            // fire + dirt/sand: fire dies
    default: return;                                // fire + plant, oil, fire: nothing here
    }
    cells.damage(fire, quenched);
}

void reactOnRefusal(const Cells& cells, Particle& mover, Particle& occupant)
{
    if (mover.material == M::Acid)
        acidReacts(cells, mover, occupant);
    else if (mover.material == M::Fire)
        fireReacts(cells, mover, occupant);
}

// Sand (minimum fall 5) and stone (3): a sideways drift, then a fall.
void fallingRule(const Cells& cells, Particle& p, Mt19937& rng, std::int32_t minimumFall)
{
    if (p.velX == 0)
        p.velX = driftDist(rng);
    if (p.velY < minimumFall)
        p.velY = minimumFall;
    moveParticle(cells, p);
}

// Water, acid, oil: one step sideways, away from its own kind, and one down.
void liquidRule(const Cells& cells, Particle& p, Mt19937& rng)
{
    if (p.velX == 0) {
        p.velX = flipCoin(rng);
        if (neighbourTag(cells, p, p.velX, 0) == tag(p.material))
            p.velX = -p.velX;
    }
    if (p.velY == 0)
        p.velY = 1;
    moveParticle(cells, p);
}

struct Offset {
    std::int32_t dx;
    std::int32_t dy;
};
constexpr Offset rightLeftAboveBelow[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
constexpr Offset rightLeftAbove[] = {{1, 0}, {-1, 0}, {0, -1}};

// Plant drinks the water around it, turning it into plant.
void plantRule(const Cells& cells, Particle& p)
{
    for (const Offset& o : rightLeftAboveBelow)
        if (neighbourTag(cells, p, o.dx, o.dy) == tag(M::Water))
            cells.setMaterialOf(neighbour(cells, p, o.dx, o.dy), M::Plant);
    if (p.velX != 0 || p.velY != 0)
        moveParticle(cells, p);
}

void igniteIfFuel(const Cells& cells, const Particle& fire, std::int32_t dx, std::int32_t dy)
{
    const std::uint8_t t = neighbourTag(cells, fire, dx, dy);
    if (t == tag(M::Oil) || t == tag(M::Plant))
        cells.setMaterialOf(neighbour(cells, fire, dx, dy), M::Fire);
}

// Fire spreads into oil and plant, rises, burns out; in the top row it dies.
void fireRule(const Cells& cells, Particle& p, Mt19937& rng)
{
    igniteIfFuel(cells, p, 1, 0);
    igniteIfFuel(cells, p, -1, 0);
    if (!cells.contains(p.x, p.y - 1)) {
        cells.damage(p, quenched);
        return;
    }
    igniteIfFuel(cells, p, 0, -1);
    igniteIfFuel(cells, p, 0, 1);
    if (p.velX == 0)
        p.velX = flipCoin(rng);
    if (p.velY == 0)
        p.velY = -1;
    moveParticle(cells, p);
    cells.damage(p, 1);
}

// Dirt holds on dirt, on the bottom row, or by the life of its dirt
// neighbours (right, left, above) summing to 100; otherwise it caves in.
bool dirtIsHeld(const Cells& cells, const Particle& p)
{
    const std::uint8_t below = neighbourTag(cells, p, 0, 1);
    if (below == outside || below == tag(M::Dirt))
        return true;
    std::int64_t support = 0;
    for (const Offset& o : rightLeftAbove)
        if (neighbourTag(cells, p, o.dx, o.dy) == tag(M::Dirt))
            support += cells.lifeIn(cells.indexOf(p.x + o.dx, p.y + o.dy));
    return support >= 100;
}

void dirtRule(const Cells& cells, Particle& p, Mt19937& rng)
{
    if (p.velX != 0 || p.velY != 0) {
        moveParticle(cells, p); // a moving clod does not test its support
        return;
    }
    if (dirtIsHeld(cells, p))
        return;
    p.velX = flipCoin(rng);
    p.velY = 1;
    moveParticle(cells, p);
}

std::int32_t towardSign(std::int32_t count) { return count < 0 ? -1 : 1; }

bool isWithin(std::int32_t coordinate, std::int32_t size)
{
    return static_cast<std::uint32_t>(coordinate) < static_cast<std::uint32_t>(size);
}

// A particle on its way, one cell at a time. Its cell, position and material
// are held here rather than read back from its record after every exchange,
// and a step asks the bounds of the one coordinate it changes.
class Walk {
public:
    Walk(const Cells& cells, Particle& p)
        : p(p), at(cells), cell(cells.indexOf(p.x, p.y)), x(p.x), y(p.y), material(p.material),
          taken(takenBy(material))
    {
    }

    bool across(std::int32_t dx) { return isWithin(x + dx, at.width) && into(cell + dx, x + dx, y); }
    bool along(std::int32_t dy)
    {
        return isWithin(y + dy, at.height) && into(dy < 0 ? cell - at.width : cell + at.width, x, y + dy);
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
            reactOnRefusal(at, p, at.recordIn(to));
            material = p.material; // it may have burnt out or been eaten away
            taken = takenBy(material);
        }
        return false;
    }

    Particle& p;
    const Cells at;
    std::int32_t cell;
    std::int32_t x;
    std::int32_t y;
    Material material;
    std::uint16_t taken; // the occupants that give way to it
};

void moveParticle(const Cells& cells, Particle& p)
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
    Walk walk(cells, p);
    while (h != 0 || v != 0) {
        if (h != 0)
            h = walk.across(sx) ? h - sx : 0;
        if (v != 0)
            v = walk.along(sy) ? v - sy : 0;
    }
}

} // namespace

void ParticleGrid::updateParticle(const CellArrays& cells, Particle& p, Mt19937& rng)
{
    switch (p.material) {
    case M::Dirt: dirtRule(cells, p, rng); break;
    case M::Sand: fallingRule(cells, p, rng, sandMinimumFall); break;
    case M::Stone: fallingRule(cells, p, rng, stoneMinimumFall); break;
    case M::Plant: plantRule(cells, p); break;
    case M::Water:
    case M::Acid:
    case M::Oil: liquidRule(cells, p, rng); break;
    case M::Fire: fireRule(cells, p, rng); break;
    default: break; // Empty and unknown values never act
    }
}
