#pragma once

#include "Mt19937.h"

#include <cstdint>

// Uniform integer draw over the inclusive range [min, max].
// The arithmetic is fixed so that a seeded run gives the same numbers on every
// standard library: n = max - min + 1 as an unsigned 32-bit count; for n == 0
// (the full range) the raw output is used, otherwise outputs at or above
// n * scale are rejected and the result is min + output / scale.
struct IntRange {
    std::int32_t min = 0;
    std::int32_t max = 0;

    std::int32_t operator()(Mt19937& rng) const
    {
        const std::uint32_t n = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min) + 1u;
        if (n == 0)
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + static_cast<std::uint32_t>(rng()));
        const std::uint32_t scale = 0xFFFFFFFFu / n;
        const std::uint32_t limit = n * scale;
        std::uint32_t out = static_cast<std::uint32_t>(rng());
        while (out >= limit)
            out = static_cast<std::uint32_t>(rng());
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + out / scale);
    }
};
