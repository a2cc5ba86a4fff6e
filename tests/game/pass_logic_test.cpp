/*
 * Checks the rules that turn a pass's held keys, pointer and positions into a material, a
 * velocity, an angle, a scroll distance or a delay, by calling them directly with fixed values. No
 * window or Game is built: small helpers make up the digit array or the InputState that a rule
 * reads. A result is fed back into the next call only where the digit keys alternate. Velocities
 * and angles follow the screen, where y grows downwards, so upwards is negative.
 */
#include "PassLogic.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

// Digit key n (1 to 9) held.
std::array<bool, 9> holding(std::initializer_list<int> keys)
{
    // The braces start all nine flags as false. Key n sets index n - 1 without a bounds check, so
    // callers must keep to 1 to 9.
    std::array<bool, 9> held{};
    for (int key : keys)
        held[static_cast<std::size_t>(key - 1)] = true;
    return held;
}

// The order is A, D, W, S, and four bare bools in the wrong order would still compile. Digits,
// buttons and pointer keep InputState's defaults.
InputState keys(bool a, bool d, bool w, bool s)
{
    InputState input;
    input.aHeld = a;
    input.dHeld = d;
    input.wHeld = w;
    input.sHeld = s;
    return input;
}

} // namespace

TEST(MaterialKeys, EachDigitSelectsItsMaterial)
{
    const std::array<Material, 9> expected{Material::Empty, Material::Dirt,  Material::Water,
                                           Material::Acid,  Material::Oil,   Material::Fire,
                                           Material::Plant, Material::Stone, Material::Sand};
    for (int key = 1; key <= 9; ++key) {
        // The start must differ from the expected material, or the held key would be passed over.
        // Key 1 chooses Empty, so it alone starts from Sand.
        const Material from = key == 1 ? Material::Sand : Material::Empty;
        EXPECT_EQ(selectMaterial(from, holding({key})), expected[static_cast<std::size_t>(key - 1)]) << key;
    }
}

TEST(MaterialKeys, NoKeyKeepsTheSelection)
{
    EXPECT_EQ(selectMaterial(Material::Acid, holding({})), Material::Acid);
}

TEST(MaterialKeys, HeldKeyOfTheSelectedMaterialIsPassedOver)
{
    EXPECT_EQ(selectMaterial(Material::Dirt, holding({2})), Material::Dirt);
}

TEST(MaterialKeys, TwoAndThreeTogetherAlternateDirtAndWater)
{
    const auto held = holding({2, 3});
    Material selected = Material::Empty;
    const std::array<Material, 6> passes{Material::Dirt, Material::Water, Material::Dirt,
                                         Material::Water, Material::Dirt, Material::Water};
    for (Material expected : passes) {
        // Each result is the next call's selection: from Empty key 2 gives Dirt, then key 2 is
        // passed over and key 3 gives Water, then key 2 is free to win again.
        selected = selectMaterial(selected, held);
        EXPECT_EQ(selected, expected);
    }
}

TEST(MaterialKeys, LowerKeyWinsWhenItsMaterialIsNotSelected)
{
    // The order in the list does not matter, since it only sets flags. Key 9 is Sand, already
    // selected, and of 4 and 6 the lower wins.
    EXPECT_EQ(selectMaterial(Material::Sand, holding({9, 4, 6})), Material::Acid);
}

InputState holdingEverything()
{
    InputState input = keys(true, true, true, true);
    input.digitHeld.fill(true);
    input.leftButtonHeld = true;
    input.rightButtonHeld = true;
    input.mouseX = 612;
    input.mouseY = -40;
    return input;
}

// The pointer position is left out on purpose, as it must survive the loss of focus.
bool holdsAnything(const InputState& input)
{
    bool any = input.aHeld || input.dHeld || input.wHeld || input.sHeld || input.leftButtonHeld ||
               input.rightButtonHeld;
    for (bool digit : input.digitHeld)
        any = any || digit;
    return any;
}

TEST(Focus, WithoutFocusNoKeyOrButtonIsHeldButThePointerStillAims)
{
    const InputState seen = heldOnlyWithFocus(holdingEverything(), false);
    EXPECT_FALSE(holdsAnything(seen));
    EXPECT_EQ(std::make_pair(seen.mouseX, seen.mouseY), std::make_pair(612, -40));
}

TEST(Focus, WithFocusEverythingHeldCounts)
{
    const InputState seen = heldOnlyWithFocus(holdingEverything(), true);
    EXPECT_TRUE(seen.aHeld && seen.dHeld && seen.wHeld && seen.sHeld);
    EXPECT_TRUE(seen.leftButtonHeld && seen.rightButtonHeld);
    EXPECT_EQ(seen.digitHeld, holding({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(std::make_pair(seen.mouseX, seen.mouseY), std::make_pair(612, -40));
}

TEST(Walking, AAndDWriteTheHorizontalVelocity)
{
    EXPECT_EQ(walkVelocity(keys(true, false, false, false), 0, false), -3);
    EXPECT_EQ(walkVelocity(keys(true, false, false, false), 0, true), -2);
    EXPECT_EQ(walkVelocity(keys(false, true, false, false), 0, false), 3);
    EXPECT_EQ(walkVelocity(keys(false, true, false, false), 0, true), 2);
}

TEST(Walking, AWinsOverD)
{
    // Starting from 1 shows that the velocity is overwritten, not added to: a sum would give -2.
    EXPECT_EQ(walkVelocity(keys(true, true, false, false), 1, false), -3);
}

TEST(Walking, NeitherKeyLeavesTheVelocity)
{
    EXPECT_EQ(walkVelocity(keys(false, false, true, true), 2, false), 2);
}

TEST(Jumping, WJumpsOnlyFromTheGround)
{
    // The last two flags are in liquid, then on the ground. In the air W leaves the falling speed
    // of 3 as it was.
    EXPECT_EQ(climbVelocity(keys(false, false, true, false), 0, false, true), -9);
    EXPECT_EQ(climbVelocity(keys(false, false, true, false), 3, false, false), 3);
}

TEST(Jumping, WInLiquidRisesWhetherGroundedOrNot)
{
    EXPECT_EQ(climbVelocity(keys(false, false, true, false), 0, true, true), -2);
    EXPECT_EQ(climbVelocity(keys(false, false, true, false), 0, true, false), -2);
}

TEST(Jumping, SSinksOnlyInLiquid)
{
    EXPECT_EQ(climbVelocity(keys(false, false, false, true), 0, true, false), 2);
    EXPECT_EQ(climbVelocity(keys(false, false, false, true), 1, false, true), 1);
}

TEST(Jumping, WWinsOverS)
{
    EXPECT_EQ(climbVelocity(keys(false, false, true, true), 0, true, false), -2);
}

TEST(Aim, FromBodyCentreToPointerInWorldCells)
{
    // Body at (250, 100): centre cell (258, 116), drawn at (408, 166).
    EXPECT_FLOAT_EQ(aimAngle(500, 166, 150, 50, 250, 100), 0.0f);
    EXPECT_FLOAT_EQ(aimAngle(408, 300, 150, 50, 250, 100), std::numbers::pi_v<float> / 2.0f);
    EXPECT_FLOAT_EQ(aimAngle(408, 10, 150, 50, 250, 100), -std::numbers::pi_v<float> / 2.0f);
    EXPECT_FLOAT_EQ(aimAngle(0, 166, 150, 50, 250, 100), std::numbers::pi_v<float>);
    // The pointer is 100 pixels right of and 100 below the drawn centre (408, 166), hence an
    // eighth of a turn, clockwise on the screen.
    EXPECT_FLOAT_EQ(aimAngle(508, 266, 150, 50, 250, 100), std::numbers::pi_v<float> / 4.0f);
}

TEST(Aim, DegreesForTheSprites)
{
    EXPECT_FLOAT_EQ(toDegrees(-std::numbers::pi_v<float> / 2.0f), -90.0f);
    EXPECT_FLOAT_EQ(toDegrees(std::numbers::pi_v<float> / 2.0f), 90.0f);
    EXPECT_FLOAT_EQ(toDegrees(std::numbers::pi_v<float>), 180.0f);
}

TEST(Aim, EnemiesSteerBetweenBodyCentres)
{
    // Enemy centre (8, 8), player centre (8, 16): straight down.
    EXPECT_FLOAT_EQ(enemyTargetAngle(0, 0, 0, 0), std::numbers::pi_v<float> / 2.0f);
    // Enemy centre (108, 16), player centre (8, 16): straight left.
    EXPECT_FLOAT_EQ(enemyTargetAngle(100, 8, 0, 0), std::numbers::pi_v<float>);
}

TEST(Scrolling, StartsOnRowHeightMinus199)
{
    // The trigger row is 500 - 199 = 301, so row 300 is the last that does not scroll.
    EXPECT_EQ(scrollAmount(300, 500), 0);
    EXPECT_EQ(scrollAmount(301, 500), 1);
    EXPECT_EQ(scrollAmount(0, 500), 0);
}

TEST(Scrolling, TakesTheWholeDistanceAtOnce)
{
    // Five rows past the trigger row: the player ends on row 300 again.
    EXPECT_EQ(scrollAmount(306, 500), 6);
    EXPECT_EQ(306 - scrollAmount(306, 500), 300);
    EXPECT_EQ(scrollAmount(468, 500), 168);
}

TEST(Pacing, SleepsToSixteenMilliseconds)
{
    EXPECT_EQ(pacingDelay(0), 16);
    EXPECT_EQ(pacingDelay(10), 6);
    EXPECT_EQ(pacingDelay(16), 0);
}

TEST(Pacing, ASlowPassIsNotMadeUpForLater)
{
    // 16 - 40 would be negative, so the delay stops at 0.
    EXPECT_EQ(pacingDelay(40), 0);
    EXPECT_EQ(pacingDelay(3), 13); // the next pass again sleeps only to its own 16 ms
}

TEST(SpawnClock, RunsOutOnlyPastTheInterval)
{
    // The comparison is strict: an elapsed time equal to the interval is not yet due.
    EXPECT_FALSE(spawnDue(15000, 15000));
    EXPECT_TRUE(spawnDue(15001, 15000));
}

TEST(MaterialKeys, EachMaterialHasTheDigitThatChoosesIt)
{
    for (int key = 1; key <= 9; ++key) {
        const std::size_t digit = static_cast<std::size_t>(key - 1);
        std::array<bool, 9> held{};
        held[digit] = true;
        const Material chosen = selectMaterial(key == 1 ? Material::Sand : Material::Empty, held);
        // digitOf gives the array index, not the key's number: the material of key 1 gives 0.
        EXPECT_EQ(digitOf(chosen), digit) << key;
    }
}
