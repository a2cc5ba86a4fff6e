#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>

// Where the heads-up display's pieces go, in logical pixels. Everything hangs
// off the world area's top-left corner, except the frame rate in the window's
// corner and the credit line near the opposite one.
struct HudLayout {
    sf::Vector2f leftInventory;
    sf::Vector2f rightInventory;
    sf::Vector2f selectedSwatch; // fills the top slot of the left panel
    sf::Vector2f healthIcon;
    sf::Vector2f healthBar;
    sf::Vector2f airIcon;
    sf::Vector2f airBar;
    sf::Vector2f depthText;
    sf::Vector2f frameRateText;
    sf::Vector2f creditText;

    static constexpr float barHeight = 14.0f;
    // The hollow of the inventory panel's top slot, as the asset tool paints it.
    static constexpr float swatchWidth = 30.0f;
    static constexpr float swatchHeight = 20.0f;
    static constexpr unsigned depthTextSize = 20;
    static constexpr unsigned smallTextSize = 18;

    // Where a text meant for position goes so that its glyphs, which cover
    // glyphBounds relative to the position, lie wholly inside the logical
    // area: moved back by the whole pixels it would stick out, and no further.
    static sf::Vector2f keepInside(sf::Vector2f position, sf::FloatRect glyphBounds, std::uint32_t areaWidth,
                                   std::uint32_t areaHeight);

    static HudLayout forArea(std::uint32_t worldOffsetX, std::uint32_t worldOffsetY, std::uint32_t windowWidth,
                             std::uint32_t windowHeight, std::uint32_t worldHeight);
};
