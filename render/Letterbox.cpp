/*
 * Picks the side that limits the scale, derives the other from it and centres the box; toLogical
 * then undoes that offset and scale, given the same logical size.
 */
#include "Letterbox.h"

#include "MouseMapping.h"

#include <algorithm>
#include <cmath>

Letterbox Letterbox::fit(std::uint32_t logicalWidth, std::uint32_t logicalHeight, std::uint32_t screenWidth,
                         std::uint32_t screenHeight)
{
    // There is no shape to keep here, and returning early keeps a zero out of the divisions below.
    if (logicalWidth == 0 || logicalHeight == 0 || screenWidth == 0 || screenHeight == 0)
        return {0, 0, screenWidth, screenHeight};
    // The side that limits the scale fills the screen exactly; the other is
    // rounded to the nearest pixel.
    const bool widthLimits = std::uint64_t{screenWidth} * logicalHeight <= std::uint64_t{screenHeight} * logicalWidth;
    Letterbox box;
    if (widthLimits) {
        box.width = screenWidth;
        // For 800 × 600 on 1000 × 900 the width limits, and 1000 * 600 / 800 gives 750.
        box.height = static_cast<std::uint32_t>(std::lround(static_cast<double>(screenWidth) * logicalHeight /
                                                            static_cast<double>(logicalWidth)));
        box.height = std::min(box.height, screenHeight);
    } else {
        box.height = screenHeight;
        box.width = static_cast<std::uint32_t>(std::lround(static_cast<double>(screenHeight) * logicalWidth /
                                                           static_cast<double>(logicalHeight)));
        box.width = std::min(box.width, screenWidth);
    }
    // An odd remainder puts the extra pixel in the right or bottom bar.
    box.left = (screenWidth - box.width) / 2;
    box.top = (screenHeight - box.height) / 2;
    return box;
}

Letterbox::Point Letterbox::toLogical(Point screen, std::uint32_t logicalWidth, std::uint32_t logicalHeight) const
{
    // On a left or top bar the difference is negative, such as 40 - 100 = -60.
    return {toLogicalPixel(screen.x - static_cast<std::int32_t>(left), logicalWidth, width),
            toLogicalPixel(screen.y - static_cast<std::int32_t>(top), logicalHeight, height)};
}
