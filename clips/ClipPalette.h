#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The colours of one clip, at most 255 of them: the GIF's colour table less
// the one index kept for "unchanged" (see GifClip). Maps RGBA pixels to
// palette indices. Not shared between threads: the nearest colours are
// looked up as they are first needed and remembered.
class ClipPalette {
public:
    struct Rgb {
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        friend bool operator==(const Rgb&, const Rgb&) = default;
    };

    static constexpr int maxColors = 255;

    // exact: the clip has no other colours than these, so each maps to
    // itself. Colours past maxColors are dropped.
    ClipPalette(std::vector<Rgb> colors, bool exact);

    const std::vector<Rgb>& colors() const { return table; }
    bool exact() const { return isExact; }

    // The index of the colour nearest to (r, g, b); the very one when the
    // palette has it and is exact.
    std::uint8_t indexOf(Rgb color);
    // indices[i] = indexOf(pixel i of rgba); alpha is not looked at.
    void map(std::span<const std::uint8_t> rgba, std::span<std::uint8_t> indices);

private:
    static constexpr std::uint32_t noEntry = 0xFFFFFFFFu;
    static constexpr int cellBits = 6; // per channel, for the nearest-colour cache

    std::uint8_t nearest(int r, int g, int b) const;
    std::uint8_t approximate(Rgb color);
    int exactIndexOf(std::uint32_t key) const;

    std::vector<Rgb> table;
    bool isExact;
    // Exact palettes: an open-addressing set of the colours (0xRRGGBB keys).
    std::vector<std::uint32_t> exactKeys;
    std::vector<std::uint8_t> exactIndices;
    // The nearest palette colour of each cell of the colour cube, found on
    // first use; 0xFFFF while unknown.
    std::vector<std::uint16_t> nearestInCell;
};
