/*
 * Loads a recorded run and plays it back through a Game, comparing the game's checksum with the
 * recorded ones to show whether both runs agree. The caller loads the recording, builds a game
 * from its header and hands both to the replay, which takes up a saved start if there is one,
 * begins the run and then plays the passes in order. Checks are made before the first pass and
 * after each one, and the first difference ends the replay. The outcome carries a status, a
 * message and, where they were reached, the pass count and final checksum.
 */
#include "Replay.h"

#include "FileText.h"
#include "SaveFormat.h"
#include "VisibleText.h"
#include "WorldKeeper.h"

#include <cstdint>
#include <new>
#include <span>
#include <sstream>
#include <vector>

namespace {

// The window size handed to Game is fixed here; the recording's header supplies the world's size
// but not this.
constexpr std::int32_t windowWidth = 800;
constexpr std::int32_t windowHeight = 600;

// Lower-case digits without prefix or leading zeros: 255 gives "ff".
std::string hex(std::uint64_t value)
{
    std::ostringstream text;
    text << std::hex << value;
    return text.str();
}

// Compares the checks that fall on the passes run so far; false at the
// first that differs, with the outcome filled in.
class CheckList {
public:
    explicit CheckList(const std::vector<StateCheck>& checks) : checks(checks) {}

    // The position in the list is kept between calls, so the checks must be in ascending order of
    // passes: the loop stops at the first one still ahead.
    bool matchUpTo(const Game& game, ReplayOutcome& outcome)
    {
        for (; next < checks.size() && checks[next].passes <= game.passesRecorded(); ++next) {
            // The game is already past this state, so there is nothing left to compare. At pass
            // 120, with checks at 100, 120 and 150, 100 is skipped uncounted, 120 is compared and
            // 150 waits.
            if (checks[next].passes < game.passesRecorded())
                continue;
            if (checks[next].checksum != game.checksum()) {
                outcome.status = 1;
                outcome.message = "the replay differs from the recording: first at the checksum of pass " +
                                  std::to_string(checks[next].passes) + lastMatch();
                return false;
            }
            lastMatched = checks[next].passes;
            matched += 1;
        }
        return true;
    }

    std::int64_t matchedCount() const { return matched; }

private:
    std::string lastMatch() const
    {
        return lastMatched > 0 ? " (it last matched at pass " + std::to_string(lastMatched) + ")"
                               : " (no checksum before it)";
    }

    // Held by reference: the recording must outlive this object.
    const std::vector<StateCheck>& checks;
    std::size_t next = 0;
    std::int64_t lastMatched = 0;
    std::int64_t matched = 0;
};

// Why a replay stopped before the recording's last pass: only a request
// from outside ends it early, a signal or, in the window, its close button.
std::string endedEarly(const Game& game, std::int64_t passes, std::size_t recorded)
{
    const std::string where = " after pass " + std::to_string(passes) + " of " + std::to_string(recorded);
    // Asked before the renderer, because a run with a window can be ended by a signal too.
    if (game.endRequested != nullptr && game.endRequested())
        return "; ended by a signal" + where;
    if (game.renderer)
        return "; the window was closed" + where;
    return "; stopped" + where;
}

std::string summary(const Game& game, const Recording& recording, const ReplayOutcome& outcome,
                    std::int64_t checksMatched)
{
    const std::string world = recording.header.startState.empty() ? "" : " (a world continued from its save)";
    std::string line = "replayed " + std::to_string(outcome.passes) + " passes of seed " +
                       std::to_string(recording.header.seed) + world + ", final checksum " + hex(outcome.checksum) + ", " +
                       "every checksum matched (" + std::to_string(checksMatched) + ")";
    // Stopping early takes precedence: a missing end record is mentioned only when all recorded
    // passes were played.
    if (outcome.passes < static_cast<std::int64_t>(recording.passes.size()))
        line += endedEarly(game, outcome.passes, recording.passes.size());
    else if (!recording.finished)
        line += "; the recording stops there without its end record (the run was cut short)";
    return line;
}

// A continued run's recording starts from the saved world it carries; the
// reason when that world cannot be taken up.
std::optional<std::string> takeUpStart(Game& game, const RecordingHeader& header)
{
    // An empty result means success, here because there is no saved world to load.
    if (header.startState.empty())
        return std::nullopt;
    // The world size in the header sets the limit passed to the decoder.
    auto decoded = decodeSave(header.startState, Game::largestStateFor(header.worldWidth, header.worldHeight));
    if (const auto* problem = std::get_if<SaveProblem>(&decoded))
        return problem->message;
    const SavedState& saved = std::get<SavedState>(decoded);
    if (saved.gameVersion != header.gameVersion)
        return "it was saved by Cinderwell " + visibleText(saved.gameVersion) + ", not by the version that recorded it";
    return loadSavedState(game, saved);
}

} // namespace

std::variant<Recording, RecordingProblem> loadRecording(const std::filesystem::path& path,
                                                        std::string_view gameVersion)
{
    try {
        const FileText file = readRegularFile(path, largestRecording);
        if (!file.read)
            return RecordingProblem{"cannot be read: " + file.reason};
        // The bytes are read where they were loaded, not copied once more.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.text.data());
        return readRecording(std::span(bytes, file.text.size()), gameVersion);
    } catch (const std::bad_alloc&) {
        // Tens of millions of passes, under a limit on the memory: said, not
        // ended on.
        return RecordingProblem{"holds more passes than there is memory for"};
    }
}

std::unique_ptr<Game> gameForReplay(const RecordingHeader& header, std::int32_t workers, Game::Display display)
{
    auto game = std::make_unique<Game>(windowWidth, windowHeight, "Cinderwell", header.worldWidth,
                                       header.worldHeight, header.passesPerStep, workers, header.seed, display);
    // Set before the game is handed out, so it already holds when the run begins.
    game->replaying = true;
    return game;
}

ReplayOutcome replay(Game& game, const Recording& recording, const ReplayHooks& hooks)
{
    ReplayOutcome outcome;
    CheckList checks(recording.checks);
    // This must come before beginRun, so that the run begins from the saved world.
    if (const auto problem = takeUpStart(game, recording.header)) {
        outcome.status = 2;
        outcome.message = "the saved world the recording starts from cannot be taken up: " + *problem;
        return outcome;
    }
    game.beginRun();
    if (!checks.matchUpTo(game, outcome))
        return outcome;
    for (const PassRecord& pass : recording.passes) {
        // Tested before a pass, so a quit raised during one still lets its hooks and check run.
        if (game.quit)
            break;
        game.playPass(pass);
        if (hooks.afterPass)
            hooks.afterPass(game);
        // The check follows afterPass, so that hook also sees the pass that differs; betweenPasses
        // does not run after it.
        if (!checks.matchUpTo(game, outcome)) {
            outcome.passes = game.passesRecorded();
            return outcome;
        }
        if (hooks.betweenPasses)
            hooks.betweenPasses();
    }
    // Reached after an early quit as well, with the status left as it was. Passes and checksum are
    // filled in first because the summary reads them.
    outcome.passes = game.passesRecorded();
    outcome.checksum = game.checksum();
    outcome.message = summary(game, recording, outcome, checks.matchedCount());
    return outcome;
}
