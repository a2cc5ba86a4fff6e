#pragma once

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/VertexArray.hpp>

// Just the outline of an axis-aligned rectangle shape, vertex for vertex as
// the shape draws it. A shape always fills its inside too, even with a
// transparent fill; for the world's frame and band that is two needless
// passes over the whole world area in every frame.
sf::VertexArray outlineRing(const sf::RectangleShape& shape);
