/*
 * Checks how a player body moves through a grid: falling and jumping, walking and sliding,
 * climbing low steps, swimming, and stopping at the world's edges. Tests set vx or vy directly,
 * run update and compare the cells moved. Update moves the body by the velocity it already has and
 * changes that velocity afterwards, so gravity and friction show in the next update's move. Rows
 * grow downward, so a negative vy rises. The body is not handed a world; it uses the one the
 * test's TestWorld sets up.
 */
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 60 x 60 world with solid ground from row 40 down and a body standing on it.
constexpr std::int32_t groundRow = 40;
constexpr std::int32_t standX = 10;
constexpr std::int32_t standY = groundRow - Player::height;

// The world is declared first, so it exists before the player and outlives it. standY is 40 - 32 =
// 8, which puts the body's last row, 39, right on the ground.
struct StandingScene {
    TestWorld world{60, 60};
    std::unique_ptr<Player> player = playerAt(standX, standY);
    StandingScene() { world.fill(0, groundRow, 59, 59, Material::Dirt); }
};

// Rows moved by each of the given number of updates.
std::vector<std::int32_t> verticalMoves(Player& player, std::int32_t updates)
{
    std::vector<std::int32_t> moves;
    for (std::int32_t i = 0; i < updates; ++i) {
        const std::int32_t before = player.y;
        player.update();
        moves.push_back(player.y - before);
    }
    return moves;
}

} // namespace

TEST(PlayerMovement, StandingStillAlternatesBetweenFallingOneAndStopped)
{
    StandingScene scene;
    Player& player = *scene.player;
    EXPECT_TRUE(player.isGrounded());
    // Gravity raises vy to 1 in one update; in the next the ground stops that drop and vy returns
    // to 0. Code that reads vy on a standing body has to expect both values.
    const std::vector<std::int32_t> expectedVy = {1, 0, 1, 0, 1, 0};
    for (std::int32_t expected : expectedVy) {
        player.update();
        EXPECT_EQ(player.vy, expected);
        EXPECT_EQ(player.x, standX);
        EXPECT_EQ(player.y, standY);
    }
}

TEST(PlayerMovement, NoWorldMeansNoUpdate)
{
    // Relies on no world being left over from another test. The unchanged velocity shows that
    // gravity and friction are skipped too, not only the movement.
    auto player = playerAt(5, 6);
    player->vx = 3;
    player->vy = -9;
    player->update();
    EXPECT_EQ(player->x, 5);
    EXPECT_EQ(player->y, 6);
    EXPECT_EQ(player->vx, 3);
    EXPECT_EQ(player->vy, -9);
}

TEST(PlayerMovement, JumpRisesFortyFiveRowsThenFallsAtOneToFive)
{
    TestWorld world(40, 120);
    world.fill(0, 100, 39, 119, Material::Dirt);
    auto player = playerAt(10, 100 - Player::height);
    ASSERT_TRUE(player->isGrounded());
    player->vy = -9;
    // The rise adds up to 9 + 8 + ... + 1 = 45 rows, from y 68 to 23. The fall gives them back as
    // 1 + 2 + 3 + 4 + 7 * 5, so the body meets the ground exactly and the last update moves
    // nothing.
    const std::vector<std::int32_t> expected = {-9, -8, -7, -6, -5, -4, -3, -2, -1, // the rise
                                                0,                                  // the top
                                                1,  2,  3,  4,  5,  5,  5,  5,  5,  5,  5, // the fall
                                                0};                                 // landed
    EXPECT_EQ(verticalMoves(*player, static_cast<std::int32_t>(expected.size())), expected);
    EXPECT_EQ(player->y, 100 - Player::height);
}

TEST(PlayerMovement, SolidRowAboveStopsTheJumpAtOnce)
{
    TestWorld world(40, 120);
    world.fill(0, 100, 39, 119, Material::Dirt);
    // Solid down to row 60, 8 rows above the body's top at 68. The jump of 9 has to go cell by
    // cell: it covers 8 rows and is stopped on the ninth.
    world.fill(0, 0, 39, 60, Material::Dirt);
    auto player = playerAt(10, 68);
    player->vy = -9;
    player->update();
    // The top row is the body's own first row, so the body overlaps row 60.
    EXPECT_EQ(player->y, 60);
    EXPECT_EQ(player->vy, 0);
}

TEST(PlayerMovement, FallingNeverExceedsFiveRowsPerUpdate)
{
    TestWorld world(40, 200);
    auto player = playerAt(10, 0);
    // The first update moves nothing because vy is still 0; vy then grows by 1 per update up to 5.
    const std::vector<std::int32_t> expected = {0, 1, 2, 3, 4, 5, 5, 5, 5};
    EXPECT_EQ(verticalMoves(*player, static_cast<std::int32_t>(expected.size())), expected);
    EXPECT_EQ(player->vy, 5);
}

struct WalkCase {
    const char* name;
    Material surrounding;
    std::int32_t speed;
    // Friction takes 1 off the speed after each move. Setting vx again hides this while held;
    // after release 3 runs out as 2, 1, 0 and the water's 2 as 1, 0, 0.
    std::vector<std::int32_t> moves; // columns per update: three held, then released
};

class PlayerWalking : public ::testing::TestWithParam<WalkCase> {};

TEST_P(PlayerWalking, MovesAtSpeedThenSlidesToAStop)
{
    const WalkCase& c = GetParam();
    StandingScene scene;
    // Fills the space the body already stands in, so update has to detect the liquid by itself.
    scene.world.fill(0, 0, 59, groundRow - 1, c.surrounding);
    Player& player = *scene.player;
    player.x = 25; // room to walk either way
    std::vector<std::int32_t> moves;
    for (std::size_t i = 0; i < c.moves.size(); ++i) {
        if (i < 3)
            player.vx = c.speed;
        const std::int32_t before = player.x;
        player.update();
        moves.push_back(player.x - before);
    }
    EXPECT_EQ(moves, c.moves);
    EXPECT_EQ(player.y, standY);
    EXPECT_EQ(player.inLiquid, c.surrounding == Material::Water);
}

INSTANTIATE_TEST_SUITE_P(
    OnGroundAndInWater, PlayerWalking,
    ::testing::Values(WalkCase{"OpenAir", Material::Empty, 3, {3, 3, 3, 2, 1, 0}},
                      WalkCase{"OpenAirLeft", Material::Empty, -3, {-3, -3, -3, -2, -1, 0}},
                      WalkCase{"Water", Material::Water, 2, {2, 2, 2, 1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SwimCase {
    const char* name;
    std::int32_t vy;
    std::int32_t rowsPerUpdate;
};

class PlayerSwimming : public ::testing::TestWithParam<SwimCase> {};

TEST_P(PlayerSwimming, LiquidHoldsTheBodyAndSwimmingMovesTwoRows)
{
    const SwimCase& c = GetParam();
    TestWorld world(40, 100);
    world.fill(0, 0, 39, 99, Material::Water);
    auto player = playerAt(10, 40);
    for (std::int32_t i = 0; i < 4; ++i) {
        // Set anew each time because velocity in liquid decays by 1 per update. The case with 0
        // shows that gravity does not act there.
        player->vy = c.vy;
        const std::int32_t before = player->y;
        player->update();
        EXPECT_EQ(player->y - before, c.rowsPerUpdate);
        EXPECT_TRUE(player->inLiquid);
    }
}

INSTANTIATE_TEST_SUITE_P(Water, PlayerSwimming,
                         ::testing::Values(SwimCase{"Hangs", 0, 0}, SwimCase{"Rises", -2, -2},
                                           SwimCase{"Sinks", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerMovement, VelocityInLiquidDecaysToRest)
{
    TestWorld world(40, 100);
    world.fill(0, 0, 39, 99, Material::Water);
    auto player = playerAt(10, 40);
    player->vy = 2;
    const std::vector<std::int32_t> expected = {2, 1, 0, 0};
    EXPECT_EQ(verticalMoves(*player, 4), expected);
}

TEST(PlayerMovement, SwimmingCountsAsWalkingEveryUpdate)
{
    TestWorld world(40, 100);
    world.fill(0, 0, 39, 99, Material::Water);
    auto player = playerAt(10, 40);
    for (std::int32_t i = 1; i <= 5; ++i) {
        player->update();
        // The counter rises although the body does not move: in liquid it counts updates, on land
        // cells walked.
        EXPECT_EQ(player->walkCounter, i);
    }
}

struct ObstacleCase {
    const char* name;
    std::int32_t direction;              // -1 walks left, +1 right
    // Rows 2 to 21 act as a wall and 22 to 29 as a step to climb; 0, 1, 30 and 31 are ignored. If
    // a wall row and step rows are both solid, the wall wins.
    std::vector<std::int32_t> sideRows;  // obstacle rows, relative to the body's top row
    // A climb needs headroom in the body's top row: a solid cell at column 2 or 13 prevents it,
    // one at column 1 does not.
    std::int32_t headColumn;             // a solid cell in the body's top row, relative to x; -1 for none
    std::int32_t expectedColumns;        // columns moved in one update
    // A climb lifts the body 4 rows and ends its sideways movement for that update, so it gains no
    // columns and vx becomes 0.
    std::int32_t expectedRows;           // rows moved in one update
};

class PlayerObstacles : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(PlayerObstacles, WallsStopStepsAreClimbed)
{
    const ObstacleCase& c = GetParam();
    StandingScene scene;
    Player& player = *scene.player;
    // The leading column: the body's own first one on the left, the one just beyond it on the right.
    const std::int32_t column = c.direction < 0 ? standX : standX + Player::width;
    for (std::int32_t row : c.sideRows)
        scene.world.set(column, standY + row, Material::Dirt);
    if (c.headColumn >= 0)
        scene.world.set(standX + c.headColumn, standY, Material::Stone);

    player.vx = 3 * c.direction;
    player.update();
    EXPECT_EQ(player.x - standX, c.expectedColumns);
    EXPECT_EQ(player.y - standY, c.expectedRows);
    if (c.expectedColumns == 0) {
        EXPECT_EQ(player.vx, 0);
    }
}

std::vector<std::int32_t> rowsFrom(std::int32_t first, std::int32_t last)
{
    std::vector<std::int32_t> rows;
    for (std::int32_t row = first; row <= last; ++row)
        rows.push_back(row);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    SideRows, PlayerObstacles,
    ::testing::Values(ObstacleCase{"WallAtRow2", +1, {2}, -1, 0, 0},
                      ObstacleCase{"WallAtRow21", +1, {21}, -1, 0, 0},
                      ObstacleCase{"WallAboveStep", +1, rowsFrom(21, 31), -1, 0, 0},
                      ObstacleCase{"StepIsClimbed", +1, rowsFrom(22, 31), -1, 0, -4},
                      ObstacleCase{"StepRow29IsClimbed", +1, {29}, -1, 0, -4},
                      ObstacleCase{"StepLeftIsClimbed", -1, rowsFrom(22, 31), -1, 0, -4},
                      ObstacleCase{"WallLeft", -1, {10}, -1, 0, 0},
                      ObstacleCase{"ClimbBlockedByTopRow", +1, rowsFrom(22, 31), 2, 0, 0},
                      ObstacleCase{"ClimbBlockedByTopRowEnd", +1, rowsFrom(22, 31), 13, 0, 0},
                      ObstacleCase{"TopRowCornerIgnored", +1, rowsFrom(22, 31), 1, 0, -4},
                      ObstacleCase{"RowsZeroOneNeverBlock", +1, {0, 1}, -1, 3, 0},
                      ObstacleCase{"RowsThirtyThirtyOneNeverBlock", +1, {30, 31}, -1, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerMovement, ClimbCountsAsAWalkedCell)
{
    StandingScene scene;
    scene.world.fill(standX + Player::width, standY + 22, standX + Player::width, standY + 31, Material::Dirt);
    scene.player->vx = 3;
    scene.player->update();
    EXPECT_EQ(scene.player->walkCounter, 1);
    EXPECT_EQ(scene.player->vx, 0);
}

TEST(PlayerMovement, LeftEdgeStopsTheBodyAtColumnMinusOne)
{
    StandingScene scene;
    Player& player = *scene.player;
    player.x = 0;
    player.vx = -3;
    player.update();
    // Moving left tests the column the body already occupies: column 0 is clear, so it steps to
    // -1, and only there, outside the grid, is it stopped. Code that indexes the grid by x has to
    // allow for -1.
    EXPECT_EQ(player.x, -1);
    EXPECT_EQ(player.vx, 0);
}

TEST(PlayerMovement, RightEdgeStopsTheBodyAt484)
{
    TestWorld world(500, 60);
    world.fill(0, groundRow, 499, 59, Material::Dirt);
    auto player = playerAt(478, standY);
    // Three columns an update until the body's right column is the world's last.
    const std::vector<std::int32_t> expected = {481, 484, 484, 484, 484};
    std::vector<std::int32_t> columns;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        player->vx = 3;
        player->update();
        columns.push_back(player->x);
    }
    EXPECT_EQ(columns, expected);
    EXPECT_EQ(player->vx, 0);
}

TEST(PlayerMovement, StandingStillShowsTheStandingPose)
{
    StandingScene scene;
    // Two updates are needed below, because in the first there is no drop yet for the ground to
    // stop.
    scene.player->walkFrame = true;
    scene.player->update(); // gravity only
    scene.player->update(); // the drop that the ground stops
    EXPECT_FALSE(scene.player->walkFrame);
}
