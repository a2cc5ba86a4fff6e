#include "MouseMapping.h"
#include "WorldArea.h"

#include <gtest/gtest.h>

TEST(WorldArea, CentredInTheWindow)
{
    EXPECT_EQ(centredOffset(800, 500), 150u);
    EXPECT_EQ(centredOffset(600, 500), 50u);
    EXPECT_EQ(centredOffset(801, 500), 150u); // the half pixel is dropped
}

TEST(Mouse, UnresizedWindowIsOneToOne)
{
    EXPECT_EQ(toLogicalPixel(123, 800, 800), 123);
    EXPECT_EQ(toLogicalPixel(-10, 800, 800), -10); // left of the window
}

TEST(Mouse, StretchedWindowScalesBack)
{
    EXPECT_EQ(toLogicalPixel(800, 800, 1600), 400);
    EXPECT_EQ(toLogicalPixel(600, 600, 1200), 300);
    EXPECT_EQ(toLogicalPixel(401, 800, 1600), 200);
    EXPECT_EQ(toLogicalPixel(301, 600, 1200), 150);
}

TEST(Mouse, ShrunkWindowScalesUp)
{
    EXPECT_EQ(toLogicalPixel(200, 800, 400), 400);
    EXPECT_EQ(toLogicalPixel(-5, 800, 400), -10);
}

TEST(Mouse, TruncatesTowardZero)
{
    EXPECT_EQ(toLogicalPixel(1, 800, 1600), 0);
    EXPECT_EQ(toLogicalPixel(-1, 800, 1600), 0);
    EXPECT_EQ(toLogicalPixel(-3, 800, 1600), -1);
}

TEST(Mouse, WindowShrunkToNothingDoesNotDivideByZero)
{
    EXPECT_EQ(toLogicalPixel(37, 800, 0), 37);
    EXPECT_EQ(toLogicalPixel(-4, 600, 0), -4);
    EXPECT_EQ(toLogicalPixel(0, 600, 0), 0);
}
