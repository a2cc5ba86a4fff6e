#pragma once

#include "ClipPalette.h"

#include <cstdint>
#include <span>
#include <vector>

// Counts the colours of every frame of a clip, to choose one palette for
// the whole clip: the colours themselves when there are few enough, else
// the best 255 found by cutting the colour cube where it is most crowded.
class ClipColors {
public:
    ClipColors();

    // One frame's RGBA pixels; alpha is not looked at.
    void add(std::span<const std::uint8_t> rgba);

    // Exact when the frames had at most `size` colours (size at most 255).
    ClipPalette palette(int size = ClipPalette::maxColors) const;

    // How many different colours were seen, counted up to 256.
    int distinctUpTo256() const { return static_cast<int>(distinct.size()); }

private:
    struct Bin {
        std::uint64_t count = 0;
        std::uint64_t r = 0;
        std::uint64_t g = 0;
        std::uint64_t b = 0;
    };
    static constexpr int binBits = 5; // per channel

    void noteDistinct(std::uint32_t key);
    ClipPalette medianCut(int size) const;

    std::vector<Bin> bins;
    // The distinct colours while there are at most 256 of them (0xRRGGBB),
    // kept in an open-addressing set; `tooMany` once there are more.
    std::vector<std::uint32_t> distinct;
    std::vector<std::uint32_t> distinctSet;
    bool tooMany = false;
};
