/*
 * Builds a small particle grid, empties it and publishes it through Player::grid for this object's
 * lifetime, so a test can lay cells and count beam marks.
 */
#include "TestWorld.h"

#include <algorithm>

TestWorld::TestWorld(std::int32_t width, std::int32_t height)
    : grid(std::make_unique<ParticleGrid>(width, height, 1234u))
{
    // The background generator must be done before the cells are touched.
    grid->waitForTerrain();
    fill(0, 0, width - 1, height - 1, Material::Empty);
    Player::grid = grid.get();
}

// Clears the shared pointer before the grid member is freed. It sets null, not the earlier value,
// so two worlds must not overlap.
TestWorld::~TestWorld() { Player::grid = nullptr; }

void TestWorld::fill(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, Material material,
                     std::int32_t life)
{
    for (std::int32_t y = y0; y <= y1; ++y)
        for (std::int32_t x = x0; x <= x1; ++x)
            set(x, y, material, life);
}

void TestWorld::set(std::int32_t x, std::int32_t y, Material material, std::int32_t life)
{
    grid->setParticle(Particle(material, x, y, 0, 0, life));
}

std::int32_t TestWorld::markCount() const
{
    return static_cast<std::int32_t>(
        std::count_if(grid->colors().begin(), grid->colors().end(), [](const Color& c) { return c.r == 255; }));
}
