// What a recording costs and how fast one plays back without a window.
//
//   replay_bench [seconds] [seed] [workers]   (defaults: 60 5489 12)
//
// A restless player for `seconds` of real-time play (60 passes a second):
// the pointer moving on every pass, keys and buttons changing several times
// a second, a spawn when the spawn clock would run out. The play is recorded
// from a game without a window, then replayed the way --replay FILE
// --headless does; printed are the recording's bytes per minute of play and
// the replay's passes per second against real-time play.

#include "Game.h"
#include "Mt19937.h"
#include "Recording.h"
#include "RecordingWriter.h"
#include "Replay.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <variant>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double realTimePassesPerSecond = 60.0; // one pass every 16 ms, drawing included
// The version the recording is made and read by; the game is handed its own.
constexpr const char* version = "0.0.0-replay-bench";

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The world area is at (150, 50); the player starts over its middle.
class RestlessPlayer {
public:
    explicit RestlessPlayer(std::uint32_t seed) : rng(seed) {}

    PassRecord next(std::int64_t pass, std::int32_t spawnInterval)
    {
        if (pass % 20 == 0) { // a third of a second: new keys and buttons
            held.input.aHeld = rng() % 4 == 0;
            held.input.dHeld = !held.input.aHeld && rng() % 3 == 0;
            held.input.wHeld = rng() % 5 == 0;
            held.input.sHeld = rng() % 8 == 0;
            held.input.leftButtonHeld = rng() % 2 == 0;
            held.input.rightButtonHeld = rng() % 3 == 0;
            held.input.digitHeld = {};
            if (rng() % 4 == 0)
                held.input.digitHeld[rng() % 9] = true;
        }
        x = std::clamp(x + static_cast<std::int32_t>(rng() % 13) - 6, 150, 650);
        y = std::clamp(y + static_cast<std::int32_t>(rng() % 13) - 6, 50, 550);
        PassRecord pass_ = held;
        pass_.input.mouseX = x;
        pass_.input.mouseY = y;
        const std::int64_t passesPerSpawn = spawnInterval * 60 / 1000;
        pass_.spawnDue = pass > 0 && pass % passesPerSpawn == 0;
        return pass_;
    }

private:
    Mt19937 rng;
    PassRecord held;
    std::int32_t x = 400;
    std::int32_t y = 200;
};

} // namespace

int main(int argc, char* argv[])
{
    const std::int32_t seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 5489);
    const std::int32_t workers = argc > 3 ? std::atoi(argv[3]) : 12;
    const std::int64_t passes = static_cast<std::int64_t>(seconds) * 60;
    const auto path = std::filesystem::temp_directory_path() / ("replay-bench-" + std::to_string(::getpid()) + ".cwrec");

    {
        Game game(800, 600, "Cinderwell", 500, 500, 1, workers, seed, Game::Display::None);
        game.recorder = std::make_unique<RecordingWriter>(game.recordingHeader(version));
        game.recorder->addFile(path);
        RestlessPlayer player(seed);
        game.beginRun();
        for (std::int64_t pass = 0; pass < passes; ++pass)
            game.playAndRecord(player.next(pass, game.spawnInterval));
        game.finishRecording();
    }
    const auto bytes = std::filesystem::file_size(path);
    std::printf("recording: %lld passes (%d s of play) in %llu bytes: %.1f KB per minute, %.2f bytes per pass\n",
                static_cast<long long>(passes), seconds, static_cast<unsigned long long>(bytes),
                static_cast<double>(bytes) / 1000.0 * 60.0 / seconds, static_cast<double>(bytes) / static_cast<double>(passes));

    const Clock::time_point loadStart = Clock::now();
    auto loaded = loadRecording(path, version);
    std::filesystem::remove(path);
    if (auto* problem = std::get_if<RecordingProblem>(&loaded)) {
        std::printf("the recording cannot be read: %s\n", problem->message.c_str());
        return 1;
    }
    const Recording& recording = std::get<Recording>(loaded);
    const auto game = gameForReplay(recording.header, workers, Game::Display::None);
    const double startSeconds = secondsSince(loadStart);
    const Clock::time_point replayStart = Clock::now();
    const ReplayOutcome outcome = replay(*game, recording);
    const double replaySeconds = secondsSince(replayStart);
    const double rate = static_cast<double>(outcome.passes) / replaySeconds;
    std::printf("headless replay with %d workers: %s\n", workers, outcome.message.c_str());
    std::printf("  start-up %.2f s; %lld passes in %.2f s: %.0f passes per second, %.1f times real-time play (%.0f)\n",
                startSeconds, static_cast<long long>(outcome.passes), replaySeconds, rate,
                rate / realTimePassesPerSecond, realTimePassesPerSecond);
    std::printf("  with start-up: %.1f times real time\n",
                static_cast<double>(outcome.passes) / (replaySeconds + startSeconds) / realTimePassesPerSecond);
    return outcome.status;
}
