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

// Seeded spawns, one for each edge, a red one and one at the far corner, each
// worked out apart from the game's code, from the generator's raw outputs and
// the draws a spawn is to take, in their order: red chance (red on 0 of
// 0..10), edge (1..4), the position along the edge (0..500), health
// (500..2000), turn rate (0..0.05) and speed (0.5..2.5), six outputs in all;
// then the heading from the enemy's top-left cell to the player's at
// (250, 300).
struct SeededSpawn {
    std::uint32_t seed;
    const char* what;
    bool red;
    std::int32_t x, y, health;
    float turnRate, speed, heading;
};

const SeededSpawn seededSpawns[] = {
    {2, "top", false, 12, -16, 1898, 0.0274831243f, 2.39546132f, 0.925273001f},
    {10, "right", false, 500, 10, 1242, 0.0316824131f, 1.38602984f, 2.28225541f},
    {13, "bottom", false, 119, 500, 1790, 0.0412139259f, 2.28596544f, -0.990914166f},
    {1, "left", false, -16, 360, 1899, 5.71905412e-06f, 0.756248891f, -0.22185111f},
    {7, "top, red", true, 390, -16, 978, 0.0219204612f, 2.45644569f, 1.98784554f},
    {2727, "top, at the far corner", false, 500, -16, 1104, 0.0103557194f, 1.29627442f, 2.24011087f},
};

TEST_F(Spawning, EachSpawnIsTheDesignsDrawsFromTheRunsGenerator)
{
    for (const SeededSpawn& c : seededSpawns) {
        SCOPED_TRACE(c.what);
        rng.seed(c.seed);
        auto slots = slotsWith({-1, 9, 9, 9, 9, 9, 9, 9, 9, 9});
        ASSERT_TRUE(spawn(slots));
        const DrillEnemy& e = slots[0];
        EXPECT_EQ(e.red, c.red);
        EXPECT_EQ(e.x, c.x);
        EXPECT_EQ(e.y, c.y);
        EXPECT_EQ(e.posX, static_cast<float>(c.x));
        EXPECT_EQ(e.posY, static_cast<float>(c.y));
        EXPECT_EQ(e.health, c.health);
        EXPECT_EQ(e.turnRate, c.turnRate);
        EXPECT_EQ(e.speed, c.speed);
        EXPECT_EQ(e.heading, c.heading);
        EXPECT_TRUE(e.firstFrame) << "no texture before the pass's sprite update";
        Mt19937 sixOutputsOn(c.seed);
        sixOutputsOn.discard(6);
        EXPECT_EQ(rng, sixOutputsOn) << "six outputs, no more and no less";
    }
}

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

// Twenty-two thousand spawns from one seeded generator, as a long run would
// bring them: every one enters against one of the four edges, just outside
// the grid, each edge about as often, anywhere along it from one end to the
// other (the far corner, the world size itself, included); each is aimed at
// the player; health, turn rate and speed stay within their ranges; and one
// in eleven is red. The red count is pinned exactly, as the design's draws
// give it: a chance of 1 in 10 or 1 in 12 would give another count from the
// same draws (about 2200 or 1833 of them).
TEST_F(Spawning, ManySpawnsReachEveryEdgeEndToEndAimAtThePlayerAndOneInElevenIsRed)
{
    constexpr std::int32_t spawns = 22000;
    constexpr std::int32_t playerX = 250;
    constexpr std::int32_t playerY = 300;
    struct Edge {
        std::int32_t count = 0;
        std::int32_t nearest = worldWidth;
        std::int32_t farthest = 0;
    };
    std::array<Edge, 4> edges{}; // top, right, bottom, left
    std::int32_t red = 0;
    std::int32_t outsideAnyEdge = 0;
    for (std::int32_t spawn = 0; spawn < spawns; ++spawn) {
        const DrillEnemy e = drawEnemy(rng, worldWidth, worldHeight, playerX, playerY);
        red += e.red ? 1 : 0;
        // Where the body lies against each edge, and how far along it; the
        // corner (500, 500) lies against both the right and the bottom edge.
        const bool alongTopOrBottom = e.x >= 0 && e.x <= worldWidth;
        const bool alongLeftOrRight = e.y >= 0 && e.y <= worldHeight;
        const std::array<bool, 4> against{e.y == -16 && alongTopOrBottom, e.x == worldWidth && alongLeftOrRight,
                                          e.y == worldHeight && alongTopOrBottom, e.x == -16 && alongLeftOrRight};
        const std::array<std::int32_t, 4> along{e.x, e.y, e.x, e.y};
        if (std::none_of(against.begin(), against.end(), [](bool a) { return a; }))
            ++outsideAnyEdge;
        for (std::size_t edge = 0; edge < edges.size(); ++edge) {
            if (!against[edge])
                continue;
            edges[edge].count += 1;
            edges[edge].nearest = std::min(edges[edge].nearest, along[edge]);
            edges[edge].farthest = std::max(edges[edge].farthest, along[edge]);
        }
        EXPECT_EQ(e.heading, static_cast<float>(std::atan2(double(playerY - e.y), double(playerX - e.x))))
            << "from (" << e.x << ", " << e.y << ")";
        EXPECT_GE(e.health, 500);
        EXPECT_LE(e.health, 2000);
        EXPECT_GE(e.turnRate, 0.0f);
        EXPECT_LE(e.turnRate, 0.05f);
        EXPECT_GE(e.speed, 0.5f);
        EXPECT_LE(e.speed, 2.5f);
    }
    EXPECT_EQ(outsideAnyEdge, 0) << "spawns not against an edge";
    const char* names[] = {"top", "right", "bottom", "left"};
    for (std::size_t edge = 0; edge < edges.size(); ++edge) {
        SCOPED_TRACE(names[edge]);
        EXPECT_GT(edges[edge].count, spawns / 4 * 9 / 10) << "an edge about as often as the others";
        EXPECT_EQ(edges[edge].nearest, 0);
        EXPECT_EQ(edges[edge].farthest, 500) << "a range one short at the far end never gives the corner";
    }
    EXPECT_EQ(red, 2018);
}

} // namespace
