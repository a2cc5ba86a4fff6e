#pragma once

#include "ClipFrames.h"

#include <cstdint>
#include <memory>
#include <vector>

// The frames a ClipRecorder held at one moment. They are shared with the
// recorder, not copied: taking a snapshot costs nothing, and the recorder
// goes on as before. Reading a frame unpacks it; reading them in order, as
// the encoder does, unpacks each once.
class ClipSnapshot : public ClipFrames {
public:
    // One frame as the recorder keeps it: its RGBA bytes packed by zstd,
    // alone (a key frame) or against the frame before it, which most of a
    // frame repeats. Every frame that is not a key frame follows the one
    // before it in the list.
    struct Frame {
        ClipTime time{0};
        std::uint64_t sequence = 0; // the order frames were offered in
        bool key = false;
        std::vector<std::uint8_t> packed;
    };

    ClipSnapshot();
    // frames start with a key frame; the clip shows them from `firstShown`.
    ClipSnapshot(int width, int height, ClipTime frameLength, std::vector<std::shared_ptr<const Frame>> frames,
                 std::size_t firstShown);
    ~ClipSnapshot() override;
    ClipSnapshot(ClipSnapshot&&) noexcept;
    ClipSnapshot& operator=(ClipSnapshot&&) noexcept;

    int width() const override { return frameWidth; }
    int height() const override { return frameHeight; }
    std::size_t count() const override { return frames.size() - firstShown; }
    ClipTime time(std::size_t index) const override { return frames[firstShown + index]->time; }
    // The last frame is shown for one frame's length.
    ClipTime end() const override;
    bool read(std::size_t index, std::span<std::uint8_t> rgba) override;

    // The bytes the frames take packed, those before the first shown too.
    std::size_t packedBytes() const;

private:
    struct Unpacker;

    int frameWidth = 0;
    int frameHeight = 0;
    ClipTime frameLength{0};
    std::vector<std::shared_ptr<const Frame>> frames;
    std::size_t firstShown = 0;
    std::unique_ptr<Unpacker> unpacker;
};
