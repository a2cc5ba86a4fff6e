#include "OutlineRing.h"

#include <array>

// The shape's own outline is a strip from each corner to the same corner
// pushed out by the thickness along both edges, closed at the first corner.
sf::VertexArray outlineRing(const sf::RectangleShape& shape)
{
    const sf::Vector2f topLeft = shape.getPosition();
    const sf::Vector2f size = shape.getSize();
    const float t = shape.getOutlineThickness();
    const std::array<sf::Vector2f, 4> corners{
        topLeft, topLeft + sf::Vector2f(size.x, 0.0f), topLeft + size, topLeft + sf::Vector2f(0.0f, size.y)};
    const std::array<sf::Vector2f, 4> pushedOut{sf::Vector2f(-t, -t), sf::Vector2f(t, -t), sf::Vector2f(t, t),
                                                sf::Vector2f(-t, t)};

    sf::VertexArray ring(sf::TriangleStrip);
    for (std::size_t i = 0; i <= corners.size(); ++i) {
        const std::size_t corner = i % corners.size();
        ring.append(sf::Vertex(corners[corner], shape.getOutlineColor()));
        ring.append(sf::Vertex(corners[corner] + pushedOut[corner], shape.getOutlineColor()));
    }
    return ring;
}
