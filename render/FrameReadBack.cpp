// Reading the drawn frame back from the window, for screenshots and clips.

#include "Renderer.h"

#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t bytesPerPixel = 4;

// One device pixel: whichever the window maps `at` (of `logical` pixels
// shown over `device` ones) to.
std::uint32_t sampled(std::uint32_t at, std::uint32_t logical, std::uint32_t device)
{
    return std::min(device - 1, static_cast<std::uint32_t>(
                                    (static_cast<std::uint64_t>(at) * device + device / 2) / logical));
}

} // namespace

// The frame is still in the back buffer: glReadPixels reads it bottom row
// first, and the rows are turned over as they are copied out.
void Renderer::readWorldArea(std::span<std::uint8_t> rgba)
{
    const sf::Vector2i topLeft = window->mapCoordsToPixel(
        {static_cast<float>(worldOffsetX), static_cast<float>(worldOffsetY)});
    const sf::Vector2i bottomRight = window->mapCoordsToPixel(
        {static_cast<float>(worldOffsetX + worldWidth), static_cast<float>(worldOffsetY + worldHeight)});
    const auto windowHeight = static_cast<int>(window->getSize().y);
    const int width = std::max(1, bottomRight.x - topLeft.x);
    const int height = std::max(1, bottomRight.y - topLeft.y);
    readBack.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerPixel);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(topLeft.x, windowHeight - bottomRight.y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readBack.data());
    const auto deviceWidth = static_cast<std::uint32_t>(width);
    const auto deviceHeight = static_cast<std::uint32_t>(height);
    const std::size_t rowBytes = std::size_t{worldWidth} * bytesPerPixel;
    for (std::uint32_t row = 0; row < worldHeight && (row + 1) * rowBytes <= rgba.size(); ++row) {
        const std::uint32_t fromTop = sampled(row, worldHeight, deviceHeight);
        const std::uint8_t* source =
            readBack.data() + std::size_t{deviceHeight - 1 - fromTop} * deviceWidth * bytesPerPixel;
        std::uint8_t* target = rgba.data() + std::size_t{row} * rowBytes;
        if (deviceWidth == worldWidth) {
            std::memcpy(target, source, rowBytes);
            continue;
        }
        for (std::uint32_t column = 0; column < worldWidth; ++column)
            std::memcpy(target + std::size_t{column} * bytesPerPixel,
                        source + std::size_t{sampled(column, worldWidth, deviceWidth)} * bytesPerPixel,
                        bytesPerPixel);
    }
}

// As glReadPixels gives it, bottom row first: turning it over is left to
// whoever has the time (flipVertically), off the main loop.
sf::Image Renderer::readWindowBottomUp() const
{
    const sf::Vector2u size = window->getSize();
    std::vector<std::uint8_t> pixels(std::size_t{size.x} * size.y * bytesPerPixel);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y), GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    sf::Image picture;
    picture.create(size.x, size.y, pixels.data());
    return picture;
}
