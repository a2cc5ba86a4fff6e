/*
 * Checks what a player's body does to the cells and enemies it touches, and what they cost it in
 * health. Most tests stand a body on flat dirt, lay cells or enemies around it, call update and
 * compare health and cells; breathing is tested by calling breathe directly. Player::grid and the
 * enemy table are static state shared by all tests, so TestWorld and EnemySlots set them up for
 * one scope and undo that at its end.
 */
#include "TestWorld.h"

#include "DrillEnemy.h"
#include "WorldStep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr std::int32_t groundRow = 52;
constexpr std::int32_t bodyX = 20;
// Puts the body's lowest row directly above the ground, so an update finds it already standing.
constexpr std::int32_t bodyY = groundRow - Player::height;

// A body standing still on the ground, so contacts see it where it was put.
struct StandingScene {
    // Declared before the player, so the grid is published before the body is made and withdrawn
    // only after the body is gone.
    TestWorld world{60, 70};
    std::unique_ptr<Player> player = playerAt(bodyX, bodyY);
    StandingScene() { world.fill(0, groundRow, 59, 69, Material::Dirt); }
};

// Points the enemy slots at a local table for one test.
class EnemySlots {
public:
    // Keeps a bare pointer into the vector and its size as of now. Fill the vector first and let
    // it outlive this object: a later push_back could move the elements and leave the slots
    // dangling.
    explicit EnemySlots(std::vector<DrillEnemy>& enemies)
        : savedSlots(DrillEnemy::slots), savedCount(DrillEnemy::slotCount), savedGrid(DrillEnemy::grid)
    {
        DrillEnemy::slots = enemies.data();
        DrillEnemy::slotCount = static_cast<std::int32_t>(enemies.size());
        DrillEnemy::grid = nullptr; // no burst into the test world
    }
    // Puts back what was there before, also when a failed assertion leaves the test early.
    ~EnemySlots()
    {
        DrillEnemy::slots = savedSlots;
        DrillEnemy::slotCount = savedCount;
        DrillEnemy::grid = savedGrid;
    }
    EnemySlots(const EnemySlots&) = delete;
    EnemySlots& operator=(const EnemySlots&) = delete;

private:
    DrillEnemy* savedSlots;
    std::int32_t savedCount;
    ParticleGrid* savedGrid;
};

// Here x and y are the enemy's corner, not its centre. A health of 0 makes a free slot.
DrillEnemy enemyAt(std::int32_t x, std::int32_t y, std::int32_t health)
{
    return DrillEnemy(x, y, 0.0f, 1.0f, 0.1f, health, false);
}

} // namespace

TEST(PlayerContacts, ThreeFireCellsCostSixtyAndGoOut)
{
    StandingScene scene;
    // Two opposite corners of the 16 by 32 body and one cell inside it, at 20 health each.
    const std::array<std::array<std::int32_t, 2>, 3> fires = {{{bodyX, bodyY}, {bodyX + 15, bodyY + 31}, {bodyX + 7, bodyY + 12}}};
    for (const auto& cell : fires)
        scene.world.set(cell[0], cell[1], Material::Fire);
    scene.world.set(bodyX + 16, bodyY + 5, Material::Fire); // just beside the body
    scene.player->update();
    EXPECT_EQ(scene.player->health, Player::maxHealth - 60);
    for (const auto& cell : fires)
        EXPECT_EQ(scene.world.materialAt(cell[0], cell[1]), Material::Empty);
    EXPECT_EQ(scene.world.materialAt(bodyX + 16, bodyY + 5), Material::Fire);
}

TEST(PlayerContacts, AcidCostsOneHealthAndWearsTwoLifePerUpdate)
{
    StandingScene scene;
    scene.world.set(bodyX + 3, bodyY + 3, Material::Acid, 100);
    scene.player->update();
    EXPECT_EQ(scene.player->health, Player::maxHealth - 1);
    // Unlike fire, acid stays in place after contact, so it costs health again on the next update.
    EXPECT_EQ(scene.world.at(bodyX + 3, bodyY + 3).life, 98);
    scene.player->update();
    EXPECT_EQ(scene.player->health, Player::maxHealth - 2);
    EXPECT_EQ(scene.world.at(bodyX + 3, bodyY + 3).life, 96);
    EXPECT_EQ(scene.world.materialAt(bodyX + 3, bodyY + 3), Material::Acid);
}

TEST(PlayerContacts, SandInsideTheBodyIsAbsorbed)
{
    StandingScene scene;
    // Covers the body's full width, 16 columns by 6 rows, and all of it must go without costing
    // health.
    scene.world.fill(bodyX, bodyY + 20, bodyX + 15, bodyY + 25, Material::Sand);
    scene.player->update();
    for (std::int32_t row = bodyY + 20; row <= bodyY + 25; ++row)
        for (std::int32_t col = bodyX; col <= bodyX + 15; ++col)
            EXPECT_EQ(scene.world.materialAt(col, row), Material::Empty);
    EXPECT_EQ(scene.player->health, Player::maxHealth);
}

// What the contacts change is in the cells' bytes at once: the sound, which
// reads only the cells' tags, does not hear a fire the body has put out, and
// the next step sees the acid's worn life.
TEST(PlayerContacts, ChangeTheCellsBytesAtOnce)
{
    StandingScene scene;
    ParticleGrid& grid = *scene.world.grid;
    scene.world.set(bodyX + 4, bodyY + 9, Material::Fire);
    scene.world.set(bodyX + 5, bodyY + 9, Material::Acid, 100);
    scene.player->update();
    EXPECT_EQ(grid.tagAt(grid.indexOf(bodyX + 4, bodyY + 9)), ParticleGrid::materialTag(Material::Empty));
    EXPECT_EQ(grid.cellLife()[static_cast<std::size_t>(grid.indexOf(bodyX + 5, bodyY + 9))], 98);
}

// The body's contacts read its 512 cells every pass; a read writes nothing,
// so a still world about a still player is passed over by the step.
TEST(PlayerContacts, ReadingTheBodysCellsLeavesTheirRowsQuiet)
{
    StandingScene scene;
    ParticleGrid& grid = *scene.world.grid;
    WorldStep step(grid, 1);
    for (int pass = 0; pass < 4; ++pass) {
        step.run();
        scene.player->update();
    }
    EXPECT_EQ(scene.player->y, bodyY) << "standing still";
    // Counted after the last update, so writes made by the contacts would show too. One zero is
    // wanted for each row of the grid.
    EXPECT_EQ(std::count(grid.rowWrites().begin(), grid.rowWrites().end(), 0), grid.height)
        << "no row written, so every row is passed over";
}

TEST(PlayerContacts, BodyFallsThroughSand)
{
    TestWorld world(60, 80);
    world.fill(0, 40, 59, 47, Material::Sand);
    world.fill(0, 48, 59, 79, Material::Dirt);
    // The body starts with its feet just above the sand and has 8 rows to sink to the dirt. No
    // world step runs, so sand can vanish only through the body: column 8 of the body is cleared,
    // while column 16, just beside it, keeps its sand.
    auto player = playerAt(bodyX, 8);
    for (std::int32_t i = 0; i < 12; ++i)
        player->update();
    EXPECT_EQ(player->y, 48 - Player::height);
    EXPECT_EQ(world.materialAt(bodyX + 8, 45), Material::Empty);
    EXPECT_EQ(world.materialAt(bodyX + 16, 45), Material::Sand);
}

// The distance is the sum of the column and row offsets, not the straight line. Three left and
// four down makes 7 and hits; four left and four up makes 8 and misses, though it is under 6 in a
// straight line.
struct EnemyCase {
    const char* name;
    std::int32_t dx; // enemy centre minus body centre
    std::int32_t dy;
    bool hits;
};

class PlayerEnemyContact : public ::testing::TestWithParam<EnemyCase> {};

TEST_P(PlayerEnemyContact, HurtsAndDestroysWithinSevenCells)
{
    const EnemyCase& c = GetParam();
    StandingScene scene;
    // An enemy's centre is 8 right and 8 down of its corner; the body's is 8 right and 16 down.
    std::vector<DrillEnemy> enemies;
    enemies.push_back(enemyAt(bodyX, bodyY + 8, 0)); // a free slot right on the body
    enemies.push_back(enemyAt(bodyX + c.dx, bodyY + 8 + c.dy, 30));
    // Made only after both enemies are in the vector, since the table must not move any more.
    EnemySlots slots(enemies);
    scene.player->update();
    EXPECT_EQ(scene.player->health, Player::maxHealth - (c.hits ? 5 : 0));
    // A destroyed enemy is left at -1, which tells it apart from the free slot. That slot lies
    // within reach but must neither hurt the body nor change.
    EXPECT_EQ(enemies[1].health, c.hits ? -1 : 30);
    EXPECT_EQ(enemies[0].health, 0);
}

INSTANTIATE_TEST_SUITE_P(Distances, PlayerEnemyContact,
                         ::testing::Values(EnemyCase{"SevenRight", 7, 0, true}, EnemyCase{"SevenUp", 0, -7, true},
                                           EnemyCase{"ThreeLeftFourDown", -3, 4, true},
                                           EnemyCase{"Centred", 0, 0, true},
                                           EnemyCase{"EightRight", 8, 0, false},
                                           EnemyCase{"FourLeftFourUp", -4, -4, false},
                                           EnemyCase{"EightDown", 0, 8, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerContacts, NoEnemyTableMeansNoEnemyContact)
{
    StandingScene scene;
    std::vector<DrillEnemy> none;
    EnemySlots slots(none);
    // An empty vector's data() need not be null, so the pointer is cleared by hand. The guard
    // still restores the saved one.
    DrillEnemy::slots = nullptr;
    scene.player->update();
    EXPECT_EQ(scene.player->health, Player::maxHealth);
}

TEST(PlayerHealth, ThreeLessFiveIsZero)
{
    StandingScene scene;
    scene.player->health = 3;
    std::vector<DrillEnemy> enemies;
    // Right on the body's centre, so the contact takes 5 from a health of 3, and the -2 is stored
    // as 0.
    enemies.push_back(enemyAt(bodyX, bodyY + 8, 30));
    EnemySlots slots(enemies);
    scene.player->update();
    EXPECT_EQ(scene.player->health, 0);
}

TEST(PlayerHealth, FireCannotTakeHealthBelowZero)
{
    StandingScene scene;
    scene.player->health = 30;
    // Three fires would cost 60, twice the health that is left.
    scene.world.fill(bodyX, bodyY, bodyX + 2, bodyY, Material::Fire);
    scene.player->update();
    EXPECT_EQ(scene.player->health, 0);
}

TEST(PlayerHealth, NeverStoredAboveTheMaximum)
{
    // With no air left, breathe also takes 1 health. The limit must apply to the result: cutting
    // the health down first would end one below the maximum.
    Player player(0, 0, Player::maxHealth + 5000, 0);
    player.breathe();
    EXPECT_EQ(player.health, Player::maxHealth);
}

struct AirCase {
    const char* name;
    bool inLiquid;
    std::int32_t air;
    std::vector<std::int32_t> airAfter;
    std::vector<std::int32_t> healthLost;
};

class PlayerBreathing : public ::testing::TestWithParam<AirCase> {};

TEST_P(PlayerBreathing, AirRunsOutThenHealthFalls)
{
    const AirCase& c = GetParam();
    // No world is needed here: breathe is called directly and inLiquid is set by hand.
    Player player(0, 0, Player::maxHealth, c.air);
    player.inLiquid = c.inLiquid;
    for (std::size_t pass = 0; pass < c.airAfter.size(); ++pass) {
        player.breathe();
        EXPECT_EQ(player.air, c.airAfter[pass]) << "pass " << pass;
        EXPECT_EQ(Player::maxHealth - player.health, c.healthLost[pass]) << "pass " << pass;
    }
}

// In the open a pass uses 1 air, in liquid 2, and whatever the air cannot cover comes out of
// health. With 3 air in liquid, the first pass leaves 1, the second is short by 1 and costs 1
// health, and each later pass costs 2, so the losses add up to 1, 3 and 5.
INSTANTIATE_TEST_SUITE_P(OpenAirAndLiquid, PlayerBreathing,
                         ::testing::Values(AirCase{"OpenAir", false, 2, {1, 0, 0, 0}, {0, 0, 1, 2}},
                                           AirCase{"Liquid", true, 3, {1, 0, 0, 0}, {0, 1, 3, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });
