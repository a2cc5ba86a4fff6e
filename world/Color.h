#pragma once

#include <cstdint>

// One RGBA pixel, laid out exactly as the world texture upload takes it.
struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Color&, const Color&) = default;
};

static_assert(sizeof(Color) == 4, "the raster is uploaded as 4 bytes per cell");
