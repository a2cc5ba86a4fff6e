/*
 * Turns GIF bytes in memory into plain frames through giflib. decodeGifFile loads a file and hands
 * it to decodeGif, which lets giflib pull its input through readBytes, then paints the frames one
 * after another onto a shared canvas and stores a copy of it with each. Failures come back as ok
 * false with giflib's error text.
 */
#include "GifDecoding.h"

#include <gif_lib.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Borrows the bytes, which must outlive the open GIF; at is the offset of the next unread one.
struct Reading {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

// Near the end it hands over what is left: with 13 bytes asked and 10 remaining it returns 10, and
// giflib takes the short count as a read error.
int readBytes(GifFileType* gif, GifByteType* into, int length)
{
    auto* reading = static_cast<Reading*>(gif->UserData);
    const std::size_t left = reading->bytes->size() - reading->at;
    const std::size_t count = std::min(left, static_cast<std::size_t>(length));
    std::memcpy(into, reading->bytes->data() + reading->at, count);
    reading->at += count;
    return static_cast<int>(count);
}

// The loop setting spans two neighbouring blocks: the 11-byte name, then 1 and the count, low byte
// first. So 1, 0, 0 loops forever, while 1, 5, 0 does not.
bool loopsForever(const SavedImage& image)
{
    for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = image.ExtensionBlocks[i];
        const ExtensionBlock& next = image.ExtensionBlocks[i + 1];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 && next.Bytes[0] == 1 &&
            next.Bytes[1] == 0 && next.Bytes[2] == 0)
            return true;
    }
    return false;
}

} // namespace

DecodedGif decodeGif(const std::vector<std::uint8_t>& bytes)
{
    DecodedGif decoded;
    Reading reading{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reading, readBytes, &error);
    if (gif == nullptr) {
        decoded.error = GifErrorString(error);
        return decoded;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        decoded.error = GifErrorString(gif->Error);
        // Closing frees gif, so its error is read first.
        DGifCloseFile(gif, &error);
        return decoded;
    }
    decoded.width = gif->SWidth;
    decoded.height = gif->SHeight;
    const ColorMapObject* map = gif->SColorMap;
    decoded.colorCount = map != nullptr ? map->ColorCount : 0;
    std::vector<DecodedGif::Rgb> canvas(static_cast<std::size_t>(gif->SWidth) * static_cast<std::size_t>(gif->SHeight));
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        if (i == 0)
            decoded.loops = loopsForever(image);
        GraphicsControlBlock control{};
        // A frame without a control block leaves these presets standing; -1 matches no pixel
        // index.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        DecodedGif::Frame frame;
        frame.left = image.ImageDesc.Left;
        frame.top = image.ImageDesc.Top;
        frame.width = image.ImageDesc.Width;
        frame.height = image.ImageDesc.Height;
        frame.delay = control.DelayTime;
        frame.transparent = control.TransparentColor;
        frame.disposal = control.DisposalMode;
        frame.indices.assign(image.RasterBits, image.RasterBits + frame.width * frame.height);
        // A frame's own colours take precedence over the shared map.
        const ColorMapObject* colors = image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : map;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const int index = image.RasterBits[y * frame.width + x];
                if (index == frame.transparent || colors == nullptr || index >= colors->ColorCount)
                    continue;
                const GifColorType color = colors->Colors[index];
                canvas[static_cast<std::size_t>(frame.top + y) * static_cast<std::size_t>(gif->SWidth) +
                       static_cast<std::size_t>(frame.left + x)] = {color.Red, color.Green, color.Blue};
            }
        }
        // Copied, not moved, because the next frame paints over the same canvas.
        frame.canvas = canvas;
        decoded.frames.push_back(std::move(frame));
    }
    DGifCloseFile(gif, &error);
    decoded.ok = true;
    return decoded;
}

DecodedGif decodeGifFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. An unreadable
    // file gives no bytes, which decodeGif reports as an error.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeGif(bytes);
}
