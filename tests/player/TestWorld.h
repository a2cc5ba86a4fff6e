#pragma once

// A small hand-laid world published to the player for one test, and the
// player's body placed in it.
#include "Player.h"

#include <cstdint>
#include <memory>

class TestWorld {
public:
    // Every cell starts Empty; the grid is published through Player::grid.
    TestWorld(std::int32_t width, std::int32_t height);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // Lays material over columns x0..x1 and rows y0..y1, both inclusive.
    void fill(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, Material material,
              std::int32_t life = 100);
    void set(std::int32_t x, std::int32_t y, Material material, std::int32_t life = 100);

    const Particle& at(std::int32_t x, std::int32_t y) const { return *grid->getParticle(x, y); }
    Material materialAt(std::int32_t x, std::int32_t y) const { return at(x, y).material; }

    // Beam marks: raster cells whose red channel is exactly 255.
    bool marked(std::int32_t x, std::int32_t y) const { return grid->getColor(x, y).r == 255; }
    std::int32_t markCount() const;

    std::unique_ptr<ParticleGrid> grid;
};

// The game's starting health and air, for a body placed at (x, y).
inline std::unique_ptr<Player> playerAt(std::int32_t x, std::int32_t y)
{
    return std::make_unique<Player>(x, y, Player::maxHealth, Player::maxAir);
}
