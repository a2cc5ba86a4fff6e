#include "ParticleGrid.h"
#include "RunStream.h"
#include "WorldStep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A generator of a run, by name, and its first draw.
struct FirstDraw {
    std::string generator;
    std::uint32_t value;
};

// Every generator a run of the tallest world has, started as the run starts
// it, with its first draw. The player's draws from the same fixed seed in
// every run.
std::vector<FirstDraw> firstDrawsOfARun(std::uint32_t seed)
{
    const std::vector<std::pair<const char*, RunStream>> named = {
        {"spawns", RunStream::Spawns},         {"bursts", RunStream::Bursts},
        {"dirt shades", RunStream::DirtShades}, {"single pass", RunStream::SinglePass},
        {"terrain", RunStream::Terrain},       {"terrain shades", RunStream::TerrainShades},
        {"sweep", RunStream::Sweep},
    };
    std::vector<FirstDraw> draws;
    for (const auto& [name, stream] : named)
        draws.push_back({name, runStream(seed, stream)()});
    constexpr std::int32_t tallestWorld = 600;
    for (std::int32_t band = 0; band * WorldStep::bandHeight < tallestWorld; ++band)
        draws.push_back({"band " + std::to_string(band),
                         runStream(seed, RunStream::Band, static_cast<std::uint32_t>(band))()});
    draws.push_back({"player", Mt19937(5489)()});
    return draws;
}

} // namespace

// No two generators of a run draw alike: for each seed (the ends of the
// range, small ones, the default 5489), the first draws of every generator
// differ pairwise.
TEST(RunStreams, TheFirstDrawsOfEveryGeneratorOfARunDifferPairwise)
{
    for (const std::uint32_t seed : {0u, 1u, 2u, 42u, 5489u, 4294967295u}) {
        const std::vector<FirstDraw> draws = firstDrawsOfARun(seed);
        for (std::size_t i = 0; i < draws.size(); ++i)
            for (std::size_t j = i + 1; j < draws.size(); ++j)
                EXPECT_NE(draws[i].value, draws[j].value)
                    << "seed " << seed << ": " << draws[i].generator << " and " << draws[j].generator;
    }
}

// One seed gives one run: the same streams, whoever asks; another seed gives
// other streams.
TEST(RunStreams, AStreamIsTheSameForItsSeedAndDiffersForAnother)
{
    EXPECT_TRUE(runStream(7, RunStream::Terrain) == runStream(7, RunStream::Terrain));
    EXPECT_FALSE(runStream(7, RunStream::Terrain) == runStream(8, RunStream::Terrain));
    EXPECT_FALSE(runStream(7, RunStream::Band, 1) == runStream(7, RunStream::Band, 2));
}

// The grid's own generators are the run's streams, not the seed itself.
TEST(RunStreams, TheGridDrawsItsOwnStreams)
{
    const ParticleGrid grid(64, 64, 5489u);
    EXPECT_TRUE(grid.rng == runStream(5489, RunStream::SinglePass));
    EXPECT_FALSE(grid.rng == Mt19937(5489));
}
