/*
 * Turns a clip into one looping GIF in two passes over its frames: the first gathers colours for a
 * single palette, the second maps the pixels to it and encodes them. In a GifClip, the header goes
 * out with the first frame, later frames are cut down to what differs from the picture on show,
 * and finish() writes the end. giflib's bytes collect in a buffer that flush() hands to the sink.
 * The first failure is kept, and add() refuses frames from then on. Under a size limit the second
 * pass is repeated with the next tolerance until the result fits or the tolerances run out.
 */
#include "GifClip.h"

#include "ClipColors.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace {

constexpr std::size_t sendAtOnce = 64 * 1024;

// The colour table's size: the palette and the "unchanged" index, rounded
// up to a power of two as the format wants.
int tableSize(std::size_t colors)
{
    int size = 2;
    // 5 colours need 6 entries and get 8; 255 need 256 and get exactly that.
    while (static_cast<std::size_t>(size) < colors + 1)
        size *= 2;
    return size;
}

// Worked out once, so that comparing two pixels costs one lookup. With tolerance 8, (100, 50, 20)
// and (106, 45, 28) differ by 6, 5 and 8; the largest, 8, still counts as close. An index is close
// to itself even at tolerance 0, and entries past the palette stay 0.
std::vector<std::uint8_t> closeColors(const std::vector<ClipPalette::Rgb>& colors, int tolerance)
{
    std::vector<std::uint8_t> close(256 * 256, 0);
    for (std::size_t a = 0; a < colors.size(); ++a) {
        for (std::size_t b = 0; b < colors.size(); ++b) {
            const int far = std::max({std::abs(colors[a].r - colors[b].r), std::abs(colors[a].g - colors[b].g),
                                      std::abs(colors[a].b - colors[b].b)});
            close[a * 256 + b] = a == b || (tolerance > 0 && far <= tolerance);
        }
    }
    return close;
}

} // namespace

GifClip::GifClip(int width, int height, ClipPalette palette, Sink sink, int tolerance)
    : width(width), height(height), palette(std::move(palette)), sink(std::move(sink)),
      shown(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
      current(shown.size()), line(static_cast<std::size_t>(width)),
      close(closeColors(this->palette.colors(), tolerance))
{
}

// Finds gif still open when the clip was given up before finish(). Closing makes giflib write its
// last bytes through output(), which still works here because the members outlive the destructor's
// body.
GifClip::~GifClip()
{
    if (gif != nullptr) {
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
    }
}

// giflib's write callback; UserData is the this passed to EGifOpen. Returning 0 instead of length
// tells giflib that the write failed, and its call then gives GIF_ERROR.
int GifClip::output(GifFileType* file, const std::uint8_t* bytes, int length)
{
    auto* clip = static_cast<GifClip*>(file->UserData);
    clip->unsent.insert(clip->unsent.end(), bytes, bytes + length);
    if (clip->unsent.size() >= sendAtOnce && !clip->flush())
        return 0;
    return length;
}

// Once the sink has refused bytes it is not called again, so nothing lands in the file after a
// gap.
bool GifClip::flush()
{
    if (sinkFailed)
        return false;
    if (!unsent.empty() && !sink(unsent))
        sinkFailed = true;
    unsent.clear();
    return !sinkFailed;
}

// Keeps the first failure, and puts a refused write before giflib's own text. It returns false so
// that callers can pass its result straight on.
bool GifClip::fail(int giflibError)
{
    if (failure.empty()) {
        const char* text = GifErrorString(giflibError);
        failure = sinkFailed ? "the file could not be written" : (text != nullptr ? text : "the GIF could not be made");
    }
    return false;
}

bool GifClip::start()
{
    if (width <= 0 || height <= 0 || width > 65'535 || height > 65'535) {
        failure = "the frames have no size a GIF can hold";
        return false;
    }
    int error = 0;
    gif = EGifOpen(this, &GifClip::output, &error);
    if (gif == nullptr)
        return fail(error);
    EGifSetGifVersion(gif, true);

    const std::vector<ClipPalette::Rgb>& colors = palette.colors();
    // Entries past the palette stay black; they are there because GifMakeMapObject refuses a count
    // that is not a power of two.
    std::vector<GifColorType> entries(static_cast<std::size_t>(tableSize(colors.size())), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < colors.size(); ++i)
        entries[i] = GifColorType{colors[i].r, colors[i].g, colors[i].b};
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(entries.size()), entries.data());
    if (map == nullptr) {
        failure = "out of memory";
        return false;
    }
    const int described = EGifPutScreenDesc(gif, width, height, 8, 0, map);
    // giflib has its own copy of the map, so this one is freed whether or not the call worked.
    GifFreeMapObject(map);
    if (described == GIF_ERROR)
        return fail(gif->Error);

    // Played over and over: the NETSCAPE2.0 block with a loop count of 0.
    static constexpr char application[] = "NETSCAPE2.0";
    static constexpr std::array<std::uint8_t, 3> loopForever{1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, application) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, static_cast<int>(loopForever.size()), loopForever.data()) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif) == GIF_ERROR)
        return fail(gif->Error);
    return true;
}

// The first frame is written whole and opaque, since nothing is on show yet for a see-through
// pixel to reveal. A failed write needs no undoing of shown or frames, because failure bars
// further frames.
bool GifClip::add(std::span<const std::uint8_t> rgba, int delay)
{
    if (!failure.empty() || finished)
        return false;
    if (rgba.size() != shown.size() * 4) {
        failure = "a frame has the wrong size";
        return false;
    }
    if (frames == 0 && !start())
        return false;
    palette.map(rgba, current);
    Rectangle area{0, 0, width, height};
    if (frames == 0)
        shown = current;
    else
        area = changedArea();
    const bool written = putFrame(area, delay, frames > 0);
    ++frames;
    return written;
}

// Where the frame differs from what is shown: the smallest rectangle around
// it. Inside it, pixels that stay as shown become the unchanged index, the
// others are what is shown from now on. A frame with no change at all is
// one unchanged pixel, there to carry its delay.
GifClip::Rectangle GifClip::changedArea()
{
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(x);
            // Compared with what a player shows, not with the frame before, so small shifts cannot
            // add up unseen. At tolerance 8, a channel going 100, 105, 110 is left at 100 for the
            // second frame and rewritten for the third, which is 10 away.
            if (close[static_cast<std::size_t>(shown[i]) * 256 + current[i]])
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    const auto unchanged = static_cast<std::uint8_t>(unchangedIndex());
    if (right < 0) {
        current[0] = unchanged;
        return Rectangle{0, 0, 1, 1};
    }
    // shown changes for the rewritten pixels alone; those left see-through keep the older colour a
    // player still has there.
    for (int y = top; y <= bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = left; x <= right; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(x);
            if (close[static_cast<std::size_t>(shown[i]) * 256 + current[i]])
                current[i] = unchanged;
            else
                shown[i] = current[i];
        }
    }
    return Rectangle{left, top, right - left + 1, bottom - top + 1};
}

bool GifClip::putFrame(const Rectangle& area, int delay, bool transparent)
{
    GraphicsControlBlock control{};
    // The picture must stay in place after its delay, or the see-through pixels of the next frame
    // would have nothing behind them.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = std::clamp(delay, 0, 65'535);
    control.TransparentColor = transparent ? unchangedIndex() : NO_TRANSPARENT_COLOR;
    std::array<GifByteType, 4> extension{};
    EGifGCBToExtension(&control, extension.data());
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extension.size()), extension.data()) == GIF_ERROR)
        return fail(gif->Error);
    if (EGifPutImageDesc(gif, area.left, area.top, area.width, area.height, false, nullptr) == GIF_ERROR)
        return fail(gif->Error);
    for (int y = area.top; y < area.top + area.height; ++y) {
        const auto from = current.begin() + static_cast<std::ptrdiff_t>(y) * width + area.left;
        std::copy(from, from + area.width, line.begin());
        if (EGifPutLine(gif, line.data(), area.width) == GIF_ERROR)
            return fail(gif->Error);
    }
    return true;
}

bool GifClip::finish()
{
    if (finished)
        return failure.empty();
    finished = true;
    if (!failure.empty())
        return false;
    if (frames == 0) {
        failure = "the clip has no frames";
        return false;
    }
    int error = 0;
    const int closed = EGifCloseFile(gif, &error);
    // Cleared whichever way the close went, so that the destructor does not close it a second
    // time.
    gif = nullptr;
    if (closed == GIF_ERROR)
        return fail(error);
    // Up to 64 KiB may still be waiting here, the file's trailer among them, since output() sends
    // nothing below that amount.
    if (!flush()) {
        failure = "the file could not be written";
        return false;
    }
    return true;
}

namespace {

// Every frame once, for the colours of the clip.
std::string paletteOf(ClipFrames& frames, std::vector<std::uint8_t>& rgba, ClipPalette& palette)
{
    ClipColors colors;
    for (std::size_t i = 0; i < frames.count(); ++i) {
        if (!frames.read(i, rgba))
            return "a frame of the clip could not be read";
        colors.add(rgba);
    }
    palette = colors.palette();
    return {};
}

std::string encode(ClipFrames& frames, ClipPalette palette, const GifClip::Sink& sink, int tolerance,
                   std::vector<std::uint8_t>& rgba)
{
    const int kept = palette.exact() ? 0 : tolerance;
    GifClip gif(frames.width(), frames.height(), std::move(palette), sink, kept);
    const std::vector<int> delays = centisecondDelays(frames);
    for (std::size_t i = 0; i < frames.count(); ++i) {
        if (!frames.read(i, rgba))
            return "a frame of the clip could not be read";
        if (!gif.add(rgba, delays[i]))
            return gif.error();
    }
    if (!gif.finish())
        return gif.error();
    return {};
}

std::vector<std::uint8_t> frameBuffer(const ClipFrames& frames)
{
    return std::vector<std::uint8_t>(static_cast<std::size_t>(std::max(frames.width(), 0)) *
                                     static_cast<std::size_t>(std::max(frames.height(), 0)) * 4);
}

} // namespace

std::string writeGifClip(ClipFrames& frames, const GifClip::Sink& sink, int tolerance)
{
    if (frames.count() == 0)
        return "the clip has no frames";
    std::vector<std::uint8_t> rgba = frameBuffer(frames);
    ClipPalette palette({}, true);
    if (std::string failed = paletteOf(frames, rgba, palette); !failed.empty())
        return failed;
    return encode(frames, std::move(palette), sink, tolerance, rgba);
}

GifFit writeGifClipWithin(ClipFrames& frames, const GifTarget& target, std::size_t sizeLimit,
                          std::span<const int> tolerances)
{
    if (frames.count() == 0)
        return GifFit{"the clip has no frames"};
    std::vector<std::uint8_t> rgba = frameBuffer(frames);
    ClipPalette palette({}, true);
    if (std::string failed = paletteOf(frames, rgba, palette); !failed.empty())
        return GifFit{std::move(failed)};
    // An exact palette would give the same file at any tolerance, as encode() then uses 0, so one
    // attempt is enough. An empty list also means a single attempt at 0, which the limit does not
    // stop.
    const std::span<const int> tried = palette.exact() || tolerances.empty() ? tolerances.first(0) : tolerances;

    GifFit fit;
    for (std::size_t attempt = 0;; ++attempt) {
        const bool last = attempt + 1 >= tried.size();
        fit.tolerance = tried.empty() ? 0 : tried[attempt];
        fit.bytes = 0;
        bool tooLarge = false;
        const GifClip::Sink counted = [&](std::span<const std::uint8_t> bytes) {
            fit.bytes += bytes.size();
            // The piece that crosses the limit is not written, and false makes the encoder give
            // up. With a limit of 1000000, the attempt ends at the piece that brings the count to
            // 1000001 or more.
            if (!last && fit.bytes > sizeLimit) {
                tooLarge = true;
                return false;
            }
            return target.write(bytes);
        };
        fit.error = encode(frames, palette, counted, fit.tolerance, rgba);
        if (!tooLarge)
            return fit;
        // encode() has destroyed its GifClip by now, so no late bytes follow the restart.
        if (!target.restart())
            return GifFit{"the file could not be started over", fit.tolerance, 0};
    }
}
