// Times whole passes of the game loop without the pacing sleep: the world
// step on all workers (particles and raster), the player's and the enemies'
// turns, and the frame drawn, flashlight included, and presented; then, with
// ten enemies boring toward the player, the pass and their updates alone.
//
// Needs a display and the staged assets:
//   frame_bench [asset-folder] [passes] [world-seed]   (defaults: . 300 5489)
// e.g. from the build folder: ../tests/e2e/with_xvfb.sh bench/frame_bench game
// The terrain comes from the seed, so runs with one seed compare fairly.

#include "Game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int32_t warmUpPasses = 30;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<double> timeEach(std::int32_t count, const std::function<void()>& work)
{
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const Clock::time_point start = Clock::now();
        work();
        times.push_back(millisecondsSince(start));
    }
    return times;
}

double percentile(std::vector<double> times, double share)
{
    std::sort(times.begin(), times.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(times.size() - 1));
    return times[index];
}

void report(const char* what, const std::vector<double>& times)
{
    double sum = 0.0;
    for (double t : times)
        sum += t;
    std::printf("%-34s median %7.3f ms   p90 %7.3f ms   mean %7.3f ms   (%zu passes)\n", what,
                percentile(times, 0.5), percentile(times, 0.9), sum / static_cast<double>(times.size()),
                times.size());
}

// The pointer below and right of the player, as when digging down a slope.
InputState digging()
{
    InputState input;
    input.dHeld = true;
    input.leftButtonHeld = true;
    input.mouseX = 500;
    input.mouseY = 300;
    return input;
}

// Ten enemies on a ring 150 cells about the player, heading for it at one
// cell a pass. Put back every 100 passes, before they can reach it, so that
// they keep boring through fresh ground.
class DrillingEnemies {
public:
    explicit DrillingEnemies(Game& game) : game(game) {}

    void beforePass()
    {
        if (passes++ % 100 == 0)
            placeAll();
    }

private:
    void placeAll()
    {
        const double centreX = game.player->x + Player::halfWidth;
        const double centreY = game.player->y + Player::halfHeight;
        for (std::size_t j = 0; j < game.enemies.size(); ++j) {
            const double around = 2.0 * std::numbers::pi * static_cast<double>(j) / 10.0;
            const auto x = static_cast<std::int32_t>(centreX + 150.0 * std::cos(around)) - 8;
            const auto y = static_cast<std::int32_t>(centreY + 150.0 * std::sin(around)) - 8;
            const auto heading = static_cast<float>(around + std::numbers::pi);
            game.enemies[j] = DrillEnemy(x, y, heading, 1.0f, 0.05f, 1 << 30, j == 0);
        }
    }

    Game& game;
    std::int64_t passes = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1)
        std::filesystem::current_path(argv[1]);
    const std::int32_t passes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
    const auto seed = static_cast<std::uint32_t>(argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 5489);

    Game game(800, 600, "Cinderwell", 500, 500, 1, 12, seed);
    std::printf("workers: %d   flashlight: %s   world seed: %u\n", game.threadCount,
                game.renderer->fullShaderReady ? "full shader" : "off (no shader support)", seed);
    game.beginRun();
    const InputState idle{};
    for (std::int32_t i = 0; i < warmUpPasses; ++i)
        game.runPass(idle);

    report("whole pass, idle", timeEach(passes, [&] { game.runPass(idle); }));
    report("whole pass, walking and digging", timeEach(passes, [&] { game.runPass(digging()); }));

    DrillingEnemies enemies(game);
    report("whole pass, ten enemies drilling", timeEach(passes, [&] {
               enemies.beforePass();
               game.runPass(idle);
           }));
    report("  ten enemies' updates alone", timeEach(passes, [&] {
               enemies.beforePass();
               game.moveEnemies();
           }));
    report("  world step alone", timeEach(passes, [&] { game.worldStep->run(); }));
    report("  frame draw alone", timeEach(passes, [&] { game.renderer->drawFrame(); }));
    return 0;
}
