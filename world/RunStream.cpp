/*
 * Builds a freshly seeded generator for one stream.
 */
#include "RunStream.h"

Mt19937 runStream(std::uint32_t runSeed, RunStream stream, std::uint32_t band)
{
    // Their order matters: swapping words changes the draws.
    std::seed_seq seeds{runSeed, static_cast<std::uint32_t>(stream), band};
    return Mt19937(seeds);
}
