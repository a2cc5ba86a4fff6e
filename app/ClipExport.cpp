/*
 * Replays a recording into a game whose window stays hidden and turns the wanted stretch into a
 * GIF file. ExportRun hooks itself into that game: it answers whether the coming pass needs a
 * frame, copies the pixels to a ClipRecorder once the world is drawn, and ends the replay where
 * the clip ends. exportClip then takes a snapshot of the recorder, encodes it into memory and
 * writes the file last, so a failure before that leaves an existing file as it was.
 */
#include "ClipExport.h"

#include "ClipRecorder.h"
#include "FileWriting.h"
#include "Game.h"
#include "GifClip.h"
#include "PictureSaver.h"
#include "Renderer.h"
#include "Replay.h"
#include "VisibleText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A recorded pass stands for this much play: the game's pace.
constexpr ClipTime passLength = std::chrono::milliseconds(16);
// Frames of a long clip are kept packed until they are encoded; this is far
// beyond an hour of them.
constexpr std::size_t exportMemory = std::size_t{4} << 30;
// As F10's clip: ten seconds within 8 MB, longer clips in proportion.
constexpr double secondsPerSizeLimit = 10.0;

std::int64_t passAt(double seconds)
{
    return static_cast<std::int64_t>(std::llround(seconds * 1e6 / static_cast<double>(passLength.count())));
}

double secondsOf(ClipTime time) { return static_cast<double>(time.count()) / 1e6; }

std::string secondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

// Only a GIF, an empty file or a name not taken yet is written over: a
// mistyped --export never costs another file.
std::optional<std::string> mayWriteOver(const std::filesystem::path& target)
{
    std::error_code error;
    // A size that cannot be read comes back as the largest number, not 0, so such a target goes on
    // to the read below and is not taken for an empty file.
    if (!std::filesystem::exists(target, error) || std::filesystem::file_size(target, error) == 0)
        return std::nullopt;
    std::ifstream file(target, std::ios::binary);
    char start[4] = {};
    // A file of one to three bytes fails the read and is refused.
    if (file.read(start, sizeof start) && std::string_view(start, sizeof start) == "GIF8")
        return std::nullopt;
    return std::string("it holds something other than a GIF");
}

// Both refusals come before any byte is written. Returns the problem's text, or nothing once the
// clip is in place.
std::optional<std::string> writeClipFile(const std::filesystem::path& clip, const std::string& bytes)
{
    const auto target = writeTargetFor(clip);
    if (const auto* refused = std::get_if<std::string>(&target))
        return *refused;
    if (auto refused = mayWriteOver(std::get<std::filesystem::path>(target)))
        return refused;
    return writeFileAtomically(clip, bytes);
}

// The frames drawn from the recording, and the line that shows how far it is.
class ExportRun {
public:
    // Members are initialised in the order they are declared: frames needs both pass numbers, and
    // pixels needs the size held by frames, so those members must not change places. The end never
    // lies past the recording's own last pass.
    ExportRun(Game& game, const ClipExport& asked, std::int64_t recordedPasses, std::ostream& out, bool progress)
        : game(game), out(out), progress(progress), firstPass(passAt(asked.from.value_or(0.0))),
          endPass(std::min(recordedPasses, asked.to ? passAt(*asked.to) : recordedPasses)),
          frames(settingsFor(game, firstPass, endPass)),
          pixels(static_cast<std::size_t>(frames.settings().width) *
                 static_cast<std::size_t>(frames.settings().height) * 4)
    {
        game.frameWanted = [this] { return frameDue(); };
        game.renderer->worldDrawn = [this] { keepFrame(); };
    }

    // The callbacks hold this object's address, so they are taken off the game before it goes. The
    // game must outlive the run, which is why exportClip creates it first; for the same reason a
    // run cannot be copied.
    ~ExportRun()
    {
        game.frameWanted = nullptr;
        game.renderer->worldDrawn = nullptr;
    }

    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

    // After each pass: the replay ends where the clip does.
    void afterPass()
    {
        // endPass itself is not part of the clip: once that many passes are recorded, no later one
        // can give a frame.
        if (game.passesRecorded() >= endPass)
            game.quit = true;
        showProgress();
    }

    void endProgress() const
    {
        // Back to the start of the line and erase it, so that the next message begins on an empty
        // one.
        if (progress)
            out << "\r\x1b[K" << std::flush;
    }

    ClipSnapshot snapshot() { return frames.snapshotLater().wait(); }
    const ClipRecorder& recorder() const { return frames; }
    double seconds() const { return secondsOf(timeOf(endPass)); }

private:
    static ClipRecorder::Settings settingsFor(const Game& game, std::int64_t first, std::int64_t end)
    {
        ClipRecorder::Settings settings;
        settings.width = static_cast<int>(game.renderer->worldWidth);
        settings.height = static_cast<int>(game.renderer->worldHeight);
        // A start past the end makes end - first negative, so at least one pass is counted. The
        // 625 passes from 313 to 938 give 10 s, and with the spare second 11 s.
        settings.length = passLength * std::max<std::int64_t>(1, end - first) + std::chrono::seconds(1);
        settings.memoryLimit = exportMemory;
        return settings;
    }

    ClipTime timeOf(std::int64_t pass) const { return passLength * (pass - firstPass); }

    // The pass about to draw is the one the recording counts next.
    bool frameDue() const
    {
        const std::int64_t pass = game.passesRecorded();
        // The range is tested first, so the recorder is not asked about the negative times before
        // the clip's start.
        return pass >= firstPass && pass < endPass && frames.due(timeOf(pass));
    }

    void keepFrame()
    {
        game.renderer->readWorldArea(pixels);
        frames.offerWhenFree(timeOf(game.passesRecorded()), pixels);
    }

    void showProgress()
    {
        constexpr std::int64_t everyPasses = 30;
        if (!progress || game.passesRecorded() % everyPasses != 0)
            return;
        // Before the clip's start the difference is negative and shows as 0.0 s. At pass 330 of a
        // clip from 313 to 938 it is 17 passes, 0.272 s, shown as 0.3 s of 10.0 s.
        const double done = std::clamp(static_cast<double>(game.passesRecorded() - firstPass), 0.0,
                                       static_cast<double>(endPass - firstPass));
        out << "\r\x1b[Kdrawing the clip: " << secondsText(secondsOf(passLength * static_cast<std::int64_t>(done)))
            << " of " << secondsText(seconds())
            << (game.passesRecorded() < firstPass ? " (playing up to its start)" : "") << std::flush;
    }

    Game& game;
    std::ostream& out;
    bool progress;
    std::int64_t firstPass;
    std::int64_t endPass;
    ClipRecorder frames;
    std::vector<std::uint8_t> pixels;
};

std::size_t sizeLimitFor(double seconds)
{
    // 25 s is 2.5 tens and gets three times the limit; a clip shorter than ten seconds still gets
    // one whole limit.
    const double tens = std::max(1.0, std::ceil(seconds / secondsPerSizeLimit));
    return PictureSaver::clipSizeLimit * static_cast<std::size_t>(tens);
}

} // namespace

int exportClip(const Recording& recording, const ClipExport& asked, std::ostream& out, std::ostream& errors,
               bool progress)
{
    const std::string clipName = visibleText(asked.clip.string());
    const auto game = gameForReplay(recording.header, asked.workers, Game::Display::Window);
    game->renderer->window->setVisible(false);
    ExportRun run(*game, asked, static_cast<std::int64_t>(recording.passes.size()), out, progress);
    ReplayHooks hooks;
    hooks.afterPass = [&run](Game&) { run.afterPass(); };
    const ReplayOutcome outcome = replay(*game, recording, hooks);
    run.endProgress();
    // A recording that differs from the game (1) or whose world cannot be
    // taken up (2) ends as its replay would.
    if (outcome.status != 0) {
        errors << "cinderwell: " << outcome.message << '\n';
        return outcome.status;
    }
    ClipSnapshot clip = run.snapshot();
    // Happens when the start lies at or past the end of the clip or of the recording. It has to be
    // ruled out before time(0) below asks for the first frame.
    if (clip.count() == 0) {
        errors << "cinderwell: cannot export to " << clipName << ": the recording holds no play from "
               << secondsText(asked.from.value_or(0.0)) << " on\n";
        return 1;
    }
    std::string bytes;
    // The first function adds a part to bytes, the second empties them, so bytes holds only what
    // was written since the last clearing.
    const GifTarget target{[&bytes](std::span<const std::uint8_t> part) {
                               bytes.append(reinterpret_cast<const char*>(part.data()), part.size());
                               return true;
                           },
                           [&bytes] {
                               bytes.clear();
                               return true;
                           }};
    const double seconds = secondsOf(clip.end() - clip.time(0));
    const GifFit fit = writeGifClipWithin(clip, target, sizeLimitFor(seconds));
    std::optional<std::string> problem = fit.error.empty() ? writeClipFile(asked.clip, bytes) : fit.error;
    if (problem) {
        errors << "cinderwell: cannot export to " << clipName << ": " << *problem << '\n';
        return 1;
    }
    out << "cinderwell: exported " << clipName << ": " << clip.count() << " frames, " << secondsText(seconds) << '\n'
        << std::flush;
    return 0;
}
