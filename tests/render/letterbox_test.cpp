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

// In full screen the pointer is read within the picture: its corners are the
// logical corners, and a pointer on a bar lies outside the picture, above,
// below or beside it, as one outside a window does.
TEST(Letterbox, ReadsThePointerWithinThePicture)
{
    struct Case {
        std::uint32_t screenWidth, screenHeight;
        Letterbox::Point screen, logical;
    };
    const std::vector<Case> cases{
        {1280, 1024, {0, 32}, {0, 0}},         // the picture's top left corner
        {1280, 1024, {1279, 991}, {799, 599}}, // its bottom right corner
        {1280, 1024, {640, 512}, {400, 300}},  // the middle
        {1280, 1024, {640, 0}, {400, -20}},    // the bar above
        {1280, 1024, {640, 1023}, {400, 619}}, // the bar below
        {1920, 1080, {240, 540}, {0, 300}},    // the left edge beside the left bar
        {1920, 1080, {1800, 540}, {866, 300}},  // the bar at the right
        {800, 600, {408, 84}, {408, 84}},      // a screen of the picture's shape: no bars, no scale
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::fit(800, 600, c.screenWidth, c.screenHeight);
        EXPECT_EQ(box.toLogical(c.screen, 800, 600), c.logical)
            << c.screenWidth << " x " << c.screenHeight << " at " << c.screen.x << ", " << c.screen.y;
    }
}
