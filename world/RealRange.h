#pragma once

#include "Mt19937.h"

// Uniform real draw over [min, max) from one 32-bit output u:
// min + u * 2^-32 * (max - min), computed in extended precision, stored as float.
struct RealRange {
    float min = 0.0f;
    float max = 1.0f;

    float operator()(Mt19937& rng) const
    {
        const long double u = static_cast<long double>(static_cast<std::uint32_t>(rng()));
        const long double unit = u / 4294967296.0L;
        return static_cast<float>(static_cast<long double>(min) + unit * (static_cast<long double>(max) - min));
    }
};
