#pragma once

#include <cstdint>

// Turns one axis of a pointer position in device pixels into logical pixels:
// the logical area is stretched over the whole window, so the scale is
// logicalSize / currentSize. Truncated toward zero and not clamped.
//
// A window shrunk to nothing reports a size of 0; there is no scale then, and
// the position is returned unscaled rather than divided by zero. No pointer
// can be inside such a window anyway, so any finite answer will do.
std::int32_t toLogicalPixel(std::int32_t devicePixel, std::uint32_t logicalSize, std::uint32_t currentSize);
