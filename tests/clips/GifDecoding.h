#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A GIF read back with giflib's DGifSlurp, and played as a viewer plays
// it: each frame drawn over the last, its see-through pixels leaving what
// was there.
struct DecodedGif {
    struct Rgb {
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        friend bool operator==(const Rgb&, const Rgb&) = default;
    };
    struct Frame {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        int delay = 0;       // hundredths of a second
        int transparent = -1;
        int disposal = 0;
        std::vector<int> indices; // the frame's own pixels, as written
        std::vector<Rgb> canvas;  // the whole picture once this frame is drawn
    };

    bool ok = false;
    std::string error;
    int width = 0;
    int height = 0;
    int colorCount = 0;
    bool loops = false; // a NETSCAPE2.0 block with a loop count of 0
    std::vector<Frame> frames;

    Rgb at(std::size_t frame, int x, int y) const
    {
        return frames[frame].canvas[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)];
    }
};

DecodedGif decodeGif(const std::vector<std::uint8_t>& bytes);
DecodedGif decodeGifFile(const std::string& path);
