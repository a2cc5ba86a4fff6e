#include "HudLayout.h"
#include "HudMath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <queue>

namespace {

struct FrameTimes {
    std::queue<float> times;
    float sum = 0.0f;

    FrameTimes() { seedFrameTimes(times, sum); }
    void record(std::int32_t milliseconds, std::int32_t frames)
    {
        for (std::int32_t i = 0; i < frames; ++i)
            recordFrameTime(times, sum, frameSeconds(milliseconds));
    }
};

} // namespace

TEST(Depth, CountsRowsToTheFeetInFeet)
{
    EXPECT_EQ(depthInFeet(0, 0), 5u);     // 32 / 6
    EXPECT_EQ(depthInFeet(1000, 300), 222u); // 1332 / 6
}

TEST(Depth, ABodyOneRowAboveTheWorld)
{
    EXPECT_EQ(depthInFeet(0, -1), 5u); // 31 / 6
}

TEST(Depth, KeepsCountingPastThirtyTwoBits)
{
    const std::uint64_t scrolled = 6ull * 5000000000ull;
    EXPECT_EQ(depthInFeet(scrolled, 300), 5000000000ull + 55u);
}

TEST(Depth, Text)
{
    EXPECT_EQ(depthText(5), "Depth: 5 ft");
    EXPECT_EQ(depthText(1234567), "Depth: 1234567 ft");
}

TEST(FrameRate, Text)
{
    EXPECT_EQ(frameRateText(62), "FPS: 62");
}

TEST(FrameRate, FirstFrameShowsOne)
{
    FrameTimes frames;
    EXPECT_EQ(frames.times.size(), 60u);
    EXPECT_FLOAT_EQ(frames.sum, 60.0f);
    EXPECT_EQ(frameRate(frames.sum), 1);
}

TEST(FrameRate, StaysAtOneUntil31SeededFramesAreReplaced)
{
    FrameTimes frames;
    frames.record(16, 30);
    EXPECT_EQ(frameRate(frames.sum), 1);
    frames.record(16, 1);
    EXPECT_EQ(frameRate(frames.sum), 2);
}

TEST(FrameRate, SixtyFramesOf16MillisecondsShow62)
{
    FrameTimes frames;
    frames.record(16, 60);
    EXPECT_EQ(frames.times.size(), 60u);
    EXPECT_EQ(frameRate(frames.sum), 62);
    frames.record(16, 500);
    EXPECT_EQ(frameRate(frames.sum), 62);
}

TEST(FrameRate, WholeMillisecondsAsSeconds)
{
    EXPECT_FLOAT_EQ(frameSeconds(16), 0.016f);
    EXPECT_FLOAT_EQ(frameSeconds(0), 0.0f);
}

TEST(FrameRate, FramesTooShortToMeasureStayFinite)
{
    FrameTimes frames;
    frames.record(0, 60);
    EXPECT_GE(frameRate(frames.sum), 0);
    EXPECT_EQ(frameRate(0.0f), 1000000000);
    EXPECT_EQ(frameRate(-1.0e-12f), 0);
}

TEST(Bars, FullIsOneHundredPixels)
{
    EXPECT_FLOAT_EQ(barWidth(100000, 100000), 100.0f);
    EXPECT_FLOAT_EQ(barWidth(10000, 10000), 100.0f);
}

TEST(Bars, FollowTheValue)
{
    EXPECT_FLOAT_EQ(barWidth(50000, 100000), 50.0f);
    EXPECT_FLOAT_EQ(barWidth(0, 100000), 0.0f);
    EXPECT_FLOAT_EQ(barWidth(2500, 10000), 25.0f);
}

TEST(Layout, WithTheGamesSizes)
{
    const HudLayout layout = HudLayout::forArea(150, 50, 800, 600, 500);
    EXPECT_EQ(layout.leftInventory, sf::Vector2f(30, 150));
    EXPECT_EQ(layout.rightInventory, sf::Vector2f(100, 150));
    EXPECT_EQ(layout.selectedSwatch, sf::Vector2f(39, 160));
    EXPECT_EQ(layout.healthIcon, sf::Vector2f(24, 75));
    EXPECT_EQ(layout.healthBar, sf::Vector2f(40, 76));
    EXPECT_EQ(layout.airIcon, sf::Vector2f(24, 90));
    EXPECT_EQ(layout.airBar, sf::Vector2f(40, 91));
    EXPECT_EQ(layout.depthText, sf::Vector2f(150, 550));
    EXPECT_EQ(layout.frameRateText, sf::Vector2f(0, 0));
    EXPECT_EQ(layout.creditText, sf::Vector2f(600, 580));
}

TEST(Swatch, ShowsTheChosenMaterialOpaque)
{
    const struct {
        Material material;
        Color color;
    } cases[] = {
        {Material::Dirt, {160, 82, 45, 255}},  {Material::Sand, {255, 255, 0, 255}},
        {Material::Stone, {222, 222, 222, 255}}, {Material::Plant, {0, 128, 0, 255}},
        {Material::Water, {0, 100, 255, 255}},  {Material::Acid, {0, 255, 0, 255}},
        {Material::Oil, {178, 34, 34, 255}},    {Material::Fire, {255, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        const std::optional<Color> color = swatchColor(c.material);
        ASSERT_TRUE(color.has_value()) << static_cast<int>(c.material);
        EXPECT_EQ(*color, c.color) << static_cast<int>(c.material);
    }
}

TEST(Swatch, NothingForKeyOne)
{
    EXPECT_FALSE(swatchColor(Material::Empty).has_value());
}

TEST(TextsInside, MoveOnlyByWhatSticksOut)
{
    const struct {
        sf::Vector2f position;
        sf::FloatRect glyphs;
        sf::Vector2f placed;
    } cases[] = {
        {{150, 550}, {1, 5, 120, 19}, {150, 550}},  // well inside: stays
        {{600, 580}, {1, 4, 130, 17}, {600, 579}},  // bottom edge, one row out
        {{600, 580}, {1, 4, 130, 16}, {600, 580}},   // ends on the edge: stays
        {{600, 580}, {1, 4, 130, 19.2f}, {600, 576}}, // part-pixels round up
        {{700, 10}, {0, 4, 130, 14}, {670, 10}},    // right edge
        {{-5, -8}, {2, 4, 50, 14}, {-2, -4}},       // top-left corner
        {{0, 0}, {1, 5, 60, 13}, {0, 0}},           // the frame rate's corner
    };
    for (const auto& c : cases)
        EXPECT_EQ(HudLayout::keepInside(c.position, c.glyphs, 800, 600), c.placed)
            << c.position.x << ", " << c.position.y;
}

TEST(HitFlash, OnlyAFallFasterThanAirLossIsAHit)
{
    struct Case {
        std::int32_t before, after;
        bool hit;
    };
    const Case cases[] = {
        {-1, 0, false},         // no frame before
        {100000, 100000, false}, // nothing lost
        {100000, 99999, false}, // out of air
        {100000, 99998, false}, // out of air in a liquid
        {100000, 99997, true},  // more than air explains
        {100000, 90000, true},  // an enemy's contact
        {5, 0, true},           // the last of it
    };
    for (const Case& c : cases)
        EXPECT_EQ(healthFellByHit(c.before, c.after), c.hit) << c.before << " -> " << c.after;
}

TEST(HitFlash, TheHealthBarBlinksThenStays)
{
    std::string seen;
    for (std::int32_t left = hitFlashFrames; left >= 0; --left)
        seen += healthBarShown(left) ? '#' : '.';
    EXPECT_EQ(seen, "....####....####....#####");
}
