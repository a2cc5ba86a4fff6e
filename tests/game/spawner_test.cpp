/*
 * Checks how a new enemy gets its slot and its values. The central method is to run two generators
 * from the same seed, one through the code under test and one through draws made by hand, then
 * compare both the values and the final generator states; that catches a changed order as well as
 * a missing or extra draw. The position ranges live outside the fixture and must be set before
 * anything is drawn. Slots count as free when their health is zero or less.
 */
#include "Mt19937.h"
#include "Spawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr std::int32_t worldWidth = 500;
constexpr std::int32_t worldHeight = 500;

// The position ranges as the game sets them for a 500 x 500 world.
class Spawning : public ::testing::Test {
protected:
    void SetUp() override
    {
        spawnXDist.max = worldWidth;
        spawnYDist.max = worldHeight;
    }
    // The ranges outlive each test, so they are put back to 0 and no later test inherits this
    // world's size.
    void TearDown() override
    {
        spawnXDist.max = 0;
        spawnYDist.max = 0;
    }

    // Ten slots with the given healths.
    static std::vector<DrillEnemy> slotsWith(const std::array<std::int32_t, 10>& healths)
    {
        std::vector<DrillEnemy> slots;
        // Slots start at x = 0, which is how a test can tell that one was left alone.
        for (std::int32_t health : healths)
            slots.emplace_back(0, 0, 0.0f, 1.0f, 0.0f, health, false);
        return slots;
    }

    bool spawn(std::vector<DrillEnemy>& slots)
    {
        // The last two numbers are the player's corner, the point a new enemy aims at.
        return spawnInto(slots, rng, worldWidth, worldHeight, 250, 300);
    }

    // The fixture is built anew for each test, so each one starts from the same generator state.
    Mt19937 rng{2024};
};

TEST_F(Spawning, FillsTheLowestFreeSlotWhateverOrderTheyWereFreedIn)
{
    // Slots 1, 3 and 5 end up free. A spawned enemy has at least 500 health, so it cannot be
    // confused with the 9 or -1 set here.
    auto slots = slotsWith({9, 9, 9, -1, 9, -1, 9, 9, 9, 9});
    slots[1].health = -1; // freed last, but lowest
    ASSERT_TRUE(spawn(slots));
    EXPECT_GE(slots[1].health, 500);
    EXPECT_EQ(slots[3].health, -1);
    EXPECT_EQ(slots[5].health, -1);
}

TEST_F(Spawning, ASlotWithHealthExactlyZeroIsFree)
{
    auto slots = slotsWith({9, 9, 9, 9, 9, 9, 9, 0, 9, 9});
    ASSERT_TRUE(spawn(slots));
    EXPECT_GE(slots[7].health, 500);
}

TEST_F(Spawning, WithEverySlotLiveNothingChangesAndNothingIsDrawn)
{
    auto slots = slotsWith({9, 9, 9, 9, 9, 9, 9, 9, 9, 1});
    // A copy taken beforehand: equal states afterwards prove that not a single number was drawn.
    Mt19937 untouched = rng;
    EXPECT_FALSE(spawn(slots));
    EXPECT_EQ(rng, untouched);
    for (const DrillEnemy& enemy : slots)
        EXPECT_EQ(enemy.x, 0);
}

TEST_F(Spawning, DrawsInOrderRedChanceEdgePositionHealthTurnRateSpeed)
{
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        // Repeats the draws by hand in the required order. Swapping any two in the spawner would
        // change the values for the same seed.
        Mt19937 expected(seed);
        const bool red = redChanceDist(expected) == 0;
        const std::int32_t edge = edgeDist(expected);
        const SpawnPoint entry = drawEntry(expected, edge, worldWidth, worldHeight);
        const std::int32_t health = spawnHealthDist(expected);
        const float turnRate = turnRateDist(expected);
        const float speed = speedDist(expected);

        rng.seed(seed);
        auto slots = slotsWith({-1, 9, 9, 9, 9, 9, 9, 9, 9, 9});
        ASSERT_TRUE(spawn(slots));
        const DrillEnemy& e = slots[0];
        EXPECT_EQ(e.red, red);
        EXPECT_EQ(e.x, entry.x);
        EXPECT_EQ(e.y, entry.y);
        EXPECT_EQ(e.posX, static_cast<float>(entry.x));
        EXPECT_EQ(e.health, health);
        EXPECT_EQ(e.turnRate, turnRate);
        EXPECT_EQ(e.speed, speed);
        EXPECT_TRUE(e.firstFrame);
        EXPECT_EQ(rng, expected) << "no draw more, no draw less";
        EXPECT_GE(e.health, 500);
        EXPECT_LE(e.health, 2000);
        EXPECT_GE(e.speed, 0.5f);
        EXPECT_LE(e.speed, 2.5f);
        EXPECT_GE(e.turnRate, 0.0f);
        EXPECT_LE(e.turnRate, 0.05f);
    }
}

struct EdgeCase {
    std::int32_t edge;
    const char* name;
    bool xFixed; // the column is fixed and the row drawn, or the other way round
    std::int32_t fixed;
};

class EntryEdges : public Spawning, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EntryEdges, PlaceTheBodyJustOutsideTheGridAgainstItsEdge)
{
    const EdgeCase c = GetParam();
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        Mt19937 draws(seed);
        Mt19937 alongTheEdge(seed);
        // The left and right edges fix the column and draw a row from the y range; the top and
        // bottom do the reverse.
        const std::int32_t drawn = (c.xFixed ? spawnYDist : spawnXDist)(alongTheEdge);
        const SpawnPoint entry = drawEntry(draws, c.edge, worldWidth, worldHeight);
        EXPECT_EQ(c.xFixed ? entry.x : entry.y, c.fixed) << c.name;
        EXPECT_EQ(c.xFixed ? entry.y : entry.x, drawn) << c.name;
        EXPECT_EQ(draws, alongTheEdge) << "one position draw";
        EXPECT_GE(drawn, 0);
        EXPECT_LE(drawn, 500) << "the far corner is a possible entry";
    }
}

// Columns and rows run from 0 to 499, so 500 is the first position past the far side; on the near
// side the body starts at -16.
INSTANTIATE_TEST_SUITE_P(AllFour, EntryEdges,
                         ::testing::Values(EdgeCase{1, "top", false, -16}, EdgeCase{2, "right", true, 500},
                                           EdgeCase{3, "bottom", false, 500}, EdgeCase{4, "left", true, -16}));

TEST_F(Spawning, AimsFromItsCornerAtThePlayersCorner)
{
    rng.seed(5655); // red chance, then edge 4 (left) and row 100
    auto slots = slotsWith({-1, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    ASSERT_TRUE(spawn(slots));
    EXPECT_EQ(slots[0].x, -16);
    EXPECT_EQ(slots[0].y, 100);
    // From (-16, 100) to (250, 300) is 266 across and 200 down, and atan2(200, 266) is about
    // 0.6447. The angle is worked out in double and then narrowed, so the exact comparison needs
    // the same steps.
    EXPECT_EQ(slots[0].heading, static_cast<float>(std::atan2(200.0, 266.0)));
    EXPECT_NEAR(slots[0].heading, 0.6447f, 1e-4f);
}

// The seeded count is pinned exactly: a chance of 1 in 10 or 1 in 12 would
// give another count from the same draws (about 1100 or 917 of them).
TEST_F(Spawning, OneInElevenIsRed)
{
    std::int32_t red = 0;
    // One generator runs through all 11000 draws, where 1 in 11 would give 1000 on average; this
    // seed gives 1006.
    for (std::int32_t spawn = 0; spawn < 11000; ++spawn)
        red += drawEnemy(rng, worldWidth, worldHeight, 250, 300).red ? 1 : 0;
    EXPECT_EQ(red, 1006);
}

// Along every edge both ends are possible entries, the far corner (the world
// size itself) included: a range one short at either end never gives it.
TEST_P(EntryEdges, ReachBothEndsOfTheEdge)
{
    const EdgeCase c = GetParam();
    // Each extreme starts at the opposite end, so 0 and 500 can appear only if they were really
    // drawn. With 501 positions, 20000 seeds give each about 40 hits.
    std::int32_t nearest = worldWidth;
    std::int32_t farthest = 0;
    for (std::uint32_t seed = 1; seed <= 20000; ++seed) {
        Mt19937 draws(seed);
        const SpawnPoint entry = drawEntry(draws, c.edge, worldWidth, worldHeight);
        const std::int32_t along = c.xFixed ? entry.y : entry.x;
        nearest = std::min(nearest, along);
        farthest = std::max(farthest, along);
    }
    EXPECT_EQ(nearest, 0) << c.name;
    EXPECT_EQ(farthest, 500) << c.name;
}

} // namespace
