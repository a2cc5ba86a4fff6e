/*
 * Drives a BeamRay through small hand-laid worlds and checks its position, heading, energy and
 * cooldown, along with the marks and cell changes it leaves. Most tests build a RayScene, lay
 * materials, call start, then either step with iterate to look at each move or call run to go to
 * the end. A ray begins with 100 energy, and the expected numbers follow from what each material
 * takes. The generators have a fixed seed, so scatter and ignition draws repeat from run to run.
 */
#include "BeamRay.h"
#include "Mt19937.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr IntRange scatter{-5, 5};
constexpr IntRange ignition{0, 10};

float cosineOf(float angle) { return static_cast<float>(std::cos(static_cast<double>(angle))); }
float sineOf(float angle) { return static_cast<float>(std::sin(static_cast<double>(angle))); }

// The ray is built from the grid and the generator, so both must stay declared above it: members
// are initialised in declaration order.
struct RayScene {
    TestWorld world;
    Mt19937 rng{5489};
    BeamRay ray{*world.grid, rng, scatter, ignition};

    RayScene(std::int32_t width, std::int32_t height) : world(width, height) {}

    bool start(float x, float y, float angle) { return ray.start(x, y, angle, cosineOf(angle), sineOf(angle)); }
};

// The headings a ray takes, in order, each listed once.
std::vector<float> headingsAlong(BeamRay& ray)
{
    // The starting heading is the first entry, so a ray that does not turn gives one value. Only
    // repeats in a row are dropped: a ray that bends from 1.0 to 1.2 and back gives three entries.
    std::vector<float> headings = {ray.heading};
    while (ray.iterate())
        if (ray.heading != headings.back())
            headings.push_back(ray.heading);
    return headings;
}

void expectHeadings(const std::vector<float>& actual, const std::vector<double>& expected)
{
    // A size mismatch returns from this helper here, before the loop could index past the end of
    // the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5) << "turn " << i;
}

// A copy of the generator advanced until its next ignition draw is (or is not) zero.
Mt19937 generatorWhoseNextIgnitionDraw(bool isZero)
{
    // The draw is tried on a copy, so the generator handed back still has the wanted draw ahead of
    // it. On a mismatch it moves on by one output and tries again.
    Mt19937 rng(5489);
    for (;;) {
        Mt19937 probe = rng;
        if ((ignition(probe) == 0) == isZero)
            return rng;
        rng.discard(1);
    }
}

} // namespace

TEST(BeamRay, CrossesOneHundredEmptyCells)
{
    RayScene scene(200, 40);
    ASSERT_TRUE(scene.start(10.5f, 20.5f, 0.0f));
    // Starts at 1 to count the last iterate call, which does its work but returns false and so is
    // not counted by the loop.
    std::int32_t iterations = 1;
    while (scene.ray.iterate())
        ++iterations;
    EXPECT_EQ(iterations, 100);
    EXPECT_EQ(scene.ray.energy, 0);
    // One energy per empty cell makes 100 marks, columns 10 to 109.
    EXPECT_EQ(scene.world.markCount(), 100);
    EXPECT_TRUE(scene.world.marked(10, 20));
    EXPECT_TRUE(scene.world.marked(109, 20));
    EXPECT_FALSE(scene.world.marked(110, 20));
    EXPECT_EQ(scene.world.grid->getColor(50, 20), (Color{255, 0, 0, 200}));
}

TEST(BeamRay, StartOutsideTheGridIsRefused)
{
    RayScene scene(40, 40);
    EXPECT_FALSE(scene.start(-1.0f, 5.0f, 0.0f));
    // Rows run from 0 to 39, so 40.0 is the first row outside.
    EXPECT_FALSE(scene.start(5.0f, 40.0f, 0.0f));
    // Truncation is toward zero: -0.5 is still column 0.
    EXPECT_TRUE(scene.start(-0.5f, 5.0f, 0.0f));
}

TEST(BeamRay, LeavingTheGridEndsTheRay)
{
    RayScene scene(30, 10);
    ASSERT_TRUE(scene.start(25.5f, 5.5f, 0.0f));
    scene.ray.run();
    // Columns 25 to 29 are marked at 1 energy each, leaving 95: the edge ended the ray, not a lack
    // of energy.
    EXPECT_EQ(scene.world.markCount(), 5);
    EXPECT_EQ(scene.ray.energy, 95);
}

TEST(BeamRay, DirtOfLife120TakesThreeHitsAndThirtyThreeEnergy)
{
    RayScene scene(40, 20);
    scene.world.set(10, 10, Material::Dirt, 120);
    const Particle& dirt = scene.world.at(10, 10);
    ASSERT_TRUE(scene.start(10.5f, 10.5f, 0.0f));

    struct Expected {
        std::int32_t life;
        std::int32_t energy;
        Material material;
        float fx;
    };
    // Each hit takes 50 life and 11 energy while the ray stays in place. The third hit brings life
    // from 20 to -30 and empties the cell, and only the fourth iteration moves on, for 1 energy.
    // The emptied cell keeps its life of -30.
    const std::vector<Expected> afterEach = {{70, 89, Material::Dirt, 10.5f},
                                             {20, 78, Material::Dirt, 10.5f},
                                             {-30, 67, Material::Empty, 10.5f},
                                             {-30, 66, Material::Empty, 11.5f}};
    for (const Expected& e : afterEach) {
        ASSERT_TRUE(scene.ray.iterate());
        EXPECT_EQ(dirt.life, e.life);
        EXPECT_EQ(scene.ray.energy, e.energy);
        EXPECT_EQ(dirt.material, e.material);
        EXPECT_EQ(scene.ray.fx, e.fx);
    }
}

TEST(BeamRay, DirtIsScatteredWithTwoDrawsHorizontalFirst)
{
    RayScene scene(40, 20);
    scene.world.set(10, 10, Material::Dirt, 120);
    Mt19937 reference(5489);
    const std::int32_t velX = scatter(reference);
    const std::int32_t velY = scatter(reference);
    ASSERT_TRUE(scene.start(10.5f, 10.5f, 0.0f));
    scene.ray.iterate();
    EXPECT_EQ(scene.world.at(10, 10).velX, velX);
    EXPECT_EQ(scene.world.at(10, 10).velY, velY);
    // Equal generator states show that the ray took exactly these two draws and no others, in
    // start or in iterate.
    EXPECT_EQ(scene.rng, reference);
}

TEST(BeamRay, SandIsAbsorbedAndPassed)
{
    RayScene scene(40, 20);
    scene.world.set(10, 10, Material::Sand);
    ASSERT_TRUE(scene.start(10.5f, 10.5f, 0.0f));
    scene.ray.iterate();
    EXPECT_EQ(scene.world.materialAt(10, 10), Material::Empty);
    // Sand costs no more than an empty cell and does not hold the ray, unlike dirt, which takes 11
    // energy a hit.
    EXPECT_EQ(scene.ray.energy, 99);
    EXPECT_EQ(scene.ray.fx, 11.5f);
}

// A glance turns the ray by 0.3 rad, and the side depends on the heading: 0.2 becomes -0.1, while
// 2.0, past a quarter turn, becomes 2.3.
struct GlanceCase {
    const char* name;
    float heading;
    double turnedTo;
    bool stoneAhead; // stone where the turned ray would go next
};

class BeamRayGlance : public ::testing::TestWithParam<GlanceCase> {};

TEST_P(BeamRayGlance, StoneTurnsTheRayAndCostsFive)
{
    const GlanceCase& c = GetParam();
    RayScene scene(40, 40);
    scene.world.set(20, 20, Material::Stone);
    ASSERT_TRUE(scene.start(20.5f, 20.5f, c.heading));
    // The cell ahead is reckoned from the whole coordinate 20, not from 20.5. For -0.1 rad that
    // gives column 20, row 19; from 20.5 it would be column 21, row 20, and the stone would lie in
    // the wrong place.
    const std::int32_t aheadCol = static_cast<std::int32_t>(20.0f + cosineOf(static_cast<float>(c.turnedTo)));
    const std::int32_t aheadRow = static_cast<std::int32_t>(20.0f + sineOf(static_cast<float>(c.turnedTo)));
    if (c.stoneAhead)
        scene.world.set(aheadCol, aheadRow, Material::Stone);

    ASSERT_TRUE(scene.ray.iterate());
    EXPECT_NEAR(scene.ray.heading, c.turnedTo, 1e-6);
    EXPECT_EQ(scene.world.at(20, 20).life, 99);
    // The glance takes 5 and the iteration itself 1, so 100 becomes 94.
    EXPECT_EQ(scene.ray.energy, 94);
    EXPECT_EQ(scene.ray.cooldown, 5);
    // With stone ahead the ray only turns and keeps its place; otherwise it also moves on in the
    // same iteration.
    const bool stayed = scene.ray.fx == 20.5f && scene.ray.fy == 20.5f;
    EXPECT_EQ(stayed, c.stoneAhead);

    // During the cooldown stone is passed, neither turning the ray nor worn.
    ASSERT_TRUE(scene.ray.iterate());
    EXPECT_NEAR(scene.ray.heading, c.turnedTo, 1e-6);
    EXPECT_EQ(scene.world.at(20, 20).life, 99);
    EXPECT_EQ(scene.ray.cooldown, 4);
}

INSTANTIATE_TEST_SUITE_P(Headings, BeamRayGlance,
                         ::testing::Values(GlanceCase{"ShallowNoStoneAhead", 0.2f, -0.1, false},
                                           GlanceCase{"ShallowStoneAhead", 0.2f, -0.1, true},
                                           GlanceCase{"Upward", -1.0f, -1.3, false},
                                           GlanceCase{"PastQuarterTurn", 2.0f, 2.3, false},
                                           GlanceCase{"PastQuarterTurnStoneAhead", 2.0f, 2.3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BeamRay, StoneRightAfterAGlanceDoesNotTurnTheRayAgain)
{
    RayScene scene(60, 40);
    // The block reaches far enough right that the ray is still inside stone when the cooldown
    // ends.
    scene.world.fill(20, 0, 39, 39, Material::Stone);
    ASSERT_TRUE(scene.start(20.5f, 20.5f, 0.0f));
    scene.ray.iterate(); // glance: -0.3
    // The glance set the cooldown to 5, and these four iterations bring it down to 1 with the
    // heading held.
    for (std::int32_t i = 0; i < 4; ++i) {
        scene.ray.iterate();
        EXPECT_NEAR(scene.ray.heading, -0.3, 1e-6) << "iteration " << i;
    }
    scene.ray.iterate(); // the cooldown is over
    EXPECT_NEAR(scene.ray.heading, -0.6, 1e-6);
}

// Water bends the ray by 0.2 rad on the way in and undoes it on the way out, with the signs
// swapped past a quarter turn. A ray that starts in water has no bend to undo but is still turned
// on leaving, so 1.0 ends as 0.8.
struct BendCase {
    const char* name;
    float startX;
    float startY;
    float heading;
    std::vector<double> headings; // as the ray enters and leaves the water
};

class BeamRayBend : public ::testing::TestWithParam<BendCase> {};

TEST_P(BeamRayBend, WaterTurnsTheRayInAndBackOut)
{
    const BendCase& c = GetParam();
    RayScene scene(80, 90);
    // The band spans the full width, so a ray cannot pass beside it, and there are dry rows above
    // and below.
    scene.world.fill(0, 20, 79, 39, Material::Water);
    ASSERT_TRUE(scene.start(c.startX, c.startY, c.heading));
    expectHeadings(headingsAlong(scene.ray), c.headings);
}

INSTANTIATE_TEST_SUITE_P(
    Headings, BeamRayBend,
    ::testing::Values(BendCase{"Steep", 20.5f, 5.5f, 1.0f, {1.0, 1.2, 1.0}},
                      BendCase{"PastQuarterTurn", 60.5f, 5.5f, 2.0f, {2.0, 1.8, 2.0}},
                      BendCase{"StartingInWater", 20.5f, 25.5f, 1.0f, {1.0, 0.8}},
                      BendCase{"StartingInWaterPastQuarterTurn", 60.5f, 25.5f, 2.0f, {2.0, 2.2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BeamRay, WaterBendShowsInTheMarks)
{
    RayScene scene(80, 90);
    scene.world.fill(0, 20, 79, 39, Material::Water);
    ASSERT_TRUE(scene.start(20.5f, 5.5f, 1.0f));
    scene.ray.run();
    // Straight on at 1.0 rad the ray would cross row 39 near column 41; bent to
    // 1.2 rad it crosses nearer the vertical.
    std::int32_t rightmost = -1;
    for (std::int32_t col = 0; col < 80; ++col)
        if (scene.world.marked(col, 39))
            rightmost = col;
    // 34 rows at a slope of tan(1.0), about 1.557, cover 21.8 columns, which gives about 42.3. The
    // rightmost mark must therefore lie left of column 40.
    const double straightColumn = 20.5 + (39.5 - 5.5) / std::tan(1.0);
    // Without this check a ray that never reached row 39 would leave -1 and pass the comparison
    // below.
    EXPECT_GE(rightmost, 0);
    EXPECT_LT(rightmost, static_cast<std::int32_t>(straightColumn) - 2);
}

// A zero draw first wears the cell by one life, then a life below 10 burns. So life 10 stays as it
// is on another draw, but becomes 9 and catches fire on a zero.
struct IgniteCase {
    const char* name;
    Material material;
    std::int32_t life;
    bool drawIsZero;
    Material becomes;
    std::int32_t lifeAfter;
};

class BeamRayIgnition : public ::testing::TestWithParam<IgniteCase> {};

TEST_P(BeamRayIgnition, LowLifeBurnsAndKeepsItsLife)
{
    const IgniteCase& c = GetParam();
    TestWorld world(40, 20);
    world.set(10, 10, c.material, c.life);
    // The generator is chosen for each case, which is why this test builds its own ray instead of
    // using RayScene.
    Mt19937 rng = generatorWhoseNextIgnitionDraw(c.drawIsZero);
    BeamRay ray(*world.grid, rng, scatter, ignition);
    ASSERT_TRUE(ray.start(10.5f, 10.5f, 0.0f, 1.0f, 0.0f));
    ray.iterate();
    EXPECT_EQ(world.materialAt(10, 10), c.becomes);
    EXPECT_EQ(world.at(10, 10).life, c.lifeAfter);
    if (c.becomes == Material::Fire) {
        EXPECT_EQ(world.at(10, 10).color, (Color{255, 0, 0, 200}));
    }
    // Plant holds the ray for 11 energy; oil lets it through for 1.
    const bool plant = c.material == Material::Plant;
    EXPECT_EQ(ray.energy, plant ? 89 : 99);
    EXPECT_EQ(ray.fx, plant ? 10.5f : 11.5f);
}

INSTANTIATE_TEST_SUITE_P(
    PlantAndOil, BeamRayIgnition,
    ::testing::Values(IgniteCase{"PlantNine", Material::Plant, 9, false, Material::Fire, 9},
                      IgniteCase{"PlantTen", Material::Plant, 10, false, Material::Plant, 10},
                      IgniteCase{"PlantTenWornToNine", Material::Plant, 10, true, Material::Fire, 9},
                      IgniteCase{"PlantNineWornToEight", Material::Plant, 9, true, Material::Fire, 8},
                      IgniteCase{"OilNine", Material::Oil, 9, false, Material::Fire, 9},
                      IgniteCase{"OilTen", Material::Oil, 10, false, Material::Oil, 10},
                      IgniteCase{"OilTenWornToNine", Material::Oil, 10, true, Material::Fire, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BeamRay, PlantSwallowsTheRay)
{
    RayScene scene(40, 20);
    scene.world.set(10, 10, Material::Plant, 100);
    ASSERT_TRUE(scene.start(10.5f, 10.5f, 0.0f));
    scene.ray.run();
    EXPECT_EQ(scene.world.markCount(), 1);
    // Ten hits at 11 energy take 100 down to -10, hence at most zero and not exactly zero. They
    // wear at most 10 life, so the plant stays well above the burning limit and holds the ray
    // throughout.
    EXPECT_LE(scene.ray.energy, 0);
}
