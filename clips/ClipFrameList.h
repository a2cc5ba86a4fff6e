#pragma once

#include "ClipFrames.h"

#include <algorithm>
#include <utility>

// A clip held whole in memory: a handful of frames made by hand, or a
// short stretch drawn in advance. The last frame is shown for `lastFrame`.
class ClipFrameList : public ClipFrames {
public:
    ClipFrameList(int width, int height, std::vector<ClipFrame> frames, ClipTime lastFrame)
        : frameWidth(width), frameHeight(height), frames(std::move(frames)), lastFrame(lastFrame)
    {
    }

    int width() const override { return frameWidth; }
    int height() const override { return frameHeight; }
    std::size_t count() const override { return frames.size(); }
    ClipTime time(std::size_t index) const override { return frames[index].time; }
    ClipTime end() const override { return frames.empty() ? ClipTime{0} : frames.back().time + lastFrame; }

    bool read(std::size_t index, std::span<std::uint8_t> rgba) override
    {
        const std::vector<std::uint8_t>& source = frames[index].rgba;
        if (source.size() != rgba.size())
            return false;
        std::copy(source.begin(), source.end(), rgba.begin());
        return true;
    }

private:
    int frameWidth;
    int frameHeight;
    std::vector<ClipFrame> frames;
    ClipTime lastFrame;
};
