#include "GameCapture.h"

#include "PictureName.h"
#include "Renderer.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <ostream>
#include <thread>
#include <utility>

namespace {

// A pass that took longer than this (the window dragged, the machine
// stalled) counts as this long, so a clip never holds one frame for long.
constexpr ClipTime longestPass = std::chrono::milliseconds(100);

ClipRecorder::Settings forWorldArea(ClipRecorder::Settings settings, const Renderer& renderer)
{
    settings.width = static_cast<int>(renderer.worldWidth);
    settings.height = static_cast<int>(renderer.worldHeight);
    return settings;
}

} // namespace

GameCapture::GameCapture(Renderer& renderer, PicturesFolder folder, const ClipRecorder::Settings& clip)
    : renderer(renderer), clips(forWorldArea(clip, renderer)), pictures(std::move(folder))
{
    renderer.worldDrawn = [this] { keepWorldArea(); };
    renderer.frameDrawn = [this] { saveWhatIsShown(); };
}

GameCapture::~GameCapture()
{
    renderer.worldDrawn = nullptr;
    renderer.frameDrawn = nullptr;
}

void GameCapture::takeScreenshot() { screenshotAsked = true; }

void GameCapture::saveClip() { pictures.saveClip(localTimeNow(), clips.snapshotLater()); }

void GameCapture::passRuns(bool runs)
{
    const Clock::time_point now = Clock::now();
    if (runs && running && lastRunning)
        played += std::min(longestPass, std::chrono::duration_cast<ClipTime>(now - *lastRunning));
    running = runs;
    lastRunning = now;
}

void GameCapture::finish(std::ostream& errors)
{
    while (pictures.unfinished() > 0) {
        tell(errors);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void GameCapture::tell(std::ostream& errors)
{
    while (const auto report = pictures.poll()) {
        if (!report->saved)
            errors << "cinderwell: " << report->line << '\n';
        renderer.overlay.notice.show({report->line}, noticeTime);
    }
}

// Read straight into the recorder's free buffer; nothing at all when the
// recorder has no frame due.
void GameCapture::keepWorldArea()
{
    if (!running || !clips.due(played))
        return;
    clips.offerWith(played, [this](std::span<std::uint8_t> rgba) { renderer.readWorldArea(rgba); });
}

void GameCapture::saveWhatIsShown()
{
    if (!screenshotAsked)
        return;
    screenshotAsked = false;
    // Turned over and encoded on the saver's thread.
    pictures.saveScreenshot(localTimeNow(), [picture = renderer.readWindowBottomUp()](
                                                const std::filesystem::path& temporary, int) mutable {
        picture.flipVertically();
        return picture.saveToFile(temporary.string()) ? std::string() : std::string("the PNG could not be written");
    });
}
