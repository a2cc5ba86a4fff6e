#include "FlashlightParameters.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t offsetX = 150;
constexpr std::uint32_t offsetY = 50;

// The parameters for a player at (250, 100) and the pointer over a world cell.
FlashlightParameters pointingAtCell(std::int32_t cellX, std::int32_t cellY)
{
    return FlashlightParameters::compute(250, 100, cellX + 150, cellY + 50, offsetX, offsetY);
}

} // namespace

TEST(Flashlight, PointerOnTheLeftLightsFromTheLeftSide)
{
    const FlashlightParameters light = pointingAtCell(100, 104);
    EXPECT_EQ(light.lightX, 254.0f);
    EXPECT_EQ(light.lightY, 104.0f);
    EXPECT_EQ(light.lookingAngle, 9.424778f); // pi + 2 pi
}

TEST(Flashlight, PointerOnTheRightLightsFromTheRightSide)
{
    const FlashlightParameters light = pointingAtCell(400, 104);
    EXPECT_EQ(light.lightX, 262.0f);
    EXPECT_EQ(light.lightY, 104.0f);
    EXPECT_EQ(light.lookingAngle, static_cast<float>(2.0 * std::numbers::pi));
}

TEST(Flashlight, StraightBelowTheOrigin)
{
    const FlashlightParameters light = pointingAtCell(262, 154);
    // pi/2 rounded to float, plus 2 pi, rounded again: the float nearest 5 pi / 2.
    const auto quarterTurn = static_cast<double>(static_cast<float>(std::numbers::pi / 2.0));
    EXPECT_EQ(light.lookingAngle, static_cast<float>(quarterTurn + 2.0 * std::numbers::pi));
    EXPECT_NEAR(light.lookingAngle, 7.853982, 1e-6);
}

TEST(Flashlight, PointerOnTheOriginItself)
{
    const FlashlightParameters light = pointingAtCell(262, 104);
    EXPECT_EQ(light.lookingAngle, static_cast<float>(2.0 * std::numbers::pi));
}

TEST(Flashlight, BodyCentreColumnCountsAsRight)
{
    EXPECT_EQ(pointingAtCell(258, 300).lightX, 262.0f);
    EXPECT_EQ(pointingAtCell(257, 300).lightX, 254.0f);
}

TEST(Flashlight, PointerOutsideTheWorldIsNotClamped)
{
    const FlashlightParameters light = FlashlightParameters::compute(250, 100, -10, 154, offsetX, offsetY);
    EXPECT_EQ(light.lightX, 254.0f);
    EXPECT_EQ(light.lookingAngle, 9.424778f);
}

TEST(Flashlight, FixedValues)
{
    EXPECT_EQ(FlashlightParameters::arcAngle, 0.39269909f);
    EXPECT_EQ(FlashlightParameters::darknessLevel, 0.5f);
    EXPECT_EQ(FlashlightParameters::flashlife, 10.0f);
}
