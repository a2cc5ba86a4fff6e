// Times whole passes of the game loop without the pacing sleep: the world
// step on all workers (particles and raster), the player's and the enemies'
// turns, and the frame drawn, flashlight included, and presented; then, with
// ten enemies boring toward the player, the pass and their updates alone;
// and that scene with fire burning beside the player, with the sound off and
// on in turns, so that both medians come from the same run; and digging
// with the last ten seconds kept for a clip (F10), the world area read back
// every fourth pass, on and off in turns in one run paced as the game paces
// it (the clip's frames follow the clock), with the clip's memory and the
// size of a clip of ten seconds of digging.
//
// The sound plays into OpenAL Soft's wave output, written to /dev/null,
// unless ALSOFT_CONF names another configuration.
//
// Needs a display and the staged assets:
//   frame_bench [asset-folder] [passes] [world-seed]   (defaults: . 300 5489)
// e.g. from the build folder: ../tests/e2e/with_xvfb.sh bench/frame_bench app
// The terrain comes from the seed, so runs with one seed compare fairly.

#include "Game.h"
#include "GameCapture.h"
#include "PassLogic.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <numeric>
#include <string>
#include <thread>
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

double mean(const std::vector<double>& times)
{
    return std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
}

void report(const char* what, const std::vector<double>& times)
{
    std::printf("%-34s median %7.3f ms   p90 %7.3f ms   mean %7.3f ms   (%zu passes)\n", what,
                percentile(times, 0.5), percentile(times, 0.9), mean(times), times.size());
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

// A 24 x 8 patch of fire beside the player, set alight again every 100
// passes, as the enemies are put back.
void lightFireBesideThePlayer(Game& game, std::int64_t pass)
{
    if (pass % 100 != 0)
        return;
    for (std::int32_t x = game.player->x - 34; x < game.player->x - 10; ++x)
        for (std::int32_t y = game.player->y + 16; y < game.player->y + 24; ++y)
            if (game.grid->contains(x, y))
                game.grid->setParticle(Particle(Material::Fire, x, y, 0, 0, 150));
}

// The mixer's output goes to a file nobody reads, at the pace of a speaker.
void soundIntoNowhere()
{
    if (std::getenv("ALSOFT_CONF") != nullptr)
        return;
    const std::filesystem::path conf = std::filesystem::temp_directory_path() / "cinderwell-bench-alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = /dev/null\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
}

// The drilling scene with fire, sound off and on in turns of 10 passes.
void timeSound(Game& game, std::int32_t passes)
{
    soundIntoNowhere();
    auto sound = std::make_unique<GameSound>(GameSound::Settings{});
    if (!sound->on()) {
        std::printf("audio: off (see the line above); no audio rows\n");
        return;
    }
    std::printf("audio: %zu bytes of samples\n", sound->sampleBytes());
    DrillingEnemies enemies(game);
    const InputState idle{};
    std::int64_t pass = 0;
    auto scenePass = [&] {
        enemies.beforePass();
        lightFireBesideThePlayer(game, pass++);
        game.runPass(idle);
    };
    std::vector<double> off;
    std::vector<double> on;
    constexpr std::int32_t turn = 10;
    for (std::int32_t done = 0; done < passes; done += turn) {
        sound->silence();
        game.sound.reset();
        const std::vector<double> quiet = timeEach(turn, scenePass);
        off.insert(off.end(), quiet.begin(), quiet.end());
        game.sound = std::move(sound);
        const std::vector<double> heard = timeEach(turn, scenePass);
        on.insert(on.end(), heard.begin(), heard.end());
        sound = std::move(game.sound);
    }
    report("whole pass, drilling + fire, audio off", off);
    report("whole pass, drilling + fire, audio on", on);
    std::printf("  audio's cost per pass: median on - off = %.3f ms\n", percentile(on, 0.5) - percentile(off, 0.5));
    // The sound's own work on the main thread in the same scene: the pass
    // runs without it, its two steps are called around the pass and timed.
    std::vector<double> before, after;
    for (std::int32_t i = 0; i < passes; ++i) {
        before.push_back(timeEach(1, [&] { sound->beforePass(game); }).front());
        enemies.beforePass();
        lightFireBesideThePlayer(game, pass++);
        game.runPass(idle);
        after.push_back(timeEach(1, [&] { sound->afterPass(game, idle); }).front());
    }
    report("  audio before a pass (M key, start)", before);
    report("  audio after a pass (scene, bank)", after);
    sound->silence();
}

// Sleeps out the rest of a pass's 16 ms, untimed, as the game's loop does.
void paced(Clock::time_point passStart)
{
    const auto used = static_cast<std::int32_t>(millisecondsSince(passStart));
    std::this_thread::sleep_for(std::chrono::milliseconds(pacingDelay(used)));
}

// Digging down and sideways, the pointer sweeping below the player.
InputState sweepingDig(std::int64_t pass)
{
    InputState input = digging();
    input.dHeld = pass % 240 < 120;
    input.aHeld = !input.dHeld;
    input.mouseX = 400 + static_cast<std::int32_t>(150.0 * std::sin(static_cast<double>(pass) / 40.0));
    input.mouseY = 420;
    return input;
}

void timeClip(Game& game, std::int32_t passes)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "cinderwell-bench-pictures";
    std::filesystem::remove_all(folder);
    GameCapture capture(*game.renderer, PicturesFolder{folder, {}});
    std::int64_t pass = 0;
    auto clipPass = [&] {
        capture.passRuns(true);
        game.runPass(sweepingDig(pass++));
    };
    // Ten seconds and a half of digging, then the clip of them.
    const std::int32_t tenSeconds = 660;
    for (std::int32_t i = 0; i < tenSeconds; ++i) {
        const Clock::time_point start = Clock::now();
        clipPass();
        paced(start);
    }
    const Clock::time_point asked = Clock::now();
    capture.saveClip();
    std::optional<PictureSaver::Report> saved;
    while (!(saved = capture.saver().poll()))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const ClipRecorder::Stats held = capture.recorder().stats();
    std::printf("clip of ten seconds of digging: %s, %zu frames held, %.1f MB packed, %.1f MB of memory, "
                "saved in %.2f s\n",
                saved->line.c_str(), held.frames, static_cast<double>(held.packedBytes) / 1e6,
                static_cast<double>(held.memoryBytes) / 1e6, millisecondsSince(asked) / 1000.0);
    if (saved->saved)
        std::printf("  its size: %.2f MB\n", static_cast<double>(std::filesystem::file_size(saved->path)) / 1e6);
    // On and off in turns of 20 passes: the read-back is the hook's.
    const std::function<void()> keeping = game.renderer->worldDrawn;
    std::vector<double> on;
    std::vector<double> off;
    constexpr std::int32_t turn = 20;
    for (std::int32_t done = 0; done < passes; done += turn)
        for (bool keep : {true, false}) {
            game.renderer->worldDrawn = keep ? keeping : nullptr;
            for (std::int32_t i = 0; i < turn; ++i) {
                const Clock::time_point start = Clock::now();
                clipPass();
                (keep ? on : off).push_back(millisecondsSince(start));
                paced(start);
            }
        }
    game.renderer->worldDrawn = keeping;
    // Passes in which F12 or F10 is pressed, among plain ones; each pass's
    // saving waits for the saver to be done with the last.
    std::vector<double> screenshot;
    std::vector<double> clip;
    for (std::int32_t i = 0; i < 10; ++i)
        for (auto* pressed : {&screenshot, &clip}) {
            capture.finish(std::cerr);
            const Clock::time_point start = Clock::now();
            if (pressed == &screenshot)
                capture.takeScreenshot();
            else
                capture.saveClip();
            clipPass();
            pressed->push_back(millisecondsSince(start));
            paced(start);
        }
    report("whole pass, digging, clip off", off);
    report("whole pass, digging, clip on", on);
    std::printf("  the clip's cost per pass: mean on - off = %.3f ms, median on - off = %.3f ms; %llu frames "
                "skipped\n",
                mean(on) - mean(off), percentile(on, 0.5) - percentile(off, 0.5),
                static_cast<unsigned long long>(capture.recorder().stats().skipped));
    report("  a pass with F12 pressed", screenshot);
    report("  a pass with F10 pressed", clip);
    std::filesystem::remove_all(folder);
}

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
    timeClip(game, passes);
    timeSound(game, passes);
    return 0;
}
