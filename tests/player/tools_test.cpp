/*
 * Checks the player's dig and placeMaterial cell by cell in worlds that start out empty. Each test
 * builds a world, puts a player in it, makes one tool call with an aim in radians and then reads
 * back marks, particles or the player's random generator. Nothing steps the world in between, so
 * what is found is the direct result of that one call. Comparing the generator with a fresh or
 * equally advanced Mt19937 shows whether the call drew just the expected numbers.
 */
#include "Mt19937.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <utility>

namespace {

// The centre the tools work from lies 8 cells right of and 16 below this point, in cell (108,
// 116).
constexpr std::int32_t bodyX = 100;
constexpr std::int32_t bodyY = 100;

// The body hangs in open space; the tools do not move it.
struct OpenScene {
    // Members are built in this order and destroyed in reverse, so the world is there for the
    // player's whole life.
    TestWorld world{400, 300};
    std::unique_ptr<Player> player = playerAt(bodyX, bodyY);
};

// The grid is not const here, so getParticle hands out every cell for writing. That does no harm
// as long as no step follows the count.
std::int32_t countOf(ParticleGrid& grid, Material material)
{
    std::int32_t count = 0;
    for (std::int32_t row = 0; row < grid.height; ++row)
        for (std::int32_t col = 0; col < grid.width; ++col)
            if (grid.getParticle(col, row)->material == material)
                ++count;
    return count;
}

} // namespace

TEST(PlayerDig, SevenRaysAcrossEmptySpaceMarkFourRowsOfOneHundred)
{
    OpenScene scene;
    scene.player->dig(0.0f);
    // Half a cell apart, the seven rays start on rows 114 to 117 and share them.
    std::set<std::pair<std::int32_t, std::int32_t>> expected;
    for (std::int32_t row = bodyY + 14; row <= bodyY + 17; ++row)
        for (std::int32_t col = bodyX + 16; col < bodyX + 116; ++col)
            expected.insert({col, row});
    // A cell counts once however many rays cross it: 4 rows of 100 make 400, not 7 times 100. With
    // the total fixed, finding every expected cell marked also rules out marks elsewhere.
    EXPECT_EQ(scene.world.markCount(), static_cast<std::int32_t>(expected.size()));
    for (const auto& [col, row] : expected)
        EXPECT_TRUE(scene.world.marked(col, row)) << col << ", " << row;
    EXPECT_EQ(countOf(*scene.world.grid, Material::Empty), 400 * 300);
    // Rays that meet only empty cells draw no random numbers.
    EXPECT_EQ(scene.player->rng, Mt19937(5489));
}

TEST(PlayerDig, AimedDownTheRaysStartEightCellsBelowTheCentre)
{
    OpenScene scene;
    // Rows grow downwards, so a quarter turn aims down. From the centre on row 116 the first cell
    // is on row 124 and the hundredth on row 223.
    scene.player->dig(static_cast<float>(std::numbers::pi / 2));
    EXPECT_TRUE(scene.world.marked(bodyX + 8, bodyY + 24));
    EXPECT_FALSE(scene.world.marked(bodyX + 8, bodyY + 23));
    EXPECT_TRUE(scene.world.marked(bodyX + 8, bodyY + 123));
    EXPECT_FALSE(scene.world.marked(bodyX + 8, bodyY + 124));
}

TEST(PlayerDig, DirtOfLife120IsBlastedAwayByTheFirstRayThatMeetsIt)
{
    OpenScene scene;
    // Rays -1 and 0 both start in this cell; ray -1 comes first.
    const std::int32_t col = bodyX + 16;
    const std::int32_t row = bodyY + 16;
    // A hit takes 50 life, so 120 goes to 70, 20 and -30, and the third hit empties the cell.
    scene.world.set(col, row, Material::Dirt, 120);
    Mt19937 reference(5489);
    IntRange scatter{-5, 5};
    std::int32_t velX = 0;
    std::int32_t velY = 0;
    // The draws must follow the tool's own order, X before Y. Each hit overwrites the step counts
    // of the one before, so the third pair is what the cell keeps.
    for (std::int32_t hit = 0; hit < 3; ++hit) {
        velX = scatter(reference);
        velY = scatter(reference);
    }
    scene.player->dig(0.0f);
    const Particle& dirt = scene.world.at(col, row);
    EXPECT_EQ(dirt.material, Material::Empty);
    EXPECT_EQ(dirt.life, -30);
    EXPECT_EQ(dirt.velX, velX);
    EXPECT_EQ(dirt.velY, velY);
    EXPECT_EQ(scene.player->rng, reference);
    // Ray 0 passes the emptied cell with its full hundred.
    EXPECT_TRUE(scene.world.marked(col + 99, row));
    EXPECT_FALSE(scene.world.marked(col + 100, row));
}

TEST(PlayerDig, DirtWallSwallowsTheBeam)
{
    OpenScene scene;
    scene.world.fill(bodyX + 16, 0, 399, 299, Material::Dirt, 100);
    scene.player->dig(0.0f);
    // A dirt cell of life 100 costs a ray 34 energy: three hits and the step on.
    // Where two rays share a row, the second runs through what the first cleared.
    struct Reach {
        std::int32_t row;
        std::int32_t lastMarked;
    };
    // A lone ray goes from 100 energy to 66 and 32, which still clears a third cell, 118. A second
    // ray spends 3 on the cleared cells, goes from 97 to 63 and 29, and clears its third wall cell
    // at 121.
    for (const Reach& r : {Reach{bodyY + 14, bodyX + 18}, Reach{bodyY + 15, bodyX + 21},
                           Reach{bodyY + 16, bodyX + 21}, Reach{bodyY + 17, bodyX + 21}}) {
        EXPECT_TRUE(scene.world.marked(r.lastMarked, r.row)) << "row " << r.row;
        EXPECT_FALSE(scene.world.marked(r.lastMarked + 1, r.row)) << "row " << r.row;
        EXPECT_EQ(scene.world.materialAt(r.lastMarked, r.row), Material::Empty) << "row " << r.row;
    }
    EXPECT_EQ(scene.world.materialAt(bodyX + 16, bodyY + 18), Material::Dirt);
    // Row 114 has one ray and 3 cells; the other three rows have two rays and 6 cells each.
    EXPECT_EQ(scene.world.markCount(), 3 + 3 * 6);
}

TEST(PlayerDig, StartCellsOutsideTheGridDrawNothing)
{
    TestWorld world(100, 60);
    // At the right edge the rays start at column 100, one past the last.
    auto player = playerAt(100 - Player::width, 10);
    player->dig(0.0f);
    EXPECT_EQ(world.markCount(), 0);
    EXPECT_EQ(player->rng, Mt19937(5489));
}

TEST(PlayerPlaceMaterial, AimedRightFillsAFiveByFivePatch)
{
    OpenScene scene;
    scene.player->placeMaterial(0.0f, Material::Water);
    EXPECT_EQ(countOf(*scene.world.grid, Material::Water), 25);
    for (std::int32_t row = bodyY + 14; row <= bodyY + 18; ++row)
        for (std::int32_t col = bodyX + 20; col <= bodyX + 24; ++col) {
            const Particle& p = scene.world.at(col, row);
            EXPECT_EQ(p.material, Material::Water) << col << ", " << row;
            EXPECT_EQ(p.velX, 20);
            EXPECT_EQ(p.velY, 0);
            EXPECT_EQ(p.life, 100);
            EXPECT_EQ(p.color, (Color{0, 100, 254, 200}));
            EXPECT_EQ(p.x, col);
            EXPECT_EQ(p.y, row);
        }
}

TEST(PlayerPlaceMaterial, AimedDownTheStepCountsPointDown)
{
    OpenScene scene;
    scene.player->placeMaterial(static_cast<float>(std::numbers::pi / 2), Material::Sand);
    const Particle& p = scene.world.at(bodyX + 8, bodyY + 34);
    EXPECT_EQ(p.material, Material::Sand);
    EXPECT_EQ(p.velX, 0);
    EXPECT_EQ(p.velY, 20);
}

TEST(PlayerPlaceMaterial, OccupiedCellsAreLeftAlone)
{
    OpenScene scene;
    // The dirt covers exactly the patch the tool would fill, and only its middle cell is opened
    // again. The unusual life of 77 would show a cell that was replaced or reset.
    scene.world.fill(bodyX + 20, bodyY + 14, bodyX + 24, bodyY + 18, Material::Dirt, 77);
    scene.world.set(bodyX + 22, bodyY + 16, Material::Empty);
    scene.player->placeMaterial(0.0f, Material::Fire);
    EXPECT_EQ(countOf(*scene.world.grid, Material::Fire), 1);
    EXPECT_EQ(scene.world.at(bodyX + 22, bodyY + 16).color, (Color{254, 0, 0, 200}));
    EXPECT_EQ(countOf(*scene.world.grid, Material::Dirt), 24);
    EXPECT_EQ(scene.world.at(bodyX + 20, bodyY + 14).life, 77);
}

TEST(PlayerPlaceMaterial, OutsideTheGridNothingIsPlaced)
{
    TestWorld world(100, 60);
    auto player = playerAt(100 - Player::width, 10);
    // The patch would cover columns 104 to 108 of a world whose last column is 99.
    player->placeMaterial(0.0f, Material::Stone);
    EXPECT_EQ(countOf(*world.grid, Material::Stone), 0);
}

class PlayerPlaceNothing : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(PlayerPlaceNothing, MaterialsOutsideDirtToFirePlaceNothing)
{
    OpenScene scene;
    scene.player->placeMaterial(0.0f, static_cast<Material>(GetParam()));
    EXPECT_EQ(countOf(*scene.world.grid, Material::Empty), 400 * 300);
}

// 0 is Empty, just below Dirt; 9 is the first value past Fire; 1000 lies far outside.
INSTANTIATE_TEST_SUITE_P(Values, PlayerPlaceNothing, ::testing::Values(0u, 9u, 1000u));
