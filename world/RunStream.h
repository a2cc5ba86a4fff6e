#pragma once

#include "Mt19937.h"

#include <cstdint>

// A run has one seed, and each of its generators a stream of its own made
// from it: the run's seed, the stream's name and, for the world step's bands,
// the band's number go through std::seed_seq into the generator's whole
// state. No two generators of a run are seeded alike, so none repeats
// another's draws, and each stays the same from run to run of one seed.
enum class RunStream : std::uint32_t {
    Spawns = 1,    // Game::rng: the spawn interval and every spawn
    Bursts,        // the enemies' bursts
    DirtShades,    // the shades of the dirt made on the main thread
    SinglePass,    // the grid's own slot-ordered pass
    Terrain,       // the terrain's layout, on the generator thread
    TerrainShades, // the shades of the terrain's dirt, likewise
    Sweep,         // the world step's sweep of particles too fast for a band
    Band,          // the world step's bands, one stream per band number
};

// The generator of one stream of the run with seed runSeed; band numbers the
// Band streams and is 0 for every other.
Mt19937 runStream(std::uint32_t runSeed, RunStream stream, std::uint32_t band = 0);
