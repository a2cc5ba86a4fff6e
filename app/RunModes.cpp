#include "RunModes.h"

#include "Game.h"
#include "GameSound.h"
#include "GameVersion.h"
#include "PassLogic.h"
#include "PlayControls.h"
#include "Replay.h"
#include "ShutdownSignals.h"
#include "StartUp.h"
#include "VisibleText.h"

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <system_error>

namespace {

constexpr std::int32_t defaultWorkers = 12;
constexpr std::int32_t worldSize = 500;

// The recording, or the one line that says why there is none, and status 2.
std::optional<Recording> recordingAt(const std::filesystem::path& path)
{
    auto loaded = loadRecording(path, gameVersion);
    if (auto* problem = std::get_if<RecordingProblem>(&loaded)) {
        std::cerr << "cinderwell: " << visibleText(path.string()) << ": " << problem->message << '\n';
        return std::nullopt;
    }
    return std::move(std::get<Recording>(loaded));
}

// The replay's one line, flushed at once: a signal that ended the replay is
// raised again right after, and must not take the line with it. A line that
// could not be written (stdout on a full disk) makes the run a failure.
int report(const ReplayOutcome& outcome)
{
    std::ostream& out = outcome.status == 0 ? std::cout : std::cerr;
    errno = 0;
    out << "cinderwell: " << outcome.message << '\n' << std::flush;
    if (out)
        return outcome.status;
    const int error = errno;
    std::cerr << "cinderwell: the replay's result could not be written"
              << (error != 0 ? ": " + std::error_code(error, std::generic_category()).message() : std::string())
              << '\n';
    return 1;
}

// What every game run here is handed: what the command line asks of the
// game itself, and the signals' request to end.
void handOver(Game& game, const CommandLineOptions& commandLine)
{
    game.takeArguments({commandLine.showAuthor, commandLine.mute});
    game.endRequested = ShutdownSignals::endRequested;
}

} // namespace

int playRecorded(const RunOptions& options, const CommandLineOptions& commandLine)
{
    // The files are made before the window opens. One that may not or cannot
    // be written is named on one line and left out; the run plays on and
    // still records itself to the last-run file.
    const std::uint32_t seed = options.seed.value_or(static_cast<std::uint32_t>(std::time(nullptr)));
    auto recorder =
        std::make_unique<RecordingWriter>(Game::recordingHeaderFor(gameVersion, seed, worldSize, worldSize, 1));
    if (options.record)
        recorder->addFile(*options.record);
    if (const auto lastRun = lastRunPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")))
        recorder->addFile(*lastRun);
    Game game(800, 600, "Cinderwell", worldSize, worldSize, 1, options.workers.value_or(defaultWorkers), seed);
    handOver(game, commandLine);
    game.recorder = std::move(recorder);
    PlayControls controls(game, loadPlayerSettings(std::cerr), {commandLine.fullscreen, commandLine.window});
    game.run();
    return 0;
}

int replayInWindow(const std::filesystem::path& path, std::optional<std::int32_t> workers,
                   const CommandLineOptions& commandLine)
{
    const auto recording = recordingAt(path);
    if (!recording)
        return 2;
    const auto game = gameForReplay(recording->header, workers.value_or(defaultWorkers), Game::Display::Window);
    handOver(*game, commandLine);
    // It sounds as the run did; the sound only listens to the game.
    game->sound = std::make_unique<GameSound>(GameSound::Settings{game->startMuted, GameSound::defaultMasterVolume});
    sf::Clock passClock;
    ReplayHooks hooks;
    hooks.betweenPasses = [&passClock] {
        sf::sleep(sf::milliseconds(pacingDelay(passClock.getElapsedTime().asMilliseconds())));
        passClock.restart();
    };
    return report(replay(*game, *recording, hooks));
}

int replayHeadless(const std::filesystem::path& path, std::optional<std::int32_t> workers)
{
    const auto recording = recordingAt(path);
    if (!recording)
        return 2;
    const auto game = gameForReplay(recording->header, workers.value_or(defaultWorkers), Game::Display::None);
    game->endRequested = ShutdownSignals::endRequested;
    return report(replay(*game, *recording));
}
