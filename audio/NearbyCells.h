#pragma once

#include "ParticleGrid.h"

#include <cstdint>
#include <vector>

// What burns and what flows about the player, read cheaply: a sparse lattice
// of cells in a square about the player, each read through its cell tag.
//
// Flow is liquid arriving in or leaving a sampled cell since the previous
// pass. The lattice is fixed in the world, not on the screen: its rows are
// counted from the top of the dug world (row plus depth), so a scroll brings
// the same cells under the same samples, and only cells sampled in both
// passes are compared.
class NearbyCells {
public:
    static constexpr std::int32_t reach = 40;  // cells each way from the player's centre
    static constexpr std::int32_t spacing = 4; // one cell in four, each way, is read

    struct Counts {
        std::int32_t fire = 0;
        std::int32_t flow = 0;
    };

    // One pass: centre in world cells, depth the rows scrolled away so far.
    Counts sample(const ParticleGrid& grid, std::int32_t centreX, std::int32_t centreY, std::uint64_t depth);

    // Forgets the last pass's samples (a new world, or sound turned back on).
    void forget() { hasLast = false; }

private:
    // A square of the world in lattice steps: columns, and rows from the top
    // of the dug world; ends exclusive.
    struct Window {
        std::int64_t left = 0, right = 0;
        std::int64_t top = 0, bottom = 0;

        bool holds(std::int64_t column, std::int64_t row) const
        {
            return column >= left && column < right && row >= top && row < bottom;
        }
    };

    Window windowAbout(const ParticleGrid& grid, std::int32_t centreX, std::int32_t centreY, std::uint64_t depth) const;
    void fitTo(const ParticleGrid& grid);

    std::vector<std::uint8_t> lastTags; // per lattice point of the world: its tag when last read
    std::int64_t columns = 0;
    std::int64_t ringRows = 0; // lattice rows kept, more than the world holds at once
    Window last;
    bool hasLast = false;
};
