#include "GridPicture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

std::tuple<int, int, int, int> rgba(Color c) { return {c.r, c.g, c.b, c.a}; }

TEST(GridCells, LookupsOutsideTheGridFindNothing)
{
    auto grid = gridFromPicture({"ds", "wo"});
    grid->updateColors();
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
    EXPECT_EQ(grid->getParticle(1, 1), sand);
    EXPECT_EQ(grid->getParticle(0, 0), water);
    EXPECT_EQ(std::make_pair(sand->x, sand->y), std::make_pair(1, 1));
    EXPECT_EQ(std::make_pair(water->x, water->y), std::make_pair(0, 0));
    EXPECT_TRUE(gridIsConsistent(*grid));

    grid->swapParticles(1, 0, 1, 0);
    EXPECT_PICTURE(*grid, ({"w.", ".s"}));
    EXPECT_TRUE(gridIsConsistent(*grid));
}

TEST(GridRaster, TintAddsSaturatingAndCapsAlphaAt200)
{
    auto grid = gridFromPicture({".ds"});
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
    grid->swapParticles(0, 0, 1, 0);
    grid->updateColors();
    EXPECT_EQ(rgba(grid->colors[0]), std::make_tuple(0, 100, 254, 200));
    EXPECT_EQ(rgba(grid->colors[1]), std::make_tuple(254, 254, 0, 255));
    EXPECT_EQ(rgba(grid->colors[2]), std::make_tuple(254, 0, 0, 200));
    EXPECT_EQ(rgba(grid->colors[3]), std::make_tuple(178, 34, 34, 200));
}

// Particles changed through their own operations find their grid by address:
// among several live grids, each pool particle finds its own, and a particle
// outside every pool (a copy, a terrain buffer's) finds none.
TEST(GridOwnership, EachPoolParticleFindsItsOwnGridAndOthersFindNone)
{
    auto first = gridFromPicture({"ds", "wo"});
    auto second = gridFromPicture({"s.."});
    for (const auto* grid : {first.get(), second.get()}) {
        EXPECT_EQ(ParticleGrid::owning(&grid->particles.front()), grid);
        EXPECT_EQ(ParticleGrid::owning(&grid->particles.back()), grid);
    }
    const Particle copy = *first->getParticle(0, 0);
    EXPECT_EQ(ParticleGrid::owning(&copy), nullptr);
    EXPECT_EQ(ParticleGrid::owning(&second->terrainA.front()), nullptr);
    EXPECT_EQ(ParticleGrid::owning(first->particles.data() + first->particles.size()), nullptr)
        << "one past the pool is outside it";
}

} // namespace
