#include "Letterbox.h"

#include <gtest/gtest.h>

#include <vector>

// The 800 × 600 picture on screens of every shape: its own shape kept, bars
// where the screen is wider or taller, none on a screen of its shape.
TEST(Letterbox, KeepsThePicturesShape)
{
    struct Case {
        std::uint32_t screenWidth, screenHeight;
        Letterbox expected;
    };
    const std::vector<Case> cases{
        {800, 600, {0, 0, 800, 600}},
        {1600, 1200, {0, 0, 1600, 1200}},
        {1280, 1024, {0, 32, 1280, 960}},  // bars above and below
        {1920, 1080, {240, 0, 1440, 1080}}, // bars at the sides
        {2560, 1080, {560, 0, 1440, 1080}},
        {1366, 768, {171, 0, 1024, 768}},
        {1025, 768, {0, 0, 1024, 768}},    // an odd pixel left over at the right
        {1, 1, {0, 0, 1, 1}},
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Letterbox::fit(800, 600, c.screenWidth, c.screenHeight), c.expected)
            << c.screenWidth << " x " << c.screenHeight;
}
