#pragma once

#include <cstdint>

// Where the world area starts along one axis: centred in the logical area,
// the odd half pixel dropped. The arithmetic is unsigned, so a window smaller
// than the world would wrap; the game never makes one.
inline std::uint32_t centredOffset(std::uint32_t windowSize, std::uint32_t worldSize)
{
    return static_cast<std::uint32_t>((windowSize - worldSize) * 0.5);
}
