/*
 * Tests the grid's own reads and writes: lookups, setParticle, swapParticles, the raster's
 * colours, and the writes that code outside the world makes. Small pictures are laid out, a write
 * is made, and the result is compared as a picture or as colours, mostly with gridIsConsistent to
 * check the cells' bytes as well. The parameterised suite goes further and runs a WorldStep after
 * the write, to show that the step notices a change in a world that had come to rest.
 */
#include "GridPicture.h"
#include "WorldStep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// Plain ints compare in one go and print as numbers when a test fails.
std::tuple<int, int, int, int> rgba(Color c) { return {c.r, c.g, c.b, c.a}; }

TEST(GridCells, LookupsOutsideTheGridFindNothing)
{
    auto grid = gridFromPicture({"ds", "wo"});
    // The raster is filled by this pass; the colour lookups below read it, not the particles.
    grid->updateColors();
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {2, 2}, {-1, -1}};
    for (auto [x, y] : outside) {
        EXPECT_EQ(grid->getParticle(x, y), nullptr) << x << ", " << y;
        EXPECT_EQ(rgba(grid->getColor(x, y)), std::make_tuple(0, 0, 0, 0)) << x << ", " << y;
    }
    // The counterpart to the loop: the last column and row are still inside, so an overly strict
    // bounds check would fail here.
    EXPECT_EQ(grid->getParticle(1, 1)->material, Material::Oil);
    EXPECT_EQ(rgba(grid->getColor(1, 0)), std::make_tuple(254, 254, 0, 255));
}

TEST(GridCells, SetParticleCopiesTheWholeRecordIntoItsCellAndIgnoresOutsiders)
{
    auto grid = gridFromPicture({"...", "..."});
    const Particle* slot = grid->getParticle(2, 1);
    grid->setParticle(Particle(Material::Acid, 2, 1, -3, 4, 77));
    // The pointer was taken before the write. That it is still the cell's particle and shows the
    // new values proves that the record was copied into the slot already there.
    EXPECT_EQ(grid->getParticle(2, 1), slot) << "the cell keeps its pool slot";
    EXPECT_EQ(std::make_tuple(slot->material, slot->velX, slot->velY, slot->life),
              std::make_tuple(Material::Acid, -3, 4, 77));

    const Picture before = pictureOf(*grid);
    // Two of these would hit a real cell if only the index were checked: in a grid 3 wide, (3, 0)
    // gives index 3, which is (0, 1), and (-1, 1) gives 2, which is (2, 0). Both coordinates have
    // to be tested on their own.
    for (auto [x, y] : {std::pair{3, 0}, std::pair{-1, 1}, std::pair{0, 2}})
        grid->setParticle(Particle(Material::Sand, x, y, 0, 0, 1));
    EXPECT_EQ(printed(pictureOf(*grid)), printed(before));
    EXPECT_TRUE(gridIsConsistent(*grid));
}

TEST(GridCells, SwapExchangesParticlesAndRewritesBothPositions)
{
    auto grid = gridFromPicture({"s.", ".w"});
    const Particle* sand = grid->getParticle(0, 0);
    const Particle* water = grid->getParticle(1, 1);
    grid->swapParticles(0, 0, 1, 1);
    // The particles stay in their pool slots and the cells trade slot numbers, so each old pointer
    // now belongs to the other cell.
    EXPECT_EQ(grid->getParticle(1, 1), sand);
    EXPECT_EQ(grid->getParticle(0, 0), water);
    EXPECT_EQ(std::make_pair(sand->x, sand->y), std::make_pair(1, 1));
    EXPECT_EQ(std::make_pair(water->x, water->y), std::make_pair(0, 0));
    EXPECT_TRUE(gridIsConsistent(*grid));

    // A cell swapped with itself must come out unchanged.
    grid->swapParticles(1, 0, 1, 0);
    EXPECT_PICTURE(*grid, ({"w.", ".s"}));
    EXPECT_TRUE(gridIsConsistent(*grid));
}

TEST(GridRaster, TintAddsSaturatingAndCapsAlphaAt200)
{
    auto grid = gridFromPicture({"..."});
    for (auto [x, color] : {std::pair{1, Color{10, 20, 30, 255}}, std::pair{2, Color{250, 250, 0, 100}}}) {
        Particle painted(Material::Sand, x, 0, 0, 0, 100);
        // Replaces the palette colour the constructor gave, so that the sums below start from
        // known numbers.
        painted.color = color;
        grid->setParticle(painted);
    }
    // Must run before tint, which adds to what the raster holds.
    grid->updateColors();
    const Color beam{255, 0, 0, 200};
    grid->tint(0, 0, beam);
    grid->tint(1, 0, beam);
    grid->tint(2, 0, Color{10, 10, 10, 50});
    // Worked out per channel: the empty cell takes the beam as it is. In the next, red 10 + 255
    // stops at 255 and alpha 255 + 200 stops at 200, so an opaque cell even loses alpha. In the
    // last, 250 + 10 stops at 255, while alpha 100 + 50 = 150 stays under its cap.
    EXPECT_EQ(rgba(grid->colors()[0]), std::make_tuple(255, 0, 0, 200));
    EXPECT_EQ(rgba(grid->colors()[1]), std::make_tuple(255, 20, 30, 200));
    EXPECT_EQ(rgba(grid->colors()[2]), std::make_tuple(255, 255, 10, 150));

    for (auto [x, y] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, 1}})
        grid->tint(x, y, beam); // outside: nothing to write, nothing to crash
    EXPECT_EQ(rgba(grid->colors()[2]), std::make_tuple(255, 255, 10, 150));
}

TEST(GridRaster, RasterPassShowsEachCellsParticle)
{
    auto grid = gridFromPicture({"sw", "fo"});
    // Swapped before the pass, so the colours must follow the particles to their new cells.
    grid->swapParticles(0, 0, 1, 0);
    grid->updateColors();
    EXPECT_EQ(rgba(grid->colors()[0]), std::make_tuple(0, 100, 254, 200));
    EXPECT_EQ(rgba(grid->colors()[1]), std::make_tuple(254, 254, 0, 255));
    EXPECT_EQ(rgba(grid->colors()[2]), std::make_tuple(254, 0, 0, 200));
    EXPECT_EQ(rgba(grid->colors()[3]), std::make_tuple(178, 34, 34, 200));
}

// Code outside the world changes cells through the grid's writes, each of
// which brings the cell's bytes and its row's mark up to date at once: the
// grid is consistent straight after the write, and the next step acts on what
// the write left. The world has settled first, so that the step would pass its
// rows over if the write did not mark them.
struct OutsideWrite {
    const char* name;
    Picture start;
    // A plain function pointer: the lambdas given here cannot capture anything.
    void (*write)(ParticleGrid&);
    // The picture after exactly one step following the write.
    Picture afterStep;
};

class WritesFromOutside : public ::testing::TestWithParam<OutsideWrite> {};

TEST_P(WritesFromOutside, KeepTheCellsBytesTrueAtOnce)
{
    const OutsideWrite& c = GetParam();
    // One worker and two must lead to the same picture.
    for (std::int32_t workers : {1, 2}) {
        auto grid = gridFromPicture(c.start);
        WorldStep step(*grid, workers);
        for (int i = 0; i < 3; ++i)
            step.run();
        // This is the test's precondition: with any row still marked, the step would visit it
        // regardless and a write that forgot its mark would go unnoticed.
        ASSERT_EQ(std::count(grid->rowWrites().begin(), grid->rowWrites().end(), 0), grid->height)
            << "settled: every row would be passed over";
        c.write(*grid);
        EXPECT_TRUE(gridIsConsistent(*grid)) << workers << " workers";
        step.run();
        EXPECT_PICTURE(*grid, (c.afterStep)) << workers << " workers";
        EXPECT_TRUE(gridIsConsistent(*grid)) << workers << " workers";
    }
}

// In the first case life 100 - 101 = -1 empties the cell and the sand drops into it. The thrown
// clod has a step count of 2 and lands two columns on. The swapped sand falls back, so its picture
// ends as it began. The tint changes the raster but not the particle, so the cell has to be marked
// stale to count as consistent.
INSTANTIATE_TEST_SUITE_P(
    Writes, WritesFromOutside,
    ::testing::Values(
        OutsideWrite{"DamagedToDeathUnderSand", {"s", "d", "d"}, [](ParticleGrid& g) { g.damageAt(0, 1, 101); },
                     {".", "s", "d"}},
        OutsideWrite{"TurnedToWaterUnderSand", {"s", "d", "d"},
                     [](ParticleGrid& g) { g.setMaterialAt(0, 1, Material::Water); }, {"w", "s", "d"}},
        OutsideWrite{"ThrownWhileResting", {"d..", "ddd"}, [](ParticleGrid& g) { g.setStepCountsAt(0, 0, 2, 0); },
                     {"..d", "ddd"}},
        OutsideWrite{"EmptiedUnderSand", {"s", "d", "d"},
                     [](ParticleGrid& g) { g.setParticle(Particle(Material::Empty, 0, 1, 0, 0, 100)); },
                     {".", "s", "d"}},
        OutsideWrite{"SwappedIntoTheAir", {".", "s", "d"}, [](ParticleGrid& g) { g.swapParticles(0, 1, 0, 0); },
                     {".", "s", "d"}},
        OutsideWrite{"TintedByTheBeam", {"s", "d"}, [](ParticleGrid& g) { g.tint(0, 0, Color{255, 0, 0, 200}); },
                     {"s", "d"}}),
    [](const ::testing::TestParamInfo<OutsideWrite>& info) { return std::string(info.param.name); });

TEST(WritesFromOutside, LeaveEverythingAloneOutsideTheGrid)
{
    auto grid = gridFromPicture({"ds", "wo"});
    // Copies, not references, so they keep the state from before the writes. The row marks are
    // compared too: a refused write must not wake a row.
    const std::vector<std::uint8_t> tags = grid->cellTags();
    const std::vector<std::uint8_t> rows = grid->rowWrites();
    const Picture before = pictureOf(*grid);
    for (auto [x, y] : {std::pair{-1, 0}, std::pair{2, 0}, std::pair{0, -1}, std::pair{0, 2}}) {
        grid->damageAt(x, y, 1000);
        grid->setMaterialAt(x, y, Material::Fire);
        grid->setStepCountsAt(x, y, 3, 3);
    }
    EXPECT_EQ(printed(pictureOf(*grid)), printed(before));
    EXPECT_EQ(grid->cellTags(), tags);
    EXPECT_EQ(grid->rowWrites(), rows);
}

} // namespace
