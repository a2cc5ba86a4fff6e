/*
 * Tests the grid's own operations: lookup, setting, swapping, tinting and painting the raster, and
 * the rereading of cells that were handed out for writing. Most cases lay a tiny picture, apply
 * one operation and compare particles, raster colours or the resulting picture. Many also run
 * gridIsConsistent, which catches a cell whose position, tag or life byte no longer agrees with
 * its particle even when the picture looks right.
 */
#include "GridPicture.h"
#include "WorldStep.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Gives the channels as ints, so a failed comparison prints them as plain numbers.
std::tuple<int, int, int, int> rgba(Color c) { return {c.r, c.g, c.b, c.a}; }

TEST(GridCells, LookupsOutsideTheGridFindNothing)
{
    auto grid = gridFromPicture({"ds", "wo"});
    grid->updateColors();
    // The points lie just beyond each edge and past two corners; the valid columns and rows are 0
    // and 1.
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {2, 2}, {-1, -1}};
    for (auto [x, y] : outside) {
        EXPECT_EQ(grid->getParticle(x, y), nullptr) << x << ", " << y;
        EXPECT_EQ(rgba(grid->getColor(x, y)), std::make_tuple(0, 0, 0, 0)) << x << ", " << y;
    }
    EXPECT_EQ(grid->getParticle(1, 1)->material, Material::Oil);
    EXPECT_EQ(rgba(grid->getColor(1, 0)), std::make_tuple(254, 254, 0, 255));
}

TEST(GridCells, SetParticleCopiesTheWholeRecordIntoItsCellAndIgnoresOutsiders)
{
    auto grid = gridFromPicture({"...", "..."});
    Particle* slot = grid->getParticle(2, 1);
    grid->setParticle(Particle(Material::Acid, 2, 1, -3, 4, 77));
    EXPECT_EQ(grid->getParticle(2, 1), slot) << "the cell keeps its pool slot";
    EXPECT_EQ(std::make_tuple(slot->material, slot->velX, slot->velY, slot->life),
              std::make_tuple(Material::Acid, -3, 4, 77));

    const Picture before = pictureOf(*grid);
    // With cells stored row by row and 3 columns, (3, 0) would land on index 3, the cell (0, 1),
    // and (-1, 1) on index 2, the cell (2, 0). Checking only the flat index would let both
    // through.
    for (auto [x, y] : {std::pair{3, 0}, std::pair{-1, 1}, std::pair{0, 2}})
        grid->setParticle(Particle(Material::Sand, x, y, 0, 0, 1));
    EXPECT_EQ(printed(pictureOf(*grid)), printed(before));
    EXPECT_TRUE(gridIsConsistent(*grid));
}

TEST(GridCells, SwapExchangesParticlesAndRewritesBothPositions)
{
    auto grid = gridFromPicture({"s.", ".w"});
    Particle* sand = grid->getParticle(0, 0);
    Particle* water = grid->getParticle(1, 1);
    grid->swapParticles(0, 0, 1, 1);
    // The pointers stay with their particles: a swap exchanges which slot each cell refers to and
    // rewrites x and y, and does not move the records.
    EXPECT_EQ(grid->getParticle(1, 1), sand);
    EXPECT_EQ(grid->getParticle(0, 0), water);
    EXPECT_EQ(std::make_pair(sand->x, sand->y), std::make_pair(1, 1));
    EXPECT_EQ(std::make_pair(water->x, water->y), std::make_pair(0, 0));
    EXPECT_TRUE(gridIsConsistent(*grid));

    // Swapping a cell with itself must leave everything as it was.
    grid->swapParticles(1, 0, 1, 0);
    EXPECT_PICTURE(*grid, ({"w.", ".s"}));
    EXPECT_TRUE(gridIsConsistent(*grid));
}

TEST(GridRaster, TintAddsSaturatingAndCapsAlphaAt200)
{
    auto grid = gridFromPicture({".ds"});
    // The raster is written directly to give known sums. Alpha 255 + 200 comes down to 200 while
    // 100 + 50 stays 150, and 250 + 10 stops at 255 where a byte would wrap to 4.
    grid->colors[1] = Color{10, 20, 30, 255};
    grid->colors[2] = Color{250, 250, 0, 100};
    const Color beam{255, 0, 0, 200};
    grid->tint(0, 0, beam);
    grid->tint(1, 0, beam);
    grid->tint(2, 0, Color{10, 10, 10, 50});
    EXPECT_EQ(rgba(grid->colors[0]), std::make_tuple(255, 0, 0, 200));
    EXPECT_EQ(rgba(grid->colors[1]), std::make_tuple(255, 20, 30, 200));
    EXPECT_EQ(rgba(grid->colors[2]), std::make_tuple(255, 255, 10, 150));

    for (auto [x, y] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, 1}})
        grid->tint(x, y, beam); // outside: nothing to write, nothing to crash
    EXPECT_EQ(rgba(grid->colors[2]), std::make_tuple(255, 255, 10, 150));
}

TEST(GridRaster, RasterPassShowsEachCellsParticle)
{
    auto grid = gridFromPicture({"sw", "fo"});
    // The swap comes before the pass, so the raster must show water first and sand second, the
    // reverse of the picture as laid.
    grid->swapParticles(0, 0, 1, 0);
    grid->updateColors();
    EXPECT_EQ(rgba(grid->colors[0]), std::make_tuple(0, 100, 254, 200));
    EXPECT_EQ(rgba(grid->colors[1]), std::make_tuple(254, 254, 0, 255));
    EXPECT_EQ(rgba(grid->colors[2]), std::make_tuple(254, 0, 0, 200));
    EXPECT_EQ(rgba(grid->colors[3]), std::make_tuple(178, 34, 34, 200));
}

// Code outside the world changes particles through the pointer getParticle
// hands out; the next step rereads those cells. In each case the step would
// act on the old bytes, and end with another picture, if it did not.
struct HandedOutWrite {
    const char* name;
    Picture start;
    std::int32_t x, y;
    // A plain function pointer, so the lambdas given for it cannot capture anything.
    void (*write)(Particle&);
    Picture afterStep;
};

class HandedOutParticles : public ::testing::TestWithParam<HandedOutWrite> {};

TEST_P(HandedOutParticles, AreRereadBeforeTheNextStep)
{
    const HandedOutWrite& c = GetParam();
    for (std::int32_t workers : {1, 2}) {
        // Each worker count gets a fresh grid, because the write and the step change it.
        auto grid = gridFromPicture(c.start);
        c.write(*grid->getParticle(c.x, c.y));
        EXPECT_TRUE(grid->cellsTouched);
        EXPECT_TRUE(gridIsConsistent(*grid)) << "a handed-out cell waits to be reread";
        WorldStep(*grid, workers).run();
        // The macro puts Picture in front of its argument, so the parentheses turn this into a
        // copy of c.afterStep. The picture is read through a const grid and so cannot set
        // cellsTouched again before the next check.
        EXPECT_PICTURE(*grid, (c.afterStep)) << workers << " workers";
        EXPECT_FALSE(grid->cellsTouched);
        EXPECT_TRUE(gridIsConsistent(*grid)) << workers << " workers";
    }
}

// Damage of 101 takes life 100 to -1, as a particle at 0 still lives; the sand then falls into the
// emptied cell. Water changes places with the sand instead. The thrown clod slides two cells, from
// column 0 to column 2. The names become part of the test names, so they must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Writes, HandedOutParticles,
    ::testing::Values(
        HandedOutWrite{"DamagedToDeathUnderSand", {"s", "d", "d"}, 0, 1, [](Particle& p) { p.damage(101); },
                       {".", "s", "d"}},
        HandedOutWrite{"TurnedToWaterUnderSand", {"s", "d", "d"}, 0, 1,
                       [](Particle& p) { p.setMaterial(Material::Water); }, {"w", "s", "d"}},
        HandedOutWrite{"ThrownWhileResting", {"d..", "ddd"}, 0, 0, [](Particle& p) { p.velX = 2; },
                       {"..d", "ddd"}}),
    [](const ::testing::TestParamInfo<HandedOutWrite>& info) { return std::string(info.param.name); });

TEST(HandedOutParticles, ReadingThroughAConstGridMarksNothing)
{
    auto grid = gridFromPicture({"ds", "wo"});
    grid->updateColors(); // every cell painted: none stale
    // The const reference selects the getParticle that only reads; the same call through grid
    // would hand the cell out for writing.
    const ParticleGrid& reader = *grid;
    EXPECT_EQ(reader.getParticle(1, 1)->material, Material::Oil);
    EXPECT_FALSE(grid->cellsTouched);
    // Index 3 is the cell just read: row 1 times width 2 plus column 1.
    EXPECT_EQ(grid->cellTags[3] & ParticleGrid::tagStaleBit, 0);
}

} // namespace
