#pragma once

#include "ClipFrames.h"
#include "ClipPalette.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

struct GifFileType;

// Writes an animated GIF one frame at a time through giflib: one colour
// table for the whole clip, played in a loop. Each frame after the first
// carries only the rectangle that changed, and within it the pixels that
// did not change are see-through, so a mostly still world costs little.
// Errors come back as one line; nothing is thrown.
class GifClip {
public:
    // Takes the bytes of the file as they are made; false when they could
    // not be written (the reason is the sink's to tell, see `error`).
    using Sink = std::function<bool(std::span<const std::uint8_t>)>;

    // tolerance: how far (largest difference of one channel) a pixel's new
    // palette colour may be from the one shown before it counts as changed.
    // 0 keeps every pixel exact; a few levels let shaded texture that only
    // shifts stay in place instead of being written again.
    GifClip(int width, int height, ClipPalette palette, Sink sink, int tolerance = 0);
    ~GifClip();
    GifClip(const GifClip&) = delete;
    GifClip& operator=(const GifClip&) = delete;

    // One frame of width × height RGBA pixels, shown for `delay` hundredths
    // of a second. False once anything has failed.
    bool add(std::span<const std::uint8_t> rgba, int delay);
    // Ends the file. False when it, or anything before, failed.
    bool finish();

    // Why it failed, in a few words; empty while all is well.
    const std::string& error() const { return failure; }

    // The transparent index: one past the palette's colours.
    int unchangedIndex() const { return static_cast<int>(palette.colors().size()); }

private:
    struct Rectangle {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };

    static int output(GifFileType* file, const std::uint8_t* bytes, int length);
    bool flush();
    bool start();
    bool putFrame(const Rectangle& area, int delay, bool transparent);
    Rectangle changedArea();
    bool fail(int giflibError);

    int width;
    int height;
    ClipPalette palette;
    Sink sink;
    GifFileType* gif = nullptr;
    std::vector<std::uint8_t> unsent; // giflib writes a few bytes at a time
    bool sinkFailed = false;
    std::vector<std::uint8_t> shown;   // palette indices as a player now shows them
    std::vector<std::uint8_t> current; // the frame being added, as indices
    std::vector<std::uint8_t> line;
    // close[a * 256 + b]: colours a and b are within the tolerance.
    std::vector<std::uint8_t> close;
    int frames = 0;
    bool finished = false;
    std::string failure;
};

// The whole clip as a GIF: reads every frame once for its colours, then
// again to write it. Empty on success, else the reason in a few words. A
// clip of at most 255 colours keeps them exactly, whatever the tolerance.
std::string writeGifClip(ClipFrames& frames, const GifClip::Sink& sink, int tolerance = 0);

// Where a clip goes when it may have to be written more than once:
// `restart` throws away what was written so far (false when it cannot).
struct GifTarget {
    GifClip::Sink write;
    std::function<bool()> restart;
};

// How a clip was written within a size.
struct GifFit {
    std::string error; // empty when written
    int tolerance = 0;
    std::size_t bytes = 0;
};

// The tolerances tried, in turn, for a clip to fit its size.
inline constexpr int gifTolerances[] = {0, 4, 8, 12, 16, 24, 32};

// The clip at the first of `tolerances` (rising) whose GIF fits in
// `sizeLimit` bytes, so that a clip keeps its colours exactly when it can
// and gives up only as much as it must: a scrolling world's noisy dirt
// costs whole frames at 0. An attempt stops as soon as it passes the limit;
// the last tolerance is kept whatever its size.
GifFit writeGifClipWithin(ClipFrames& frames, const GifTarget& target, std::size_t sizeLimit,
                          std::span<const int> tolerances = gifTolerances);
