/*
 * Checks a ParticleGrid against its own invariants and tells the first breach as text, an empty
 * text meaning that none was found. gridInconsistency leads: it walks the cells, checking each
 * slot number before it follows it to a particle, then compares that particle with the cell's
 * bytes. Only when every cell has passed does it compare the step marks and then the rows the next
 * step would skip. The later checks read particles through the cells, so they rely on the earlier
 * ones having passed.
 */
#include "GridInvariants.h"

#include "QuietCells.h"

#include <sstream>
#include <vector>

namespace {

// The symbols stand in the order of the enum's values, so the value is the index. Anything above
// Fire gives '?', which lets a message be written even for a damaged material.
char symbolOf(Material m)
{
    constexpr char symbols[] = ".ds#pwaof";
    return m <= Material::Fire ? symbols[static_cast<std::size_t>(m)] : '?';
}

// The cell's tag, life byte and raster entry tell its particle truly (a raster
// entry marked stale is repainted by the next raster pass).
bool cellBytesAreTrue(const ParticleGrid& grid, std::size_t cell, const Particle& p)
{
    const std::uint8_t tag = grid.cellTags()[cell];
    // The settled and resting bits are compared for equality, so a bit that is set wrongly fails
    // just as one that is missing.
    return (tag & ParticleGrid::tagMaterialBits) == ParticleGrid::materialTag(p.material) &&
           ((tag & ParticleGrid::tagSettledBit) != 0) == isSettled(p) &&
           ((tag & ParticleGrid::tagRestingBit) != 0) == (p.velX == 0 && p.velY == 0) &&
           grid.cellLife()[cell] == ParticleGrid::lifeByte(p.life) &&
           ((tag & ParticleGrid::tagStaleBit) != 0 || grid.colors()[cell] == p.color);
}

// Goes from cell to pool slot to particle with no bounds check: the slot must already be known to
// lie in the pool.
const Particle& particleIn(const ParticleGrid& grid, std::size_t cell)
{
    return grid.particles()[static_cast<std::size_t>(grid.cells()[cell])];
}

bool cellIsTrue(const ParticleGrid& grid, std::int32_t x, std::int32_t y)
{
    const auto cell = static_cast<std::size_t>(grid.indexOf(x, y));
    const Particle& p = particleIn(grid, cell);
    return p.x == x && p.y == y && cellBytesAreTrue(grid, cell, p);
}

// What is wrong with one cell that cellIsTrue found wrong.
std::string cellInconsistency(const ParticleGrid& grid, std::int32_t x, std::int32_t y)
{
    const auto cell = static_cast<std::size_t>(grid.indexOf(x, y));
    const Particle& p = particleIn(grid, cell);
    const std::uint8_t tag = grid.cellTags()[cell];
    std::ostringstream out;
    // The tests follow the order of cellIsTrue, so the last branch is left with the one condition
    // not yet tried, the raster entry. If cellIsTrue gains a condition, this chain needs it at the
    // same place, or the message will blame the raster.
    if (p.x != x || p.y != y)
        out << "particle in (" << x << ", " << y << ") says (" << p.x << ", " << p.y << ")";
    else if ((tag & ParticleGrid::tagMaterialBits) != ParticleGrid::materialTag(p.material))
        out << "the tag of (" << x << ", " << y << ") says " << int{grid.tagAt(grid.indexOf(x, y))} << " for a "
            << symbolOf(p.material);
    else if (((tag & ParticleGrid::tagSettledBit) != 0) != isSettled(p))
        out << "the tag of (" << x << ", " << y << ") is wrong about settling";
    else if (((tag & ParticleGrid::tagRestingBit) != 0) != (p.velX == 0 && p.velY == 0))
        out << "the tag of (" << x << ", " << y << ") is wrong about rest";
    else if (grid.cellLife()[cell] != ParticleGrid::lifeByte(p.life))
        out << "the life byte of (" << x << ", " << y << ") is not " << p.life;
    else
        out << "the raster of (" << x << ", " << y << ") is not its particle's colour and not marked stale";
    return out.str();
}

// A row that the next step would pass over whole (nothing written in it or
// beside it) holds quiet cells only.
std::string quietRowInconsistency(const ParticleGrid& grid)
{
    const std::vector<std::uint8_t>& tags = grid.cellTags();
    const QuietCells quiet(tags.data(), grid.cellLife().data(), grid.width, grid.height);
    for (std::int32_t y = 0; y < grid.height; ++y) {
        // A row with a write in it or beside it will be stepped anyway, so it may hold cells that
        // are not quiet.
        if (!grid.isUnwrittenAround(y))
            continue;
        for (std::int32_t x = 0; x < grid.width; ++x) {
            const std::int32_t cell = grid.indexOf(x, y);
            // A cell that still has something to do in a skipped row would stay frozen until some
            // write woke the row.
            if (!quiet.isQuiet(tags[static_cast<std::size_t>(cell)], cell, x)) {
                std::ostringstream out;
                out << "row " << y << " would be passed over, but the " << symbolOf(grid.getParticle(x, y)->material)
                    << " in (" << x << ", " << y << ") is not quiet";
                return out.str();
            }
        }
    }
    return {};
}

// Between steps every cell carries the same step mark: a step flips the mark
// of each cell it is done with, and one left unflipped would be taken as done
// in the next step.
std::string markInconsistency(const ParticleGrid& grid)
{
    const std::vector<std::uint8_t>& tags = grid.cellTags();
    // The first cell is the yardstick: which value the mark has does not matter, only that all
    // agree. With no cells the loop body never runs, so tags[0] is not read.
    for (std::size_t cell = 0; cell < tags.size(); ++cell)
        if ((tags[cell] & ParticleGrid::tagMarkBit) != (tags[0] & ParticleGrid::tagMarkBit)) {
            std::ostringstream out;
            // Turns the index back into coordinates, row by row: in a grid 4 wide, cell 6 is
            // column 2, row 1.
            const auto column = static_cast<std::int32_t>(cell % static_cast<std::size_t>(grid.width));
            const auto row = static_cast<std::int32_t>(cell / static_cast<std::size_t>(grid.width));
            out << "the " << symbolOf(grid.getParticle(column, row)->material) << " in (" << column << ", " << row
                << ") was not stepped with the rest";
            return out.str();
        }
    return {};
}

} // namespace

std::string gridInconsistency(const ParticleGrid& grid)
{
    // One flag per pool slot. As no slot may turn up twice, the walk proves that the cells share
    // no particle.
    std::vector<bool> seen(grid.particles().size(), false);
    for (std::int32_t y = 0; y < grid.height; ++y)
        for (std::int32_t x = 0; x < grid.width; ++x) {
            const std::int32_t slot = grid.cells()[static_cast<std::size_t>(grid.indexOf(x, y))];
            // The range tests come first and short-circuit, so seen is never indexed with a slot
            // outside the grid's count.
            if (slot < 0 || slot >= grid.cellCount() || seen[static_cast<std::size_t>(slot)]) {
                std::ostringstream out;
                if (slot < 0 || slot >= grid.cellCount())
                    out << "cell (" << x << ", " << y << ") refers to slot " << slot;
                else
                    out << "slot " << slot << " is in two cells";
                return out.str();
            }
            seen[static_cast<std::size_t>(slot)] = true;
            if (!cellIsTrue(grid, x, y))
                return cellInconsistency(grid, x, y);
        }
    // Asked after the walk because its message looks up a particle through the cell, which needs
    // valid slots.
    if (std::string unstepped = markInconsistency(grid); !unstepped.empty())
        return unstepped;
    return quietRowInconsistency(grid);
}

std::string unknownMaterial(const ParticleGrid& grid)
{
    for (std::int32_t y = 0; y < grid.height; ++y)
        for (std::int32_t x = 0; x < grid.width; ++x) {
            const Material m = grid.getParticle(x, y)->material;
            // Relies on Fire being the last material of the enum. The value is printed as a
            // number, since an unknown material has no symbol.
            if (m > Material::Fire) {
                std::ostringstream out;
                out << "the particle in (" << x << ", " << y << ") is of material " << static_cast<std::uint32_t>(m);
                return out.str();
            }
        }
    return {};
}
