#pragma once

#include <cstdint>

// Where the logical picture goes in full screen: as large as the screen
// allows at its own shape, centred, whole device pixels, with black bars at
// the sides or above and below. 800 × 600 on 1280 × 1024 is 1280 × 960 with
// bars of 32 above and below.
struct Letterbox {
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    static Letterbox fit(std::uint32_t logicalWidth, std::uint32_t logicalHeight, std::uint32_t screenWidth,
                         std::uint32_t screenHeight);

    // A point of the screen in the logical pixels of the picture in the box;
    // a point on a bar lies outside the picture.
    struct Point {
        std::int32_t x = 0;
        std::int32_t y = 0;
        friend bool operator==(const Point&, const Point&) = default;
    };
    Point toLogical(Point screen, std::uint32_t logicalWidth, std::uint32_t logicalHeight) const;

    friend bool operator==(const Letterbox&, const Letterbox&) = default;
};
