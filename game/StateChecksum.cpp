/*
 * Folds the grid's size and cells, then the player, then the enemies as given into one running
 * 64-bit sum. Each value is mixed into the result of those before it, so the order of the calls is
 * part of the checksum: moving, adding or dropping one changes the sums of unchanged worlds.
 */
#include "StateChecksum.h"

#include <bit>

namespace {

// Every value is mixed in whole, so that a change in any bit of any value
// spreads over the whole sum.
class StateMix {
public:
    void add(std::uint64_t value)
    {
        sum ^= value + 0x9E3779B97F4A7C15ull + (sum << 6) + (sum >> 2);
        sum *= 0xFF51AFD7ED558CCDull;
        sum ^= sum >> 33;
    }
    void add(std::int32_t value) { add(std::uint64_t{static_cast<std::uint32_t>(value)}); }
    // The bits are mixed, not the number, so 0.0f and -0.0f lead to different sums.
    void add(float value) { add(std::uint64_t{std::bit_cast<std::uint32_t>(value)}); }

    std::uint64_t value() const { return sum; }

private:
    std::uint64_t sum = 0x43494E4445525745ull;
};

std::uint64_t packed(const Color& color)
{
    // Red sits lowest and alpha highest: (255, 0, 0, 200) packs to 0xC80000FF, which fits the
    // upper half of a 64-bit word.
    return std::uint64_t{color.r} | std::uint64_t{color.g} << 8 | std::uint64_t{color.b} << 16 |
           std::uint64_t{color.a} << 24;
}

void addParticle(StateMix& mix, const Particle& p)
{
    mix.add(static_cast<std::uint64_t>(p.material) | packed(p.color) << 32);
    // Narrowing to 16 unsigned bits first keeps a negative velocity inside its own field: velX =
    // -5 puts 0xFFFB in bits 32 to 47 and leaves velY's bits alone.
    mix.add(std::uint64_t{static_cast<std::uint32_t>(p.life)} |
            std::uint64_t{static_cast<std::uint16_t>(p.velX)} << 32 |
            std::uint64_t{static_cast<std::uint16_t>(p.velY)} << 48);
}

void addPlayer(StateMix& mix, const Player& player)
{
    for (std::int32_t value : {player.x, player.y, player.vx, player.vy, player.health, player.air})
        mix.add(value);
    mix.add(player.depthOffset);
    mix.add(std::uint64_t{player.inLiquid});
}

void addEnemy(StateMix& mix, const DrillEnemy& enemy)
{
    mix.add(enemy.x);
    mix.add(enemy.y);
    mix.add(enemy.health);
    for (float value : {enemy.posX, enemy.posY, enemy.speed, enemy.turnRate, enemy.heading})
        mix.add(value);
    mix.add(std::uint64_t{enemy.red});
}

} // namespace

std::uint64_t stateChecksum(const ParticleGrid& grid, const Player& player, std::span<const DrillEnemy> enemies)
{
    StateMix mix;
    mix.add(grid.width);
    mix.add(grid.height);
    for (std::int32_t y = 0; y < grid.height; ++y)
        for (std::int32_t x = 0; x < grid.width; ++x)
            addParticle(mix, *grid.getParticle(x, y));
    addPlayer(mix, player);
    for (const DrillEnemy& enemy : enemies)
        addEnemy(mix, enemy);
    return mix.value();
}
