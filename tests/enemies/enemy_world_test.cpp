#include "DrillEnemy.h"
#include "GridPicture.h"
#include "WorldStep.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A world of dirt with a block of plant, bored through by an enemy that
// bursts at the end of its tunnel, next to the plant.
constexpr std::int32_t worldSize = 128;
constexpr std::int32_t tunnelRow = 40;    // the enemy's top row
constexpr std::int32_t tunnelEnd = 56;    // the enemy's last left column
constexpr std::int32_t plantLeft = 73;

std::unique_ptr<ParticleGrid> dirtWithPlant()
{
    Picture rows(worldSize, std::string(worldSize, 'd'));
    for (std::int32_t row = 30; row < 90; ++row)
        for (std::int32_t col = plantLeft; col < plantLeft + 30; ++col)
            rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = 'p';
    auto grid = gridFromPicture(rows);
    grid->updateColors();
    return grid;
}

// Drills from the left edge to the end of the tunnel, then bursts there.
void boreAndBurst(ParticleGrid& grid)
{
    DrillEnemy::grid = &grid;
    DrillEnemy enemy(-16, tunnelRow, 0.0f, 2.0f, 0.0f, 2000, false);
    while (enemy.x < tunnelEnd)
        enemy.update(0.0f);
    std::srand(7);
    enemy.destroy();
    DrillEnemy::grid = nullptr;
}

std::int32_t countOf(const ParticleGrid& grid, Material m) { return materialCounts(grid)[m]; }

TEST(EnemyInTheThreadedWorld, ATunnelIsHolesAndABurstIsLiveFireToTheNextSteps)
{
    auto threaded = dirtWithPlant();
    auto single = dirtWithPlant();
    boreAndBurst(*threaded);
    boreAndBurst(*single);
    ASSERT_TRUE(gridIsConsistent(*threaded));
    ASSERT_EQ(worldHash(*threaded), worldHash(*single));
    ASSERT_EQ(countOf(*threaded, Material::Fire), 145);

    // The fire spreads through the plant and burns out in both worlds alike.
    WorldStep step(*threaded, 2);
    for (int s = 1; s <= 200; ++s) {
        step.run();
        single->update();
        single->updateColors();
        ASSERT_TRUE(gridIsConsistent(*threaded)) << "after step " << s;
        if (s == 1) {
            EXPECT_GT(countOf(*threaded, Material::Fire), 145) << "the burst set the plant alight";
        }
    }
    const std::int32_t plantBlock = 60 * 30;
    for (const ParticleGrid* world : {threaded.get(), single.get()}) {
        EXPECT_EQ(countOf(*world, Material::Plant), 0);
        EXPECT_EQ(countOf(*world, Material::Fire), 0);
    }
    EXPECT_EQ(countOf(*threaded, Material::Empty), countOf(*single, Material::Empty));
    EXPECT_GE(countOf(*threaded, Material::Empty), plantBlock + 145);
}

} // namespace
