/*
 * Computes the HUD's positions from the world area's corner and the window size, and separately
 * shifts a text so that its glyphs fit an area. forArea checks nothing against the window's edges;
 * keepInside corrects one position at a time from measured bounds.
 */
#include "HudLayout.h"

#include <cmath>

namespace {

// One axis: the start that keeps [start + offset, start + offset + length]
// within [0, limit]; a span longer than the area keeps its leading edge in.
float keepSpanInside(float start, float offset, float length, float limit)
{
    // With start 580, offset 3.5, length 20 and limit 600 the overshoot is 3.5, so start drops by
    // 4 to 576 and the span ends at 599.5.
    const float overshoot = start + offset + length - limit;
    if (overshoot > 0.0f)
        start -= std::ceil(overshoot);
    // Measured from the start already moved, so the leading edge wins when the span is too long.
    const float undershoot = -(start + offset);
    if (undershoot > 0.0f)
        start += std::ceil(undershoot);
    return start;
}

} // namespace

HudLayout HudLayout::forArea(std::uint32_t worldOffsetX, std::uint32_t worldOffsetY, std::uint32_t windowWidth,
                             std::uint32_t windowHeight, std::uint32_t worldHeight)
{
    // In floats, an offset below 126 gives a negative x rather than wrapping round.
    const auto left = static_cast<float>(worldOffsetX);
    const auto top = static_cast<float>(worldOffsetY);
    HudLayout layout;
    layout.leftInventory = {left - 120.0f, top + 100.0f};
    layout.rightInventory = {left - 50.0f, top + 100.0f};
    // Relative to leftInventory, so that must be set first.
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

sf::Vector2f HudLayout::keepInside(sf::Vector2f position, sf::FloatRect glyphBounds, std::uint32_t areaWidth,
                                   std::uint32_t areaHeight)
{
    return {keepSpanInside(position.x, glyphBounds.left, glyphBounds.width, static_cast<float>(areaWidth)),
            keepSpanInside(position.y, glyphBounds.top, glyphBounds.height, static_cast<float>(areaHeight))};
}
