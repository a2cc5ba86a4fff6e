#include "RunModes.h"

#include "Game.h"
#include "GameCapture.h"
#include "GameSound.h"
#include "GameVersion.h"
#include "HudMath.h"
#include "PassLogic.h"
#include "PlayControls.h"
#include "Replay.h"
#include "ShutdownSignals.h"
#include "StartUp.h"
#include "SystemReason.h"
#include "VisibleText.h"
#include "WorldKeeper.h"

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>
#include <unistd.h>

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
              << (error != 0 ? ": " + systemReason(error) : std::string())
              << '\n';
    return 1;
}

// The margin's lines at a replay's end, a few words each.
std::vector<std::string> replayEnd(const ReplayOutcome& outcome)
{
    std::vector<std::string> lines{"Replay ended", std::to_string(outcome.passes) + " passes"};
    if (outcome.status == 0)
        lines.insert(lines.end(), {"every checksum", "matched"});
    else
        lines.insert(lines.end(), {"the world went", "another way"});
    lines.insert(lines.end(), {"", "Close the window", "to quit"});
    return lines;
}

// What every game run here is handed: what the command line asks of the
// game itself, and the signals' request to end.
void handOver(Game& game, const CommandLineOptions& commandLine)
{
    game.takeArguments({commandLine.showAuthor, commandLine.mute});
    game.endRequested = ShutdownSignals::endRequested;
}

// The recorder of a run: to --record's file, if one is asked for, and to the
// last-run file. A file that may not or cannot be written is named on one
// line and left out; the run plays on and still records itself to the
// last-run file. A run from a kept world carries that world in its header.
std::unique_ptr<RecordingWriter> recorderFor(const RecordingHeader& header,
                                             const std::optional<std::filesystem::path>& record)
{
    auto recorder = std::make_unique<RecordingWriter>(header);
    if (record)
        recorder->addFile(*record);
    if (const auto lastRun = lastRunPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")))
        recorder->addFile(*lastRun);
    return recorder;
}

std::unique_ptr<Game> windowedGame(std::uint32_t seed, std::int32_t workers)
{
    return std::make_unique<Game>(800, 600, "Cinderwell", worldSize, worldSize, 1, workers, seed);
}

std::unique_ptr<RecordingWriter> recorderFor(std::uint32_t seed, const std::optional<std::filesystem::path>& record)
{
    return recorderFor(Game::recordingHeaderFor(gameVersion, seed, worldSize, worldSize, 1), record);
}

// A continued run's recording starts from the world as it was taken up.
std::unique_ptr<RecordingWriter> continuedRecorderFor(Game& game, const std::optional<std::filesystem::path>& record)
{
    RecordingHeader header = game.recordingHeader(gameVersion);
    header.startState = saveFileOf(game, gameVersion);
    return recorderFor(header, record);
}

// The game of a run: the kept world taken up when there is one it can take
// (continued), a new world from seed otherwise, recorded from the start.
struct RunGame {
    std::unique_ptr<Game> game;
    bool continued = false;
};

RunGame gameOfRun(const RunOptions& options, WorldKeeper& keeper)
{
    std::optional<SavedState> saved;
    if (options.newWorld || options.seed)
        keeper.beginNewWorld();
    else
        saved = keeper.takeUp();
    const std::uint32_t seed = options.seed.value_or(static_cast<std::uint32_t>(std::time(nullptr)));
    const std::int32_t workers = options.workers.value_or(defaultWorkers);
    if (saved) {
        auto game = windowedGame(seed, workers);
        const auto problem = loadSavedState(*game, *saved);
        if (!problem) {
            game->recorder = continuedRecorderFor(*game, options.record);
            return {std::move(game), true};
        }
        keeper.refuse(*problem);
    }
    // The files are made before the window opens.
    auto recorder = recorderFor(seed, options.record);
    auto game = windowedGame(seed, workers);
    game->recorder = std::move(recorder);
    return {std::move(game), false};
}

} // namespace

int playRecorded(const RunOptions& options, const CommandLineOptions& commandLine)
{
    WorldKeeper keeper(worldSavePath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")), gameVersion,
                       Game::largestStateFor(worldSize, worldSize), std::cerr);
    const RunGame run = gameOfRun(options, keeper);
    Game& game = *run.game;
    handOver(game, commandLine);
    PlayControls controls(game, loadPlayerSettings(std::cerr), {commandLine.fullscreen, commandLine.window});
    GameCapture capture(*game.renderer, PicturesFolder::fromEnvironment());
    controls.takePicturesWith(&capture);
    if (run.continued)
        controls.offerNewWorld(depthInFeet(game.player->depthOffset, game.player->y));
    game.run();
    // N, pressed twice on the pause screen: the world as it was left is
    // kept, and a new one takes its place in the same window.
    while (controls.newWorldAsked()) {
        keeper.save(game);
        keeper.beginNewWorld();
        const auto seed = static_cast<std::uint32_t>(std::time(nullptr));
        if (!renewWorld(game, seed))
            return 1;
        game.recorder = recorderFor(seed, std::nullopt);
        controls.worldRenewed();
        game.run();
    }
    // The window goes first, so that the save keeps no one waiting.
    game.renderer->window->close();
    keeper.save(game);
    capture.finish(std::cerr);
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
    game->renderer->overlay.replayLines = {"Replay of", visibleText(path.filename().string())};
    sf::Clock passClock;
    const auto paced = [&passClock] {
        sf::sleep(sf::milliseconds(pacingDelay(passClock.getElapsedTime().asMilliseconds())));
        passClock.restart();
    };
    ReplayHooks hooks;
    hooks.betweenPasses = paced;
    const ReplayOutcome outcome = replay(*game, *recording, hooks);
    const int status = report(outcome);
    // Played to its end, it stays on its last frame with its result until
    // the window is closed.
    if (!game->quit) {
        game->sound->silence();
        game->renderer->overlay.replayLines = replayEnd(outcome);
        while (!game->renderer->quitRequested && !ShutdownSignals::endRequested()) {
            game->renderer->drawFrame();
            paced();
        }
    }
    return status;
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

int exportReplay(const std::filesystem::path& path, ClipExport asked, std::optional<std::int32_t> workers)
{
    const auto recording = recordingAt(path);
    if (!recording)
        return 2;
    asked.workers = workers.value_or(defaultWorkers);
    return exportClip(*recording, asked, std::cout, std::cerr, ::isatty(STDOUT_FILENO) == 1);
}
