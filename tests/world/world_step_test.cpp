#include "GridPicture.h"
#include "MaterialRules.h"
#include "Mt19937.h"
#include "RunStream.h"
#include "WorldStep.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// ---- stepping -----------------------------------------------------------------

// The initialised world with a third of its cells replaced by loose material,
// as in a busy game: sand, water, oil, acid, fire or holes, plus some plant
// and stone so that every reaction happens.
void churn(ParticleGrid& grid, std::uint32_t seed)
{
    Mt19937 rng(seed);
    const Material loose[] = {Material::Sand,  Material::Water, Material::Oil,   Material::Acid,
                              Material::Fire,  Material::Empty, Material::Plant, Material::Stone};
    for (std::int32_t y = 0; y < grid.height; ++y)
        for (std::int32_t x = 0; x < grid.width; ++x)
            if (rng() % 3 == 0)
                grid.setParticle(Particle(loose[rng() % 8], x, y, 0, 0, static_cast<std::int32_t>(rng() % 200)));
}

std::unique_ptr<ParticleGrid> churningWorld(std::int32_t width, std::int32_t height)
{
    auto grid = std::make_unique<ParticleGrid>(width, height, 42u);
    seedDirtShades(runStream(42, RunStream::DirtShades)); // the dirt band's shades too come out the same
    grid->initialize();
    churn(*grid, 17);
    return grid;
}

bool rasterMatchesParticles(const ParticleGrid& grid)
{
    for (std::size_t cell = 0; cell < grid.cells().size(); ++cell)
        if (!(grid.colors()[cell] == grid.particles()[static_cast<std::size_t>(grid.cells()[cell])].color))
            return false;
    return true;
}

// The grid's own slot-ordered pass goes in pool order, the cells' first
// order, top row first: in a one-wide shaft the upper of two grains is
// updated while the lower still blocks it, so only the lower one falls in the
// first step. Worked bottom up, both would.
TEST(SlotOrderedPass, UpdatesInPoolOrder)
{
    auto grid = gridFromPicture({"#", "#", ".", ".", ".", ".", ".", "."});
    grid->update();
    grid->updateColors();
    EXPECT_EQ(grid->getParticle(0, 0)->material, Material::Stone);
    EXPECT_EQ(grid->getParticle(0, 1)->material, Material::Empty);
    EXPECT_TRUE(gridIsConsistent(*grid));
}

TEST(WorldStep, KeepsTheGridConsistentAndTheRasterTrueAfterEveryStep)
{
    auto grid = churningWorld(300, 200);
    WorldStep step(*grid, 3);
    for (int i = 0; i < 40; ++i) {
        step.run();
        ASSERT_TRUE(gridIsConsistent(*grid)) << "step " << i;
        ASSERT_TRUE(rasterMatchesParticles(*grid)) << "step " << i;
    }
}

TEST(WorldStep, GivesTheSameWorldWhateverTheWorkerCount)
{
    std::vector<std::uint64_t> hashes;
    std::vector<std::vector<std::int32_t>> placements;
    std::vector<std::vector<Color>> rasters;
    for (std::int32_t workers : {1, 2, 3, 12}) {
        auto grid = churningWorld(333, 257); // tiles cut unevenly at both edges
        const std::uint64_t start = worldHash(*grid);
        WorldStep step(*grid, workers);
        EXPECT_EQ(step.workerCount(), workers);
        for (int i = 0; i < 150; ++i)
            step.run();
        EXPECT_NE(worldHash(*grid), start) << workers << " workers moved nothing";
        EXPECT_TRUE(gridIsConsistent(*grid)) << workers << " workers";
        EXPECT_TRUE(rasterMatchesParticles(*grid)) << workers << " workers";
        hashes.push_back(worldHash(*grid));
        placements.push_back(grid->cells());
        rasters.push_back(grid->colors());
    }
    for (std::size_t other = 1; other < hashes.size(); ++other) {
        EXPECT_EQ(hashes[0], hashes[other]) << "run " << other;
        EXPECT_EQ(placements[0], placements[other]) << "every particle in the same cell, run " << other;
        EXPECT_TRUE(rasters[0] == rasters[other]) << "every colour the same, run " << other;
    }
}

TEST(WorldStep, LosesNoParticleInAClosedBoxOfSandWaterAndOil)
{
    auto grid = std::make_unique<ParticleGrid>(200, 150, 8u);
    grid->waitForTerrain();
    Mt19937 rng(3);
    const Material mix[] = {Material::Sand, Material::Water, Material::Oil, Material::Empty};
    for (std::int32_t y = 0; y < grid->height; ++y)
        for (std::int32_t x = 0; x < grid->width; ++x)
            grid->setParticle(Particle(mix[rng() % 4], x, y, 0, 0, 100));
    const auto before = materialCounts(*grid);
    WorldStep step(*grid, 12);
    for (int i = 0; i < 300; ++i)
        step.run();
    EXPECT_EQ(materialCounts(*grid), before);
    EXPECT_TRUE(gridIsConsistent(*grid));
}

// Free-falling stones move exactly three rows per step: a stone updated twice
// would fall twice as far, a skipped one not at all. They start at heights at
// least four rows apart, so none ever lands on another, and cross tile
// borders both sideways (drift) and downward.
TEST(WorldStep, UpdatesEveryParticleExactlyOncePerStep)
{
    auto grid = std::make_unique<ParticleGrid>(200, 400, 8u);
    grid->waitForTerrain();
    std::vector<const Particle*> stones;
    for (std::int32_t k = 0; k < 40; ++k) {
        const std::int32_t x = 2 + 5 * k;
        const std::int32_t y = 4 * k;
        grid->setParticle(Particle(Material::Stone, x, y, 0, 0, 100));
        stones.push_back(grid->getParticle(x, y));
    }
    WorldStep step(*grid, 2);
    for (int i = 0; i < 20; ++i) {
        std::vector<std::int32_t> rows;
        for (const Particle* stone : stones)
            rows.push_back(stone->y);
        step.run();
        for (std::size_t k = 0; k < stones.size(); ++k)
            ASSERT_EQ(stones[k]->y, rows[k] + 3) << "stone " << k << " in step " << i;
    }
}

TEST(WorldStep, ParticlesTooFastForATileAreStillUpdatedOnce)
{
    auto grid = std::make_unique<ParticleGrid>(300, 10, 8u);
    grid->waitForTerrain();
    grid->setParticle(Particle(Material::Oil, 5, 9, 100, 0, 100));
    const Particle* oil = grid->getParticle(5, 9);
    WorldStep step(*grid, 2);
    step.run();
    EXPECT_EQ(oil->x, 105);
    EXPECT_EQ(oil->velX, 99);
    step.run();
    EXPECT_EQ(oil->x, 204);
    EXPECT_TRUE(gridIsConsistent(*grid));
}

// Particles too fast for the bands are updated after the raster has gone
// over the bands: what they change must still be on the raster when the step
// ends. Fire on its last life burns out in that update, acid eats as it is
// stopped, so colours change as well as move.
TEST(WorldStep, WhatTheParticlesTooFastForTheBandsChangeIsOnTheRaster)
{
    for (std::int32_t workers : {1, 2}) {
        auto grid = churningWorld(200, 160);
        for (std::int32_t k = 0; k < 30; ++k) {
            grid->setParticle(Particle(Material::Fire, 5 + 6 * k, 150, 0, -40, 0));
            grid->setParticle(Particle(Material::Acid, 3, 10 + 5 * k, 60, 0, 30));
        }
        WorldStep step(*grid, workers);
        for (int i = 0; i < 3; ++i) {
            step.run();
            ASSERT_TRUE(rasterMatchesParticles(*grid)) << workers << " workers, step " << i;
            ASSERT_TRUE(gridIsConsistent(*grid)) << workers << " workers, step " << i;
        }
    }
}

// Dirt at rest with a hole under it is held by the lives of the dirt beside
// it. The threaded step reads those lives from the cells' life bytes; a life
// that does not fit a byte (above 254, or below zero as code may set it) must
// still give the exact sum.
struct SideSupportCase {
    std::int32_t right;
    std::int32_t left;
    bool holds;
};

class ThreadedDirtSupport : public ::testing::TestWithParam<SideSupportCase> {};

TEST_P(ThreadedDirtSupport, IsTheExactSumOfTheLivesBeside)
{
    const SideSupportCase c = GetParam();
    auto grid = gridFromPicture({"...", "ddd", "d.d"});
    grid->setParticle(Particle(Material::Dirt, 2, 1, 0, 0, c.right));
    grid->setParticle(Particle(Material::Dirt, 0, 1, 0, 0, c.left));
    WorldStep step(*grid, 2);
    step.run();
    if (c.holds)
        EXPECT_PICTURE(*grid, ({"...", "ddd", "d.d"}));
    else
        EXPECT_PICTURE(*grid, ({"...", "d.d", "ddd"}));
    EXPECT_TRUE(gridIsConsistent(*grid));
}

INSTANTIATE_TEST_SUITE_P(LifeBytes, ThreadedDirtSupport,
                         ::testing::Values(SideSupportCase{60, 40, true}, SideSupportCase{60, 39, false},
                                           SideSupportCase{254, 0, true}, SideSupportCase{300, 0, true},
                                           SideSupportCase{150, -60, false}, SideSupportCase{99, -1, false}));

// ---- quiet rows ----------------------------------------------------------------

// What the player, the enemies and the scrolling do to the world between
// steps, through every road the grid offers.
void disturb(ParticleGrid& grid, int step)
{
    const std::int32_t worn = 10 + step % 80;
    switch (step / 5 % 5) { // called every fifth step
    case 0: grid.damageAt(40 + step % 50, 120, 1000); break; // dug out from under its neighbours
    case 1: grid.setParticle(Particle(Material::Water, 60 + step % 40, 5, 0, 0, 100)); break; // sprayed
    case 2: grid.damageAt(worn, 100, grid.getParticle(worn, 100)->life - 1); break; // worn to 1, held no more
    case 3: grid.setMaterialAt(20 + step % 60, 110, Material::Sand); break; // turned loose
    default: grid.scroll(1 + step % 3); break;
    }
}

// A row whose cells were all quiet, with nothing written in it or beside it
// since, is passed over whole; the world comes out as when every row is
// looked at, however it is disturbed between steps.
TEST(WorldStep, PassingQuietRowsOverGivesTheWorldOfLookingAtEveryRow)
{
    auto passing = std::make_unique<ParticleGrid>(150, 160, 7u);
    auto looking = std::make_unique<ParticleGrid>(150, 160, 7u);
    for (ParticleGrid* grid : {passing.get(), looking.get()}) {
        grid->initialize();
        grid->waitForTerrain();
    }
    WorldStep passingStep(*passing, 2);
    WorldStep lookingStep(*looking, 2);
    std::int32_t mostQuietRows = 0;
    for (int i = 0; i < 200; ++i) {
        if (i >= 100 && i % 5 == 0) { // left alone first, so that it settles
            disturb(*passing, i);
            disturb(*looking, i);
        }
        looking->noteEveryRowWritten();
        passingStep.run();
        lookingStep.run();
        ASSERT_EQ(worldHash(*passing), worldHash(*looking)) << "after step " << i;
        ASSERT_EQ(passing->cells(), looking->cells()) << "after step " << i;
        mostQuietRows = std::max(mostQuietRows, static_cast<std::int32_t>(std::count(
                                                    passing->rowWrites().begin(), passing->rowWrites().end(), 0)));
    }
    EXPECT_TRUE(gridIsConsistent(*passing));
    EXPECT_TRUE(rasterMatchesParticles(*passing));
    EXPECT_GT(mostQuietRows, passing->height / 2) << "most rows of a settled world are passed over";
}

TEST(WorldStep, ADirtLifeChangedByDamageIsSeenByTheNextStep)
{
    auto grid = gridFromPicture({"...", "ddd", "d.d"}, 50);
    WorldStep step(*grid, 2);
    step.run();
    EXPECT_PICTURE(*grid, ({"...", "ddd", "d.d"})); // 50 + 50
    grid->damageAt(2, 1, 1);
    step.run();
    EXPECT_PICTURE(*grid, ({"...", "d.d", "ddd"})); // 49 + 50
}

// Sand and liquid that have settled and have nowhere to go are passed over
// from their tags; the moment a neighbour opens up they move again.
struct SettledCase {
    const char* name;
    Picture start;
    std::int32_t openX, openY; // the cell emptied once everything has settled
    Picture afterOpening;
};

class SettledParticles : public ::testing::TestWithParam<SettledCase> {};

TEST_P(SettledParticles, StayPutWhileBoxedInAndMoveOnceACellOpens)
{
    const SettledCase& c = GetParam();
    auto grid = gridFromPicture(c.start);
    WorldStep step(*grid, 2);
    for (int i = 0; i < 4; ++i) {
        step.run();
        ASSERT_TRUE(gridIsConsistent(*grid));
    }
    EXPECT_PICTURE(*grid, (c.start));
    for (std::int32_t y = 0; y < grid->height; ++y)
        for (std::int32_t x = 0; x < grid->width; ++x) {
            const Particle& p = *grid->getParticle(x, y);
            if (p.material != Material::Dirt && p.material != Material::Empty) {
                EXPECT_TRUE(isSettled(p)) << symbolOf(p.material) << " at (" << x << ", " << y << ")";
            }
        }

    grid->setParticle(Particle(Material::Empty, c.openX, c.openY, 0, 0, 100));
    step.run();
    EXPECT_PICTURE(*grid, (c.afterOpening));
    EXPECT_TRUE(gridIsConsistent(*grid));
}

INSTANTIATE_TEST_SUITE_P(
    SandAndLiquids, SettledParticles,
    ::testing::Values(SettledCase{"SandOnDirt", {"dsd", "ddd", "ddd"}, 1, 1, {"d.d", "dsd", "ddd"}},
                      SettledCase{"StoneOnDirt", {"d#d", "ddd", "ddd"}, 1, 1, {"d.d", "d#d", "ddd"}},
                      SettledCase{"WaterInAPit", {"dwd", "ddd", "ddd"}, 1, 1, {"d.d", "dwd", "ddd"}},
                      SettledCase{"OilOnWater", {"dod", "dwd", "ddd"}, 1, 2, {"dod", "d.d", "dwd"}},
                      SettledCase{"SandOnTheFloor", {"dsd", "dsd"}, 1, 1, {"d.d", "dsd"}}),
    [](const ::testing::TestParamInfo<SettledCase>& info) { return std::string(info.param.name); });

TEST(WorldStep, SettledWaterFlowsOutSidewaysOnceAWallOpens)
{
    auto grid = gridFromPicture({"dwd", "ddd"});
    WorldStep step(*grid, 2);
    step.run();
    grid->setParticle(Particle(Material::Empty, 2, 0, 0, 0, 100));
    for (int i = 0; i < 20 && grid->getParticle(1, 0)->material == Material::Water; ++i)
        step.run();
    EXPECT_PICTURE(*grid, ({"d.w", "ddd"}));
}

TEST(WorldStep, AcidIsNeverPassedOverWhileItCanEat)
{
    auto grid = gridFromPicture({"dad", "ddd"}, 100);
    WorldStep step(*grid, 2);
    step.run();
    EXPECT_LT(grid->getParticle(1, 1)->life, 100) << "acid eats the dirt under it in every step";
}

// Many workers on a small, busy world for many steps: the thread sanitizer
// build runs this to catch any unguarded access. The world is checked before
// every churn and at the end, and must come out as a run with two workers
// leaves it.
TEST(WorldStep, SoakWithManyWorkersOnAChurningWorld)
{
    auto grid = churningWorld(192, 160);
    auto pair = churningWorld(192, 160);
    WorldStep step(*grid, 12);
    WorldStep pairStep(*pair, 2);
    ASSERT_EQ(step.workerCount(), 12);
    for (int i = 1; i <= 2000; ++i) {
        if (i % 200 == 0) {
            ASSERT_TRUE(gridIsConsistent(*grid)) << "step " << i;
            ASSERT_TRUE(rasterMatchesParticles(*grid)) << "step " << i;
            ASSERT_EQ(worldHash(*grid), worldHash(*pair)) << "step " << i;
            churn(*grid, static_cast<std::uint32_t>(i)); // keep it busy
            churn(*pair, static_cast<std::uint32_t>(i));
        }
        step.run();
        pairStep.run();
    }
    EXPECT_TRUE(gridIsConsistent(*grid));
    EXPECT_TRUE(rasterMatchesParticles(*grid));
    EXPECT_EQ(worldHash(*grid), worldHash(*pair));
}

} // namespace
