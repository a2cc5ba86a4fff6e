// Times the digging beam, the heaviest call of a pass: seven rays fired from
// the middle of a 500 x 500 world through solid dirt and through open space.
// The dirt is laid again before every call so that each call meets the same
// ground; only the call itself is timed.
//
//   build/bench/dig_bench [calls]   (default 2000)

#include "Player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int32_t worldSize = 500;
constexpr std::int32_t bodyX = 242;
constexpr std::int32_t bodyY = 150;
constexpr float aim = 0.7f; // down and to the right, as when digging a slope
// Every cell a ray can reach: 8 + 100 cells from the body centre, and a little.
constexpr std::int32_t reach = 112;

void lay(ParticleGrid& grid, Material material)
{
    for (std::int32_t row = bodyY + 16 - reach; row <= bodyY + 16 + reach; ++row)
        for (std::int32_t col = bodyX + 8 - reach; col <= bodyX + 8 + reach; ++col)
            grid.setParticle(Particle(material, col, row, 0, 0, 100));
}

std::vector<double> timeCalls(std::int32_t calls, const std::function<void()>& prepare, Player& player)
{
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(calls));
    for (std::int32_t i = 0; i < calls; ++i) {
        prepare();
        const Clock::time_point start = Clock::now();
        player.dig(aim);
        times.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    }
    return times;
}

void report(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double p90 = times[times.size() * 9 / 10];
    std::printf("dig, seven rays, %-12s median %9.0f ns   p90 %9.0f ns   (%zu calls)\n", what, median, p90,
                times.size());
}

} // namespace

int main(int argc, char* argv[])
{
    const std::int32_t calls = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;

    auto grid = std::make_unique<ParticleGrid>(worldSize, worldSize, 5489u);
    grid->waitForTerrain();
    Player::grid = grid.get();
    Player player(bodyX, bodyY, Player::maxHealth, Player::maxAir);

    // The raster is not refreshed between calls: marks saturate, as they do
    // when the beam fires on a pass without a world step.
    lay(*grid, Material::Empty);
    report("open space", timeCalls(calls, [] {}, player));
    report("solid dirt", timeCalls(calls, [&grid] { lay(*grid, Material::Dirt); }, player));

    Player::grid = nullptr;
    return 0;
}
