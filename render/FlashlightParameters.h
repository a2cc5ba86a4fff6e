#pragma once

#include <cstdint>
#include <numbers>

// The values handed to the flashlight shaders for one frame. The light comes
// from a point 4 cells inside the body's edge on the pointer's side and 4 rows
// below its top, and points at the world cell under the pointer.
struct FlashlightParameters {
    static constexpr float arcAngle = std::numbers::pi_v<float> / 8.0f;
    static constexpr float darknessLevel = 0.5f;
    static constexpr float flashlife = 10.0f; // the full shader only

    float lightX = 0.0f; // light origin in world cells
    float lightY = 0.0f;
    // Direction from the origin to the pointer, plus one whole turn, so that
    // it lies in (pi, 3pi].
    float lookingAngle = 0.0f;

    // playerX, playerY: the body's top-left cell; mouseX, mouseY: the pointer
    // in logical pixels; worldOffsetX, worldOffsetY: where cell (0, 0) is drawn.
    static FlashlightParameters compute(std::int32_t playerX, std::int32_t playerY, std::int32_t mouseX,
                                        std::int32_t mouseY, std::uint32_t worldOffsetX,
                                        std::uint32_t worldOffsetY);
};
