#pragma once

#include "ClipFrame.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The frames of a clip in the order they were shown, read one at a time:
// they may be kept compressed, or be drawn again on request, so that a
// long clip never has to sit in memory whole. The encoder reads each frame
// twice (once for the colours, once to write it).
class ClipFrames {
public:
    virtual ~ClipFrames() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual std::size_t count() const = 0;
    virtual ClipTime time(std::size_t index) const = 0;
    // When the last frame stops being shown: the clip's end.
    virtual ClipTime end() const = 0;
    // Fills rgba (width × height × 4 bytes) with frame `index`. False when
    // the frame cannot be had; the clip is then not written.
    virtual bool read(std::size_t index, std::span<std::uint8_t> rgba) = 0;
};

// How long each frame is shown, in hundredths of a second as a GIF counts
// them. Each frame's start is rounded on its own, so the delays add up to
// the clip's length however the frames fell (15 frames a second give
// 7, 6, 7, 7, 6, 7, ...). No delay is below 2: players show shorter ones
// slowly.
std::vector<int> centisecondDelays(const ClipFrames& frames);
