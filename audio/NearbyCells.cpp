/*
 * Counts fire and liquid changes around a centre by reading a sparse lattice of grid cells once a
 * pass. A pass fits the tag store to the grid, works out its window in lattice steps, then walks
 * it, comparing tags with those kept from before. The store is a ring indexed by world row, so a
 * scroll moves no data, and the previous window tells which entries are fresh enough to compare.
 */
#include "NearbyCells.h"

#include <algorithm>

namespace {

// The first multiple of `step` at or above value (value >= 0).
std::int64_t roundUp(std::int64_t value, std::int64_t step) { return (value + step - 1) / step; }

} // namespace

void NearbyCells::fitTo(const ParticleGrid& grid)
{
    const std::int64_t wantColumns = roundUp(grid.width, spacing);
    const std::int64_t wantRows = roundUp(grid.height, spacing) + 1;
    if (wantColumns == columns && wantRows == ringRows)
        return;
    columns = wantColumns;
    ringRows = wantRows;
    // A new size changes where every tag lies, so the old ones are dropped and the next pass only
    // records, counting no flow.
    lastTags.assign(static_cast<std::size_t>(columns * ringRows), 0);
    hasLast = false;
}

// Lattice points are columns that are multiples of spacing, and rows whose
// row-plus-depth is; the window holds those within reach of the centre.
NearbyCells::Window NearbyCells::windowAbout(const ParticleGrid& grid, std::int32_t centreX, std::int32_t centreY,
                                             std::uint64_t depth) const
{
    const std::int64_t deep = static_cast<std::int64_t>(depth);
    const std::int64_t firstX = std::max<std::int64_t>(0, std::int64_t{centreX} - reach);
    const std::int64_t endX = std::min<std::int64_t>(grid.width, std::int64_t{centreX} + reach + 1);
    const std::int64_t firstY = std::max<std::int64_t>(0, std::int64_t{centreY} - reach);
    const std::int64_t endY = std::min<std::int64_t>(grid.height, std::int64_t{centreY} + reach + 1);
    Window window;
    // Bounds are lattice indices, not cells: centreX 100 reaches cells 60 to 140, giving left 15
    // and right 36. The max leaves an empty window when the centre lies far outside the grid.
    window.left = roundUp(firstX, spacing);
    window.right = std::max(window.left, roundUp(endX, spacing));
    window.top = roundUp(firstY + deep, spacing);
    window.bottom = std::max(window.top, roundUp(endY + deep, spacing));
    return window;
}

NearbyCells::Counts NearbyCells::sample(const ParticleGrid& grid, std::int32_t centreX, std::int32_t centreY,
                                        std::uint64_t depth)
{
    fitTo(grid);
    const Window window = windowAbout(grid, centreX, centreY, depth);
    const std::int64_t deep = static_cast<std::int64_t>(depth);
    const std::uint8_t fire = ParticleGrid::materialTag(Material::Fire);
    Counts counts;
    for (std::int64_t row = window.top; row < window.bottom; ++row) {
        const auto y = static_cast<std::int32_t>(row * spacing - deep);
        // A window spans fewer rows than the ring, so no two of its rows share a slot.
        std::uint8_t* kept = &lastTags[static_cast<std::size_t>((row % ringRows) * columns)];
        for (std::int64_t column = window.left; column < window.right; ++column) {
            const auto x = static_cast<std::int32_t>(column * spacing);
            const std::uint8_t tag = grid.tagAt(grid.indexOf(x, y));
            counts.fire += tag == fire ? 1 : 0;
            std::uint8_t& before = kept[column];
            const bool liquidCameOrWent =
                isLiquid(static_cast<Material>(tag)) || isLiquid(static_cast<Material>(before));
            if (hasLast && last.holds(column, row) && tag != before && liquidCameOrWent)
                ++counts.flow;
            // Kept even when nothing was counted, since the next pass compares against it.
            before = tag;
        }
    }
    last = window;
    hasLast = true;
    return counts;
}
