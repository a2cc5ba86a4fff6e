#pragma once

#include <cstdint>
#include <random>

// The game's random generator: the standard 32-bit Mersenne twister with its
// standard seeding, so that it draws exactly the numbers std::mt19937 draws.
// Its state is kept in 32-bit words. The standard library's std::mt19937
// keeps each word in a 64-bit integer on this platform, which makes refilling
// the state about four times slower, and the world step draws tens of
// thousands of numbers a step.
using Mt19937 = std::mersenne_twister_engine<std::uint32_t, 32, 624, 397, 31, 0x9908b0dfu, 11, 0xffffffffu, 7,
                                             0x9d2c5680u, 15, 0xefc60000u, 18, 1812433253u>;
