#include "GridPicture.h"
#include "NearbyCells.h"

#include <gtest/gtest.h>

namespace {

// Samples fall on columns and rows that are multiples of 4 (at depth 0).
// In these 9 x 9 pictures the sampled cells are at columns and rows 0, 4, 8.

TEST(NearbyCells, CountsBurningCellsOnTheSampledLatticeOnly)
{
    auto grid = gridFromPicture({
        "f...f..ff",
        ".........",
        ".........",
        ".........",
        "....f....",
        ".........",
        ".........",
        ".fff.....",
        "f...d...f",
    });
    NearbyCells nearby;
    EXPECT_EQ(nearby.sample(*grid, 4, 4, 0).fire, 6);
}

void place(ParticleGrid& grid, Material material, std::int32_t x, std::int32_t y)
{
    grid.setParticle(Particle(material, x, y, 0, 0, 100));
}

// The player and the enemies put fires out through the grid, which keeps the
// cell's tag true at once: the next pass hears the fire gone.
TEST(NearbyCells, AFirePutOutBetweenPassesIsNoLongerHeard)
{
    auto grid = gridFromPicture({"f...f", ".....", ".....", ".....", "f...f"});
    NearbyCells nearby;
    EXPECT_EQ(nearby.sample(*grid, 2, 2, 0).fire, 4);
    grid->damageAt(4, 0, 99999);
    grid->damageAt(0, 4, 99999);
    EXPECT_EQ(nearby.sample(*grid, 2, 2, 0).fire, 2);
}

TEST(NearbyCells, FlowIsLiquidArrivingInOrLeavingASampledCellBetweenPasses)
{
    auto grid = gridFromPicture({
        "w........",
        ".........",
        ".........",
        ".........",
        "....w....",
        ".........",
        ".........",
        ".........",
        "d...d...d",
    });
    NearbyCells nearby;
    EXPECT_EQ(nearby.sample(*grid, 4, 4, 0).flow, 0) << "the first pass has nothing to compare with";
    EXPECT_EQ(nearby.sample(*grid, 4, 4, 0).flow, 0) << "a still pool does not flow";

    place(*grid, Material::Water, 4, 0); // arrived
    place(*grid, Material::Empty, 4, 4); // left
    place(*grid, Material::Water, 5, 4); // moved between samples: not seen
    EXPECT_EQ(nearby.sample(*grid, 4, 4, 0).flow, 2);

    place(*grid, Material::Empty, 0, 8); // dirt dug away: no liquid, no flow
    place(*grid, Material::Oil, 4, 0);   // water turned to oil: liquid moving all the same
    EXPECT_EQ(nearby.sample(*grid, 4, 4, 0).flow, 1);
}

TEST(NearbyCells, AScrolledWorldIsNotHeardAsFlow)
{
    const Picture before = {
        "w...w....", ".........", ".........", ".........", "w...w...w",
        ".........", ".........", ".........", "w.......w",
    };
    // The same world four rows further up, new rows of dirt below.
    const Picture scrolled = {
        "w...w...w", ".........", ".........", ".........", "w.......w",
        "ddddddddd", "ddddddddd", "ddddddddd", "ddddddddd",
    };
    {
        auto grid = gridFromPicture(before);
        NearbyCells nearby;
        nearby.sample(*grid, 4, 4, 100);
        layPicture(*grid, scrolled);
        EXPECT_EQ(nearby.sample(*grid, 4, 4, 104).flow, 0) << "depth grew with the scroll";
    }
    {
        auto grid = gridFromPicture(before);
        NearbyCells nearby;
        nearby.sample(*grid, 4, 4, 100);
        layPicture(*grid, scrolled);
        EXPECT_GT(nearby.sample(*grid, 4, 4, 100).flow, 0) << "the same change without a scroll is flow";
    }
}

TEST(NearbyCells, CellsComingIntoReachAsThePlayerMovesAreNotFlow)
{
    // A long pool far to the right of a player at column 20.
    Picture wide(8, std::string(400, '.'));
    wide[4] = std::string(200, '.') + std::string(200, 'w');
    auto grid = gridFromPicture(wide);
    NearbyCells nearby;
    EXPECT_EQ(nearby.sample(*grid, 20, 4, 0).flow, 0);
    EXPECT_EQ(nearby.sample(*grid, 180, 4, 0).flow, 0) << "the pool came into reach, it did not move";
    EXPECT_EQ(nearby.sample(*grid, 300, 4, 0).flow, 0);
    EXPECT_EQ(nearby.sample(*grid, 300, 4, 0).fire, 0);
}

TEST(NearbyCells, OnlyCellsWithinReachOfThePlayerCount)
{
    Picture wide(4, std::string(400, '.'));
    wide[0] = std::string(400, 'f');
    auto grid = gridFromPicture(wide);
    NearbyCells nearby;
    constexpr std::int32_t across = NearbyCells::reach / NearbyCells::spacing; // sampled columns each side
    EXPECT_EQ(nearby.sample(*grid, 200, 0, 0).fire, 2 * across + 1);
    EXPECT_EQ(nearby.sample(*grid, 0, 0, 0).fire, across + 1) << "at the left edge";
    EXPECT_EQ(nearby.sample(*grid, 399, 0, 0).fire, across) << "at the right edge, 399 is no multiple of 4";
}

} // namespace
