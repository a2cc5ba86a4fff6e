#include "OutlineRing.h"

#include <gtest/gtest.h>

namespace {

sf::RectangleShape framed(float thickness)
{
    sf::RectangleShape shape({500.0f, 500.0f});
    shape.setPosition(150.0f, 50.0f);
    shape.setFillColor(sf::Color::Transparent);
    shape.setOutlineThickness(thickness);
    shape.setOutlineColor(sf::Color::White);
    return shape;
}

} // namespace

TEST(OutlineRing, CoversWhatTheShapesOutlineCovers)
{
    for (float thickness : {1.0f, 2.0f, 64.0f}) {
        const sf::RectangleShape shape = framed(thickness);
        EXPECT_EQ(outlineRing(shape).getBounds(), shape.getGlobalBounds()) << thickness;
    }
}

TEST(OutlineRing, ClosedStripFromEachCornerOutward)
{
    const sf::VertexArray ring = outlineRing(framed(2.0f));
    ASSERT_EQ(ring.getVertexCount(), 10u);
    EXPECT_EQ(ring.getPrimitiveType(), sf::TriangleStrip);
    EXPECT_EQ(ring[0].position, sf::Vector2f(150, 50));
    EXPECT_EQ(ring[1].position, sf::Vector2f(148, 48));
    EXPECT_EQ(ring[3].position, sf::Vector2f(652, 48));
    EXPECT_EQ(ring[5].position, sf::Vector2f(652, 552));
    EXPECT_EQ(ring[7].position, sf::Vector2f(148, 552));
    EXPECT_EQ(ring[8].position, ring[0].position);
    EXPECT_EQ(ring[9].position, ring[1].position);
}

TEST(OutlineRing, TakesTheOutlineColour)
{
    const sf::VertexArray ring = outlineRing(framed(64.0f));
    for (std::size_t i = 0; i < ring.getVertexCount(); ++i)
        EXPECT_EQ(ring[i].color, sf::Color::White);
}
