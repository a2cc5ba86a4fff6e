#pragma once

#include "ClipRecorder.h"
#include "PictureSaver.h"
#include "PicturesFolder.h"

#include <chrono>
#include <iosfwd>
#include <optional>

class Renderer;

// What a played game shows, kept to be shared: F12's screenshot of the
// whole window, and the last seconds of the world area, always kept ready
// for F10's clip. It hooks itself into the renderer's frame for as long as
// it lives. Reading a frame back is all the main loop does; packing,
// encoding and writing happen on the recorder's and the saver's threads.
class GameCapture {
public:
    // How long the line that names a saved file, or says why it is not,
    // stays in the margin.
    static constexpr std::chrono::seconds noticeTime{5};

    GameCapture(Renderer& renderer, PicturesFolder folder,
                const ClipRecorder::Settings& clip = ClipRecorder::Settings{});
    ~GameCapture();
    GameCapture(const GameCapture&) = delete;
    GameCapture& operator=(const GameCapture&) = delete;

    // The next frame drawn is saved as it is shown.
    void takeScreenshot();
    // The last seconds kept, as a GIF.
    void saveClip();
    // Once a pass, before its frame: whether the world runs in it. The
    // clip's clock stands still while it does not, and keeps no frames, so
    // a clip is of play and not of the pause screen.
    void passRuns(bool runs);
    // What became of the pictures handed over: a line in the margin, and on
    // `errors` too when a file could not be saved.
    void tell(std::ostream& errors);
    // Waits for the pictures still being saved and tells what became of
    // them, so that a clip asked for just before the window closed is still
    // written, or said on `errors` not to be.
    void finish(std::ostream& errors);

    const ClipRecorder& recorder() const { return clips; }
    PictureSaver& saver() { return pictures; }

private:
    using Clock = std::chrono::steady_clock;

    void keepWorldArea();
    void saveWhatIsShown();

    Renderer& renderer;
    ClipRecorder clips;
    PictureSaver pictures;
    bool screenshotAsked = false;
    bool running = false;
    ClipTime played{0}; // the clip's clock: time the world ran
    std::optional<Clock::time_point> lastRunning;
};
