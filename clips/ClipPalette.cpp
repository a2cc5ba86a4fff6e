/*
 * Turns RGBA pixels into palette indices by two routes. An exact palette builds a hash table in
 * its constructor and answers from it; a colour missing there, or any colour of an inexact
 * palette, goes to a cache of colour cells, where a linear search over the palette fills a cell
 * the first time it is met. Mapping an image can write to that cache, so the lookups are not
 * const.
 */
#include "ClipPalette.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// slotOf masks with exactSlots - 1, and the probe for an absent colour ends only at an empty slot,
// so the table must never fill.
constexpr std::size_t exactSlots = 1024; // a power of two, over four times maxColors

std::uint32_t keyOf(ClipPalette::Rgb color)
{
    return static_cast<std::uint32_t>(color.r) << 16 | static_cast<std::uint32_t>(color.g) << 8 | color.b;
}

std::size_t slotOf(std::uint32_t key) { return (key * 2654435761u >> 16) & (exactSlots - 1); }

} // namespace

ClipPalette::ClipPalette(std::vector<Rgb> colors, bool exact) : table(std::move(colors)), isExact(exact)
{
    // Cut before indexing, so that indices stay within 0 to 254 and fit a byte.
    if (table.size() > static_cast<std::size_t>(maxColors))
        table.resize(maxColors);
    if (isExact) {
        exactKeys.assign(exactSlots, noEntry);
        exactIndices.assign(exactSlots, 0);
        for (std::size_t index = 0; index < table.size(); ++index) {
            const std::uint32_t key = keyOf(table[index]);
            std::size_t slot = slotOf(key);
            while (exactKeys[slot] != noEntry && exactKeys[slot] != key)
                slot = (slot + 1) & (exactSlots - 1);
            // For a colour listed twice, the first index stays.
            if (exactKeys[slot] == noEntry) {
                exactKeys[slot] = key;
                exactIndices[slot] = static_cast<std::uint8_t>(index);
            }
        }
    }
    nearestInCell.assign(std::size_t{1} << (3 * cellBits), 0xFFFF);
}

std::uint8_t ClipPalette::indexOf(Rgb color)
{
    if (isExact) {
        const int index = exactIndexOf(keyOf(color));
        if (index >= 0)
            return static_cast<std::uint8_t>(index);
    }
    return approximate(color);
}

void ClipPalette::map(std::span<const std::uint8_t> rgba, std::span<std::uint8_t> indices)
{
    const std::size_t pixels = std::min(rgba.size() / 4, indices.size());
    // Neighbouring pixels are often alike: the last answer is kept.
    std::uint32_t lastKey = noEntry;
    std::uint8_t lastIndex = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        const Rgb color{rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]};
        const std::uint32_t key = keyOf(color);
        // Keys use 24 bits, so noEntry differs from all of them and the first pixel is always
        // looked up.
        if (key != lastKey) {
            lastKey = key;
            lastIndex = indexOf(color);
        }
        indices[i] = lastIndex;
    }
}

int ClipPalette::exactIndexOf(std::uint32_t key) const
{
    for (std::size_t slot = slotOf(key);; slot = (slot + 1) & (exactSlots - 1)) {
        if (exactKeys[slot] == key)
            return exactIndices[slot];
        if (exactKeys[slot] == noEntry)
            return -1;
    }
}

// The colour cube is cut into cells of 4 levels a side; every colour of a
// cell maps to the palette colour nearest the cell's centre, found once.
std::uint8_t ClipPalette::approximate(Rgb color)
{
    constexpr int drop = 8 - cellBits;
    const std::size_t cell = static_cast<std::size_t>(color.r >> drop) << (2 * cellBits) |
                             static_cast<std::size_t>(color.g >> drop) << cellBits |
                             static_cast<std::size_t>(color.b >> drop);
    std::uint16_t& known = nearestInCell[cell];
    if (known == 0xFFFF) {
        constexpr int half = (1 << drop) / 2;
        // The centre stands for the whole cell, so the answer does not depend on which of its
        // colours came first: red 77 falls in step 19, levels 76 to 79, and is searched as 78.
        known = nearest((color.r >> drop << drop) + half, (color.g >> drop << drop) + half,
                        (color.b >> drop << drop) + half);
    }
    return static_cast<std::uint8_t>(known);
}

std::uint8_t ClipPalette::nearest(int r, int g, int b) const
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t index = 0; index < table.size(); ++index) {
        const int dr = r - table[index].r;
        const int dg = g - table[index].g;
        const int db = b - table[index].b;
        const int distance = dr * dr + dg * dg + db * db;
        // Strictly less, so a tie goes to the lower index; an empty table gives 0.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(index);
        }
    }
    return static_cast<std::uint8_t>(best);
}
