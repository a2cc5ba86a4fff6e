/*
 * Tests what each material does when its rule runs, on worlds of a few cells. Most tests lay a
 * picture, run the rule of one cell with updateCell, and compare the picture or the particle's
 * life and step counts; a few run whole updates where an outcome takes several. Particles start at
 * rest with life 100 unless a test sets something else, which is where the expected numbers come
 * from. Neighbours stay still under updateCell, so a change in them is the doing of the one rule.
 */
#include "GridPicture.h"
#include "MaterialRules.h"
#include "Mt19937.h"

#include <gtest/gtest.h>

namespace {

// Runs the rule of the particle now in cell (x, y), and only that one, as a
// pass would.
void updateCell(ParticleGrid& grid, std::int32_t x, std::int32_t y, std::uint32_t seed = 7)
{
    // A new generator for every call: the same seed gives the same draws, so a result can be
    // repeated.
    Mt19937 rng(seed);
    grid.updateAt(x, y, rng);
}

// The reference is to the particle's record in the pool, not to the cell, so it follows the
// particle when it moves. The tests that hold one across an update depend on that.
const Particle& at(const ParticleGrid& grid, std::int32_t x, std::int32_t y) { return *grid.getParticle(x, y); }

void setLife(ParticleGrid& grid, std::int32_t x, std::int32_t y, std::int32_t life)
{
    // Changes a copy and writes it back through the grid, because altering the record alone would
    // leave the cell's life byte behind.
    Particle changed = at(grid, x, y);
    changed.life = life;
    grid.setParticle(changed);
}

// ---- falling grains -------------------------------------------------------

TEST(FallingGrains, SandFallsFiveAndStoneThreeCellsPerUpdate)
{
    // Eight cells give both grains room to spare, so the floor does not cut the fall short. Sand
    // ends at row 5 with a count of 4, stone at row 3 with a count of 2.
    for (auto [symbol, fall] : {std::pair{"s", 5}, std::pair{"#", 3}}) {
        auto grid = gridFromPicture({symbol, ".", ".", ".", ".", ".", ".", "."});
        const Particle& grain = at(*grid, 0, 0);
        updateCell(*grid, 0, 0);
        EXPECT_EQ(grain.y, fall) << symbol;
        EXPECT_EQ(grain.velY, fall - 1) << "the count decays by one before travelling";
        EXPECT_TRUE(gridIsConsistent(*grid));
    }
}

TEST(FallingGrains, AThrownGrainIsPulledDownAtOnce)
{
    auto grid = gridFromPicture({".", ".", ".", "s", "."});
    // A negative vertical count points upwards, yet the grain must end one row lower, not higher.
    // The floor stops it after that one cell.
    grid->setStepCountsAt(0, 3, 0, -4);
    updateCell(*grid, 0, 3);
    EXPECT_PICTURE(*grid, ({".", ".", ".", ".", "s"}));
}

TEST(FallingGrains, SandOnTheBottomRowOnlyDriftsAndIsNeverLost)
{
    // A single row has no cell below, so a fall that missed the edge would lose the grain or
    // damage the grid. Both are checked after each update.
    auto grid = gridFromPicture({"..s.."});
    for (int i = 0; i < 50; ++i) {
        grid->update();
        ASSERT_EQ(materialCounts(*grid)[Material::Sand], 1);
        ASSERT_TRUE(gridIsConsistent(*grid));
    }
}

TEST(FallingGrains, SandAndStoneSinkThroughEveryLiquid)
{
    for (const char* liquid : {"w", "a", "o"})
        for (const char* grain : {"s", "#"}) {
            auto grid = gridFromPicture({grain, liquid});
            updateCell(*grid, 0, 0);
            // The two trade places: the liquid is pushed up, not overwritten.
            EXPECT_PICTURE(*grid, ({liquid, grain}));
        }
}

// ---- liquids ----------------------------------------------------------------

TEST(Liquids, LayerByWeightWaterUnderOilAndAcidUnderBoth)
{
    struct Case {
        Picture poured;
        Picture settled;
    };
    // Pictures read from the top down, so the settled order is oil, water, acid. The second case
    // is already in order and must stay so.
    const Case cases[] = {
        {{"w", "o"}, {"o", "w"}},
        {{"o", "w"}, {"o", "w"}},
        {{"a", "w", "o"}, {"o", "w", "a"}},
        {{"a", "o", "w"}, {"o", "w", "a"}},
        {{"o", "a", "w"}, {"o", "w", "a"}},
    };
    for (const Case& c : cases) {
        auto grid = gridFromPicture(c.poured);
        for (int i = 0; i < 6; ++i)
            grid->update();
        EXPECT_EQ(printed(pictureOf(*grid)), printed(c.settled)) << "poured:" << printed(c.poured);
    }
}

TEST(Liquids, ASideFirstPointingAtItsOwnKindTurnsToTheOtherSide)
{
    // Whatever the coin says, the water ends up stepping left.
    for (std::uint32_t seed = 0; seed < 8; ++seed) {
        // The middle water has its own kind on the right, air on the left and stone below, which
        // leaves one way to go.
        auto grid = gridFromPicture({".ww", "###"});
        updateCell(*grid, 1, 0, seed);
        EXPECT_PICTURE(*grid, ({"w.w", "###"}));
    }
}

TEST(Liquids, WithBothSidesBlockedALiquidOnlyTriesToSink)
{
    for (std::uint32_t seed = 0; seed < 8; ++seed) {
        // Now stone closes the left side as well, so no seed may move the water.
        auto grid = gridFromPicture({"#ww", "###"});
        updateCell(*grid, 1, 0, seed);
        EXPECT_PICTURE(*grid, ({"#ww", "###"}));
        EXPECT_EQ(at(*grid, 1, 0).velY, 0) << "tried one step down";
    }
}

TEST(Liquids, StepCountsDecayByOnePerUpdate)
{
    auto grid = gridFromPicture({"o......."});
    const Particle& oil = at(*grid, 0, 0);
    // With a single row the oil cannot sink, so only the sideways count matters. It travels 3
    // cells with the count falling to 2, then 2 more with the count falling to 1: column 0, 3, 5.
    grid->setStepCountsAt(0, 0, 3, 0);
    updateCell(*grid, 0, 0);
    EXPECT_EQ(oil.x, 3);
    EXPECT_EQ(oil.velX, 2);
    // The rule is run for a cell, not for a particle, so the call has to name the column the oil
    // has reached.
    updateCell(*grid, 3, 0);
    EXPECT_EQ(oil.x, 5);
    EXPECT_EQ(oil.velX, 1);
}

// ---- acid --------------------------------------------------------------------

TEST(Acid, DissolvesDirtStoneAndPlantAtACostToItself)
{
    struct Case {
        const char* occupant;
        std::int32_t occupantLife;
        std::int32_t acidLife;
    };
    // acid + dirt: dirt -2, acid -1; acid + stone: stone -1, acid -1;
    // acid + plant: plant -4, acid -1; sand, acid and fire are left alone.
    const Case cases[] = {
        {"d", 98, 99}, {"#", 99, 99}, {"p", 96, 99}, {"s", 100, 100}, {"f", 100, 100},
    };
    for (const Case& c : cases) {
        // A column one cell wide leaves the acid nowhere to go but down. Both start with life 100,
        // so dirt at 98 has lost 2.
        auto grid = gridFromPicture({"a", c.occupant});
        updateCell(*grid, 0, 0);
        EXPECT_EQ(at(*grid, 0, 1).life, c.occupantLife) << c.occupant;
        EXPECT_EQ(at(*grid, 0, 0).life, c.acidLife) << c.occupant;
        EXPECT_EQ(at(*grid, 0, 0).material, Material::Acid) << "the step is refused";
    }
}

TEST(Acid, WithLifeOneSurvivesOneContactAndEntersTheDissolvedCellOnlyLater)
{
    auto grid = gridFromPicture({"a", "d", "d"});
    // Traced through: the dirt goes from 1 to -1 and is emptied, the acid from 1 to 0 and lives,
    // since only a negative life kills. The second update moves it into the gap without a contact.
    // The third touches the lower dirt and takes it to -1.
    setLife(*grid, 0, 0, 1);
    setLife(*grid, 0, 1, 1);
    updateCell(*grid, 0, 0);
    EXPECT_PICTURE(*grid, ({"a", ".", "d"}));
    EXPECT_EQ(at(*grid, 0, 0).life, 0);
    updateCell(*grid, 0, 0);
    EXPECT_PICTURE(*grid, ({".", "a", "d"}));
    updateCell(*grid, 0, 1);
    EXPECT_PICTURE(*grid, ({".", ".", "d"})) << "life 0 - 1 kills the acid";
}

// ---- fire ----------------------------------------------------------------------

TEST(Fire, IgnitesOilAndPlantOnAllFourSidesKeepingTheirLife)
{
    for (const char* fuel : {"o", "p"}) {
        const std::string f(fuel);
        auto grid = gridFromPicture({"." + f + ".", f + "f" + f, "." + f + "."});
        // A life unlike the default shows that the fuel's own value is kept and not replaced by a
        // fresh 100.
        setLife(*grid, 2, 1, 37);
        updateCell(*grid, 1, 1);
        EXPECT_PICTURE(*grid, ({".f.", "fff", ".f."}));
        EXPECT_EQ(at(*grid, 2, 1).life, 37) << "the fuel's life becomes its burn time";
        // Full 255 red is the colour given when a material is set; fire made anew has 254. The
        // test thus tells a changed particle from a new one.
        EXPECT_EQ(at(*grid, 2, 1).color, (Color{255, 0, 0, 200})) << "spread fire is recoloured";
        EXPECT_EQ(at(*grid, 1, 1).life, 99) << "the fire burns one life per update";
    }
}

TEST(Fire, DiesOnWaterAcidStoneDirtAndSand)
{
    struct Case {
        const char* occupant;
        std::int32_t occupantLife;
    };
    // fire + water/acid: occupant -50; fire + stone: stone -5; dirt and sand untouched.
    const Case cases[] = {{"w", 50}, {"a", 50}, {"#", 95}, {"d", 100}, {"s", 100}};
    for (const Case& c : cases) {
        // The occupant lies above the fire because fire rises into it.
        auto grid = gridFromPicture({".", c.occupant, "f"});
        updateCell(*grid, 0, 2);
        EXPECT_EQ(at(*grid, 0, 2).material, Material::Empty) << c.occupant;
        EXPECT_EQ(at(*grid, 0, 1).life, c.occupantLife) << c.occupant;
        // Losing life must not have changed what the occupant is: water at 50 is still water.
        EXPECT_EQ(at(*grid, 0, 1).material, materialOf(c.occupant[0]));
    }
}

TEST(Fire, InTheTopRowDiesWithoutSpreadingDownOrMoving)
{
    // The one piece of fuel is directly below. It must still be oil afterwards, and the cell
    // beside the fire must stay empty.
    auto grid = gridFromPicture({"f.", "o."});
    updateCell(*grid, 0, 0);
    EXPECT_PICTURE(*grid, ({"..", "o."}));
}

TEST(Fire, RisesAwayFromWaterBelowIt)
{
    auto grid = gridFromPicture({".", ".", "f", "w"});
    updateCell(*grid, 0, 2);
    // Water below does not put the fire out and keeps its full life, unlike water above it, which
    // loses 50.
    EXPECT_PICTURE(*grid, ({".", "f", ".", "w"}));
    EXPECT_EQ(at(*grid, 0, 3).life, 100);
}

// ---- plant -----------------------------------------------------------------------

TEST(Plant, DrinksAllFourNeighbouringWatersInOneUpdateAndStaysPut)
{
    // The corners stay empty, as only the four sides count, and the free row at the bottom would
    // show a plant that fell.
    auto grid = gridFromPicture({".w.", "wpw", ".w.", "..."});
    setLife(*grid, 1, 0, 12);
    updateCell(*grid, 1, 1);
    EXPECT_PICTURE(*grid, ({".p.", "ppp", ".p.", "..."}));
    EXPECT_EQ(at(*grid, 1, 0).life, 12);
}

// ---- dirt ------------------------------------------------------------------------

struct SupportCase {
    // The lives of the dirt on either side of the tested clod.
    std::int32_t right;
    std::int32_t left;
    bool holds;
};

class DirtSupport : public ::testing::TestWithParam<SupportCase> {};

TEST_P(DirtSupport, HoldsWhenTheDirtBesideItIsStrongEnough)
{
    // Nothing lies above or below the middle clod, so its two neighbours alone decide.
    auto grid = gridFromPicture({"...", "ddd", "..."});
    setLife(*grid, 2, 1, GetParam().right);
    setLife(*grid, 0, 1, GetParam().left);
    updateCell(*grid, 1, 1);
    if (GetParam().holds)
        EXPECT_PICTURE(*grid, ({"...", "ddd", "..."}));
    else
        EXPECT_PICTURE(*grid, ({"...", "d.d", ".d."}));
}

// The outcomes turn on the sum of both lives at 100: 60 + 40 holds, 60 + 39 = 99 falls. One side
// may carry it all, as 100 + 0 does, while 0 + 99 is again one short.
INSTANTIATE_TEST_SUITE_P(RightAndLeft, DirtSupport,
                         ::testing::Values(SupportCase{60, 40, true}, SupportCase{60, 39, false},
                                           SupportCase{100, 0, true}, SupportCase{0, 99, false}));

TEST(Dirt, DirtAboveCountsAndDirtOrTheFloorBelowAlwaysHolds)
{
    // No dirt beside or below: the clod above, with its life of 100, is the sole support.
    auto onDirtAbove = gridFromPicture({".d.", ".d.", "..."});
    updateCell(*onDirtAbove, 1, 1);
    EXPECT_PICTURE(*onDirtAbove, ({".d.", ".d.", "..."}));

    auto onDirt = gridFromPicture({".d.", ".d."});
    // Dirt below holds whatever its life, even 0, unlike dirt at the sides, whose life is weighed.
    setLife(*onDirt, 1, 1, 0);
    for (int i = 0; i < 10; ++i)
        onDirt->update();
    EXPECT_PICTURE(*onDirt, ({".d.", ".d."}));

    auto onFloor = gridFromPicture({"...", ".d."});
    updateCell(*onFloor, 1, 1);
    EXPECT_PICTURE(*onFloor, ({"...", ".d."}));
}

TEST(Dirt, AMovingClodKeepsMovingWithoutTestingItsSupport)
{
    auto grid = gridFromPicture({"....", ".dd.", ".dd.", "...."});
    grid->setStepCountsAt(1, 1, -1, 0); // thrown left: leaves its support behind
    // At rest the clod would be held by the dirt below it. With a count of -1 it goes one column
    // left, and being updated just once it has not yet started to fall there.
    updateCell(*grid, 1, 1);
    EXPECT_PICTURE(*grid, ({"....", "d.d.", ".dd.", "...."}));
}

} // namespace
