/*
 * Scales one pointer coordinate from window to logical size: 400 in a 1600-wide window becomes 200
 * of 800.
 */
#include "MouseMapping.h"

std::int32_t toLogicalPixel(std::int32_t devicePixel, std::uint32_t logicalSize, std::uint32_t currentSize)
{
    if (currentSize == 0)
        return devicePixel;
    const float scale = static_cast<float>(logicalSize) / static_cast<float>(currentSize);
    return static_cast<std::int32_t>(scale * static_cast<float>(devicePixel));
}
