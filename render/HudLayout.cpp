#include "HudLayout.h"

HudLayout HudLayout::forArea(std::uint32_t worldOffsetX, std::uint32_t worldOffsetY, std::uint32_t windowWidth,
                             std::uint32_t windowHeight, std::uint32_t worldHeight)
{
    const auto left = static_cast<float>(worldOffsetX);
    const auto top = static_cast<float>(worldOffsetY);
    HudLayout layout;
    layout.leftInventory = {left - 120.0f, top + 100.0f};
    layout.rightInventory = {left - 50.0f, top + 100.0f};
    layout.selectedSwatch = layout.leftInventory + sf::Vector2f(9.0f, 10.0f);
    layout.healthIcon = {left - 126.0f, top + 25.0f};
    layout.healthBar = {left - 110.0f, top + 26.0f};
    layout.airIcon = {left - 126.0f, top + 40.0f};
    layout.airBar = {left - 110.0f, top + 41.0f};
    layout.depthText = {left, top + static_cast<float>(worldHeight)};
    layout.frameRateText = {0.0f, 0.0f};
    layout.creditText = {static_cast<float>(windowWidth) - 200.0f, static_cast<float>(windowHeight) - 20.0f};
    return layout;
}
