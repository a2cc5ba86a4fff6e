/*
 * Checks the drilling enemy against small grids, each built from a picture and published through
 * the static DrillEnemy::grid pointer. A typical test places an enemy, puts materials or red tints
 * around it, runs update() or one of its steps, then reads back health, position and cell counts.
 * The expected results share one geometry: a diamond of radius 8 about the cell 8 columns right of
 * and 8 rows below the enemy's x and y, which holds 145 cells when it lies wholly on the grid. The
 * turning tests alone need no world.
 */
#include "DrillEnemy.h"
#include "GridPicture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A world of one material published to the enemies for one test.
class EnemyWorld : public ::testing::Test {
protected:
    // The default world is empty, so a test that adds nothing to it gives the enemy nothing to
    // drill and nothing that costs health.
    void SetUp() override { makeWorld(40, 40, Material::Empty); }
    // The static pointer does not own the grid. The fixture's unique_ptr frees it after TearDown,
    // so a pointer left set would dangle into the next test.
    void TearDown() override { DrillEnemy::grid = nullptr; }

    // May be called again within a test: assigning the new grid frees the previous one, and the
    // static pointer is stale until the last line publishes the replacement. Any Particle pointer
    // kept from the old grid is dead as well.
    void makeWorld(std::int32_t width, std::int32_t height, Material fill)
    {
        grid = gridFromPicture(Picture(static_cast<std::size_t>(height),
                                       std::string(static_cast<std::size_t>(width), symbolOf(fill))));
        grid->updateColors();
        DrillEnemy::grid = grid.get();
    }
    // Places a particle with its constructor colour and no velocity. That colour matters: it does
    // not count as a beam mark, while the one updateColors() gives after setMaterialAt() can.
    void set(std::int32_t x, std::int32_t y, Material m, std::int32_t life = 100)
    {
        grid->setParticle(Particle(m, x, y, 0, 0, life));
    }
    Material materialAt(std::int32_t x, std::int32_t y) const { return grid->getParticle(x, y)->material; }
    std::int32_t count(Material m) { return materialCounts(*grid)[m]; }

    std::unique_ptr<ParticleGrid> grid;
};

// Still, and steering nowhere: what an update does is its drilling, its marks
// and its burst alone.
DrillEnemy parkedAt(std::int32_t x, std::int32_t y, std::int32_t health, bool red = false)
{
    return DrillEnemy(x, y, 0.0f, 0.0f, 0.0f, health, red);
}

// The tests' own statement of the diamond, by Manhattan distance from the centre. For an enemy at
// (10, 10) the centre is (18, 18), so (26, 18) is inside at distance 8 and (25, 20) is outside at
// 9. It reads the enemy's current x and y, so it must be asked before the enemy moves on.
bool inDiamondOf(const DrillEnemy& e, std::int32_t col, std::int32_t row)
{
    return std::abs(col - (e.x + 8)) + std::abs(row - (e.y + 8)) <= 8;
}

// ---- leaving the world ----------------------------------------------------------

struct EdgeCase {
    const char* edge;
    std::int32_t x;
    std::int32_t y;
    bool gone;
};

// EnemyWorld already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class LeavingTheWorld : public EnemyWorld, public ::testing::WithParamInterface<EdgeCase> {};

// The first number std::rand gives after std::srand(seed).
int firstRandAfter(unsigned seed)
{
    std::srand(seed);
    return std::rand();
}

// Out here the burst's diamond lies off the grid, so no cell can tell whether
// it happened; but a burst draws three numbers from std::rand for every cell
// of its diamond, on the grid or off it. So the sequence tells: an enemy gone
// without a burst has drawn nothing.
TEST_P(LeavingTheWorld, MoreThan32CellsOutTheEnemyIsGoneWithoutABurst)
{
    const EdgeCase c = GetParam();
    makeWorld(40, 40, Material::Dirt);
    DrillEnemy enemy(c.x, c.y, 0.0f, 1.0f, 0.0f, 500, false);
    // Copied before the update, so that the twin's burst happens at the starting place even when
    // the enemy itself flies on.
    DrillEnemy twin = enemy;
    const int first = firstRandAfter(7);
    // Finding the first number used it up, so the sequence has to be started again before the
    // update.
    std::srand(7);
    enemy.update(0.0f);
    EXPECT_EQ(std::rand(), first) << c.edge << ": nothing drawn, so no burst";
    std::srand(7);
    twin.destroy();
    EXPECT_NE(std::rand(), first) << "a burst at the same place would have drawn";
    if (c.gone) {
        EXPECT_EQ(enemy.health, -1) << c.edge;
        EXPECT_EQ(enemy.x, c.x) << "it does not move either";
    } else {
        EXPECT_EQ(enemy.health, 500) << c.edge;
        EXPECT_EQ(enemy.x, c.x + 1) << "still flying";
    }
    EXPECT_EQ(count(Material::Dirt), 40 * 40) << "the diamond lies outside the world";
}

// The pairs pin the limit to one cell, measured from the enemy's left column or top row. In a
// world 40 cells wide, x = 72 is 32 past the edge and still flies, while 73 is gone; on the other
// side -32 flies and -33 is gone.
INSTANTIATE_TEST_SUITE_P(EveryEdge, LeavingTheWorld,
                         ::testing::Values(EdgeCase{"left", -33, 10, true}, EdgeCase{"left", -32, 10, false},
                                           EdgeCase{"right", 73, 10, true}, EdgeCase{"right", 72, 10, false},
                                           EdgeCase{"top", 10, -33, true}, EdgeCase{"top", 10, -32, false},
                                           EdgeCase{"bottom", 10, 73, true}, EdgeCase{"bottom", 10, 72, false}));

// ---- drilling -------------------------------------------------------------------

TEST_F(EnemyWorld, DrillingEmptiesTheDiamondOfSolidGroundAndNothingElse)
{
    for (Material ground : {Material::Dirt, Material::Sand, Material::Stone, Material::Plant}) {
        makeWorld(40, 40, ground);
        DrillEnemy enemy = parkedAt(10, 10, 500);
        enemy.drill();
        for (std::int32_t row = 0; row < 40; ++row)
            for (std::int32_t col = 0; col < 40; ++col)
                ASSERT_EQ(materialAt(col, row) == Material::Empty, inDiamondOf(enemy, col, row))
                    << symbolOf(ground) << " at (" << col << ", " << row << ")";
        // A diamond of radius 8 has rows of 1, 3, up to 17 and back down to 1 cells, which add up
        // to 145.
        EXPECT_EQ(count(Material::Empty), 145);
        EXPECT_EQ(enemy.health, 500) << "ground costs nothing";
        EXPECT_TRUE(gridIsConsistent(*grid));
    }
}

TEST_F(EnemyWorld, AnEnemyAtTheLeftEdgeDrillsOnlyTheColumnsInsideTheWorld)
{
    makeWorld(40, 40, Material::Dirt);
    DrillEnemy enemy = parkedAt(-16, 10, 500); // centre column -8: one cell of the diamond reaches column 0
    enemy.drill();
    // The centre is (-8, 18), so column 0 is already 8 away and only row 18 is left within reach.
    EXPECT_EQ(count(Material::Empty), 1);
    EXPECT_EQ(materialAt(0, 18), Material::Empty);
}

TEST_F(EnemyWorld, WaterAndOilCostNothingAndStayUntilTheBurstOverwritesThem)
{
    for (Material liquid : {Material::Water, Material::Oil}) {
        makeWorld(40, 40, liquid);
        DrillEnemy enemy = parkedAt(10, 10, 500);
        enemy.update(0.0f);
        EXPECT_EQ(enemy.health, 500);
        EXPECT_EQ(count(liquid), 40 * 40) << symbolOf(liquid);
        enemy.destroy();
        EXPECT_EQ(count(Material::Fire), 145);
        EXPECT_EQ(count(liquid), 40 * 40 - 145);
    }
}

TEST_F(EnemyWorld, TwoFireCellsCost40AndArePutOut)
{
    DrillEnemy enemy = parkedAt(10, 10, 30);
    set(18, 14, Material::Fire);
    set(14, 18, Material::Fire);
    enemy.drill();
    // Each fire costs 20, so 30 - 40 = -10. Both are charged although the second takes health
    // below zero, and drill() by itself starts no burst.
    EXPECT_EQ(enemy.health, -10);
    EXPECT_EQ(materialAt(18, 14), Material::Empty);
    EXPECT_EQ(materialAt(14, 18), Material::Empty);
    EXPECT_TRUE(gridIsConsistent(*grid));
}

TEST_F(EnemyWorld, ThirtyHealthAndTwoFiresBurstInTheSameUpdate)
{
    DrillEnemy enemy(10, 10, 0.0f, 2.0f, 0.1f, 30, false);
    set(18, 14, Material::Fire);
    set(14, 18, Material::Fire);
    enemy.update(1.0f);
    // The worn value survives the burst that update() starts, whereas destroy() called on an enemy
    // with 500 health leaves -1.
    EXPECT_EQ(enemy.health, -10);
    // The two fires set above were put out by the drilling first, so all 145 cells here come from
    // the burst.
    EXPECT_EQ(count(Material::Fire), 145) << "the burst";
    EXPECT_EQ(enemy.heading, 0.0f) << "a worn-out enemy neither turns";
    EXPECT_EQ(enemy.x, 10) << "nor moves";
}

TEST_F(EnemyWorld, AcidIsWornByTwoLifeAndCostsOneHealthPerUpdate)
{
    DrillEnemy enemy = parkedAt(10, 10, 500);
    set(18, 18, Material::Acid, 10);
    for (std::int32_t update = 1; update <= 3; ++update) {
        enemy.update(0.0f);
        EXPECT_EQ(grid->getParticle(18, 18)->life, 10 - 2 * update);
        EXPECT_EQ(enemy.health, 500 - update);
    }
    EXPECT_TRUE(gridIsConsistent(*grid));
}

// ---- beam marks -----------------------------------------------------------------

TEST_F(EnemyWorld, MarksCountOnlyInsideThe13By13SquareAboutTheCentre)
{
    DrillEnemy enemy = parkedAt(10, 10, 500);
    // The square: columns 12..24, rows 12..24. Its corners lie outside the
    // diamond; one cell beyond each side does not count.
    const std::pair<std::int32_t, std::int32_t> inside[] = {{12, 12}, {24, 12}, {12, 24}, {24, 24}, {18, 18}};
    const std::pair<std::int32_t, std::int32_t> outside[] = {{11, 18}, {25, 18}, {18, 11}, {18, 25}};
    for (auto [col, row] : inside)
        grid->tint(col, row, Color{255, 0, 0, 200});
    for (auto [col, row] : outside)
        grid->tint(col, row, Color{255, 0, 0, 200});
    enemy.update(0.0f);
    // Five marks inside the square cost one health each, and the four just outside cost nothing.
    // The corners count although they are 12 away from the centre and so out of the drill's reach:
    // the square and the diamond are separate areas.
    EXPECT_EQ(enemy.health, 495);
}

TEST_F(EnemyWorld, HealthWornToExactlyZeroBurstsWithoutTurningOrMoving)
{
    DrillEnemy enemy(10, 10, 0.5f, 2.0f, 0.1f, 3, false);
    for (std::int32_t col : {12, 13, 14})
        grid->tint(col, 12, Color{255, 0, 0, 200});
    // With health left, this target would have turned the heading from 0.5 to 0.4 and the speed
    // would have moved the enemy. Zero already counts as worn out, so neither happens.
    enemy.update(-1.0f);
    EXPECT_EQ(enemy.health, 0);
    EXPECT_EQ(enemy.heading, 0.5f);
    EXPECT_EQ(enemy.posX, 10.0f);
    EXPECT_EQ(count(Material::Fire), 145);
}

TEST_F(EnemyWorld, RedFromASetPaletteCountsAsAMarkButConstructorColoursNever)
{
    makeWorld(40, 40, Material::Sand); // built: red 254
    DrillEnemy enemy = parkedAt(10, 10, 500);
    enemy.update(0.0f);
    EXPECT_EQ(enemy.health, 500);

    // All the cells set below lie in the mark square but outside the diamond, at distance 10 or
    // 12. Inside it, the drill would empty the ground and charge 20 for a fire, hiding what the
    // colours cost.
    makeWorld(40, 40, Material::Empty);
    set(12, 12, Material::Fire);
    set(24, 12, Material::Sand);
    set(13, 13, Material::Oil);
    set(23, 13, Material::Dirt);
    grid->setMaterialAt(24, 24, Material::Sand); // recoloured: red 255
    grid->setMaterialAt(12, 24, Material::Fire);
    grid->updateColors();
    enemy.update(0.0f);
    // Only the two recoloured cells count, one health each; the four built by the particle
    // constructor cost nothing.
    EXPECT_EQ(enemy.health, 498);
}

// ---- the burst ------------------------------------------------------------------

TEST_F(EnemyWorld, ABurstFillsTheDiamondWithFireOrAcidForTheRedKind)
{
    for (bool red : {false, true}) {
        makeWorld(40, 40, Material::Stone);
        DrillEnemy enemy = parkedAt(10, 10, 500, red);
        enemy.destroy();
        const Material burst = red ? Material::Acid : Material::Fire;
        EXPECT_EQ(enemy.health, -1);
        EXPECT_EQ(count(burst), 145);
        for (std::int32_t row = 0; row < 40; ++row)
            for (std::int32_t col = 0; col < 40; ++col) {
                const Particle& p = *grid->getParticle(col, row);
                ASSERT_EQ(p.material == burst, inDiamondOf(enemy, col, row)) << "(" << col << ", " << row << ")";
                if (p.material != burst)
                    continue;
                // The three numbers drawn per cell show up as ranges: each velocity part within
                // -5..5 and life within 0..199. A life of 0 is allowed, so a burst cell may start
                // with none left.
                EXPECT_LE(std::abs(p.velX), 5);
                EXPECT_LE(std::abs(p.velY), 5);
                EXPECT_GE(p.life, 0);
                EXPECT_LT(p.life, 200);
                EXPECT_LT(p.color.r, 255) << "built, not recoloured";
            }
        EXPECT_TRUE(gridIsConsistent(*grid)) << "the burst is live " << symbolOf(burst) << " to the cell bytes";
    }
}

// ---- turning --------------------------------------------------------------------

struct TurnCase {
    const char* what;
    float heading;
    float target;
    float turnRate;
    float expected;
};

// No grid is published here: turnToward() has to work from the heading, the target and the turn
// rate alone.
class Turning : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Turning, TurnsTheShorterWayAtMostTheTurnRate)
{
    const TurnCase c = GetParam();
    DrillEnemy enemy(0, 0, c.heading, 1.0f, c.turnRate, 500, false);
    enemy.turnToward(c.target);
    EXPECT_NEAR(enemy.heading, c.expected, 1e-6f) << c.what;
}

// Wrapping follows the step: 3.15 + 0.05 = 3.20, less 2 pi, gives -3.0831853. An exact half turn
// could go either way, so its sign is fixed by two cases: from 0 to pi the heading falls, from pi
// to 0 it rises and wraps.
INSTANTIATE_TEST_SUITE_P(
    Cases, Turning,
    ::testing::Values(TurnCase{"rate 0 never turns", 0.5f, 1.0f, 0.0f, 0.5f},
                      TurnCase{"rate 0 keeps an exact target", 0.5f, 0.5f, 0.0f, 0.5f},
                      TurnCase{"within the rate it snaps", 0.0f, 0.04f, 0.05f, 0.04f},
                      TurnCase{"ahead, positive sense", 0.0f, 1.0f, 0.05f, 0.05f},
                      TurnCase{"ahead, negative sense", 0.0f, -1.0f, 0.05f, -0.05f},
                      TurnCase{"the short way crosses pi", 3.0f, -3.0f, 0.05f, 3.05f},
                      TurnCase{"past pi it wraps", 3.15f, -3.0f, 0.05f, -3.0831853f},
                      TurnCase{"past -pi it wraps", -3.15f, 3.0f, 0.05f, 3.0831853f},
                      TurnCase{"half turn ahead: down", 0.0f, pi, 0.05f, -0.05f},
                      TurnCase{"half turn behind: up", pi, 0.0f, 0.05f, pi + 0.05f - 2.0f * pi}));

// ---- moving ---------------------------------------------------------------------

struct MoveCase {
    float posX;
    float heading;
    float speed;
    std::int32_t x;
};

class Moving : public EnemyWorld, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moving, ColumnsAreTheExactPositionTruncatedTowardZero)
{
    const MoveCase c = GetParam();
    DrillEnemy enemy(0, 10, c.heading, c.speed, 0.0f, 500, false);
    // The constructor takes whole cells, so a fractional start is set afterwards. x stays 0 until
    // update() derives it from posX again.
    enemy.posX = c.posX;
    enemy.update(c.heading);
    EXPECT_EQ(enemy.x, c.x) << "from " << c.posX;
}

// Truncation and rounding down differ below zero: -0.5 gives column 0, not -1, and -1.5 gives -1.
// The last case crosses zero while moving: 0.2 - 0.5 = -0.3, which is still column 0.
INSTANTIATE_TEST_SUITE_P(Cases, Moving,
                         ::testing::Values(MoveCase{-0.5f, 0.0f, 0.0f, 0}, MoveCase{-1.5f, 0.0f, 0.0f, -1},
                                           MoveCase{2.7f, 0.0f, 0.0f, 2}, MoveCase{10.0f, 0.0f, 1.5f, 11},
                                           MoveCase{10.0f, pi, 1.5f, 8}, MoveCase{0.2f, pi, 0.5f, 0}));

TEST_F(EnemyWorld, MovesAlongItsHeadingAtItsSpeed)
{
    DrillEnemy enemy(10, 10, pi / 2.0f, 2.0f, 0.0f, 500, false);
    enemy.update(pi / 2.0f);
    // The cosine of a float pi / 2 is tiny but not exactly zero, so posX gets a tolerance.
    EXPECT_NEAR(enemy.posX, 10.0f, 1e-5f);
    EXPECT_EQ(enemy.posY, 12.0f);
    EXPECT_EQ(enemy.y, 12);
}

// ---- safety at the limits ----------------------------------------------------------

TEST_F(EnemyWorld, AnEnemyFarOutsideTheGridIsLetGoAndItsBurstTouchesNothing)
{
    makeWorld(40, 40, Material::Dirt);
    // At INT_MAX even the sum x + 8 that gives the centre exceeds an int, so these places test the
    // arithmetic as well as the bounds checks.
    for (auto [x, y] : {std::pair{INT_MAX, 0}, std::pair{INT_MIN, 0}, std::pair{0, INT_MAX}, std::pair{0, INT_MIN}}) {
        DrillEnemy enemy(x, y, 0.0f, 2.5f, 0.05f, 500, false);
        enemy.destroy();
        // destroy() has just set health to -1. Restoring it makes the -1 expected below the work
        // of update().
        enemy.health = 500;
        enemy.update(0.0f);
        EXPECT_EQ(enemy.health, -1);
        enemy.updateSprite(150, 50);
    }
    EXPECT_EQ(count(Material::Dirt), 40 * 40);
}

TEST_F(EnemyWorld, APositionBeyondAnyWorldIsPinnedFarOutside)
{
    DrillEnemy enemy(0, 0, 0.0f, 1.0f, 0.0f, 500, false);
    // Neither value can be converted to a 32-bit integer: 3.0e9 is above INT_MAX and a NaN has no
    // integer value. Too large a position is expected far out on the positive side, a NaN far out
    // on the negative side.
    enemy.posX = 3.0e9f;
    enemy.posY = std::nanf("");
    enemy.update(0.0f);
    EXPECT_GT(enemy.x, 1000000);
    EXPECT_LT(enemy.y, -1000000);
    // The first update began at (0, 0), inside the world, and only moved the enemy out; the next
    // one finds it there and lets it go.
    enemy.update(0.0f);
    EXPECT_EQ(enemy.health, -1);
}

TEST_F(EnemyWorld, AGridSmallerThanTheDiamondIsDrilledAndBurstWhole)
{
    // The first two grids fit wholly inside the diamond. The 3 x 20 one is cut by it: 10 cells of
    // the middle column and 9 of each side column are inside, so 28 are drilled and 32 stay dirt.
    for (auto [width, height] : {std::pair{1, 1}, std::pair{5, 3}, std::pair{3, 20}}) {
        makeWorld(width, height, Material::Dirt);
        DrillEnemy enemy = parkedAt(-7, -7, 500); // centre (1, 1)
        std::int32_t inside = 0;
        for (std::int32_t row = 0; row < height; ++row)
            for (std::int32_t col = 0; col < width; ++col)
                inside += inDiamondOf(enemy, col, row) ? 1 : 0;
        enemy.update(0.0f);
        EXPECT_EQ(count(Material::Dirt), width * height - inside) << width << " x " << height;
        enemy.destroy();
        EXPECT_EQ(count(Material::Fire), inside);
        EXPECT_TRUE(gridIsConsistent(*grid));
    }
}

} // namespace
