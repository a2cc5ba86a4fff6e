/*
 * Checks the GIF writer by a round trip: small frames go into a ClipFrameList, writeGifClip or
 * GifClip turns them into bytes gathered in memory, and decodeGif reads them back for comparison.
 * The result is looked at in two ways: gif.at gives the finished picture after a frame, while
 * gif.frames holds the rectangle, indices and delay that were really written. The later tests give
 * writeGifClipWithin a byte limit and a GifTarget that can be started over, and look at the
 * tolerance it settles on.
 */
#include "ClipFrameList.h"
#include "GifClip.h"
#include "GifDecoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>

namespace {

using Rgb = DecodedGif::Rgb;

constexpr Rgb black{0, 0, 0};
constexpr Rgb dirt{160, 82, 45};
constexpr Rgb water{0, 100, 255};
constexpr Rgb mark{255, 0, 0};

// A small frame laid out by hand: one letter a pixel.
std::vector<std::uint8_t> frameOf(const std::vector<std::string>& rows)
{
    // Four bytes a pixel, row after row from the top, with alpha at 255. A letter other than d, w
    // and r becomes black; expected() repeats this mapping, so the two have to change together.
    std::vector<std::uint8_t> rgba;
    for (const std::string& row : rows) {
        for (const char cell : row) {
            const Rgb color = cell == 'd' ? dirt : cell == 'w' ? water : cell == 'r' ? mark : black;
            rgba.insert(rgba.end(), {color.r, color.g, color.b, 255});
        }
    }
    return rgba;
}

Rgb expected(char cell) { return cell == 'd' ? dirt : cell == 'w' ? water : cell == 'r' ? mark : black; }

// Clip times count microseconds, and the cast cuts off the fraction: at(1.0 / 15) is 66666, not
// 66667.
ClipTime at(double seconds) { return ClipTime{static_cast<std::int64_t>(seconds * 1'000'000)}; }

// Gathers the chunks in order. The error is checked with EXPECT, since ASSERT cannot be used in a
// function that returns a value; after a failure the caller still gets the bytes so far.
std::vector<std::uint8_t> encode(ClipFrames& frames, int tolerance = 0)
{
    std::vector<std::uint8_t> bytes;
    const std::string error = writeGifClip(
        frames,
        [&](std::span<const std::uint8_t> chunk) {
            bytes.insert(bytes.end(), chunk.begin(), chunk.end());
            return true;
        },
        tolerance);
    EXPECT_EQ(error, "");
    return bytes;
}

// Compares the finished picture, not the rectangle stored for the frame, so a frame of a few
// changed pixels must still show the whole scene. Only the pixels in rows are compared; the size
// needs its own check.
void expectPicture(const DecodedGif& gif, std::size_t frame, const std::vector<std::string>& rows)
{
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
            EXPECT_EQ(gif.at(frame, x, y), expected(rows[y][x])) << "frame " << frame << " at " << x << "," << y;
}

// From first to second exactly five pixels change: (3,2) and (4,2) from water to black, (6,3) from
// dirt to mark, (2,4) and (3,4) from dirt to water. The rectangle test counts on these places.
const std::vector<std::string> first = {
    "........",
    "..dddd..",
    "..dwwd..",
    "dddddddd",
    "dddddddd",
    "dddddddd",
};
const std::vector<std::string> second = { // the water has run, a beam mark
    "........",
    "..dddd..",
    "..d..d..",
    "ddddddrd",
    "ddwwdddd",
    "dddddddd",
};

} // namespace

TEST(GifClip, FewColoursComeBackExactlyWithSizeAndDelays)
{
    ClipFrameList frames(8, 6,
                         {{at(0), frameOf(first)}, {at(1.0 / 15), frameOf(second)}, {at(2.0 / 15), frameOf(second)}},
                         at(1.0 / 15));
    const DecodedGif gif = decodeGif(encode(frames));
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_EQ(gif.width, 8);
    EXPECT_EQ(gif.height, 6);
    EXPECT_TRUE(gif.loops);
    EXPECT_EQ(gif.colorCount, 8); // four colours and the unchanged index
    ASSERT_EQ(gif.frames.size(), 3u);
    // The delays are differences of rounded starts: 0, 66666 and 133333 microseconds and the end
    // at 199999 round to 0, 7, 13 and 20 hundredths of a second, hence 7, 6 and 7.
    EXPECT_EQ(gif.frames[0].delay, 7);
    EXPECT_EQ(gif.frames[1].delay, 6);
    EXPECT_EQ(gif.frames[2].delay, 7);
    expectPicture(gif, 0, first);
    expectPicture(gif, 1, second);
    expectPicture(gif, 2, second);
}

TEST(GifClip, OnlyTheChangedRectangleIsWrittenAndStillPixelsSeeThrough)
{
    ClipFrameList frames(8, 6,
                         {{at(0), frameOf(first)}, {at(0.1), frameOf(second)}, {at(0.2), frameOf(second)}},
                         at(0.1));
    const DecodedGif gif = decodeGif(encode(frames));
    ASSERT_TRUE(gif.ok) << gif.error;
    ASSERT_EQ(gif.frames.size(), 3u);
    const DecodedGif::Frame& whole = gif.frames[0];
    EXPECT_EQ(std::tie(whole.left, whole.top, whole.width, whole.height), std::make_tuple(0, 0, 8, 6));

    // Rows 2 to 4, columns 2 to 6 changed; inside, the still pixels are
    // the unchanged index, drawn over the last frame without a trace.
    const DecodedGif::Frame& changed = gif.frames[1];
    EXPECT_EQ(std::tie(changed.left, changed.top, changed.width, changed.height), std::make_tuple(2, 2, 5, 3));
    EXPECT_EQ(changed.disposal, 1); // left in place
    ASSERT_GE(changed.transparent, 4);
    EXPECT_EQ(changed.indices[0], changed.transparent); // (2,2): dirt both times
    EXPECT_NE(changed.indices[1], changed.transparent); // (3,2): water ran out
    const auto stillPixels = std::count(changed.indices.begin(), changed.indices.end(), changed.transparent);
    EXPECT_EQ(stillPixels, 15 - 5);

    // No change at all: one see-through pixel to carry the delay.
    const DecodedGif::Frame& same = gif.frames[2];
    EXPECT_EQ(std::tie(same.width, same.height), std::make_tuple(1, 1));
    EXPECT_EQ(same.indices[0], same.transparent);
    EXPECT_EQ(same.delay, 10);
}

TEST(GifClip, DelaysAddUpToTheClipsLength)
{
    std::vector<ClipFrame> fifteen;
    for (int i = 0; i < 150; ++i)
        fifteen.push_back({ClipTime{i * 1'000'000LL / 15}, {}});
    const ClipFrameList evenly(1, 1, fifteen, ClipTime{1'000'000 / 15});
    const std::vector<int> delays = centisecondDelays(evenly);
    ASSERT_EQ(delays.size(), 150u);
    EXPECT_EQ(std::accumulate(delays.begin(), delays.end(), 0), 1000);
    // Starts of 0, 6.67, 13.33, 20, 26.67, 33.33 and 40 hundredths round to 0, 7, 13, 20, 27, 33
    // and 40. Rounding each length by itself would give 7 every time and 1050 in all.
    EXPECT_EQ(std::vector<int>(delays.begin(), delays.begin() + 6), (std::vector<int>{7, 6, 7, 7, 6, 7}));

    // Uneven passes: each start rounded on its own; never below 2.
    const ClipFrameList uneven(1, 1, {{at(0), {}}, {at(0.064), {}}, {at(0.128), {}}, {at(0.129), {}}, {at(0.208), {}}},
                               at(0.0667));
    // The starts round to 0, 6, 13, 13 and 21, and the end at 0.2747 seconds to 27. The
    // differences are 6, 7, 0, 8 and 6; the 0 is raised to 2, and the delay after it is not
    // shortened to make up for that.
    EXPECT_EQ(centisecondDelays(uneven), (std::vector<int>{6, 7, 2, 8, 6}));
}

TEST(GifClip, ManyColoursComeBackClose)
{
    // A gradient of 4096 colours with a small red patch in it.
    constexpr int size = 64;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Only 16 of the 4096 pixels are red, yet (41,11) is expected back exactly, so the
            // palette has to keep this colour and not blend it with its neighbours.
            const bool patch = x >= 40 && x < 44 && y >= 10 && y < 14;
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(patch ? 255 : x * 4),
                                     static_cast<std::uint8_t>(patch ? 0 : y * 4),
                                     static_cast<std::uint8_t>(patch ? 0 : 128), 255});
        }
    }
    ClipFrameList frames(size, size, {{at(0), rgba}}, at(0.1));
    const DecodedGif gif = decodeGif(encode(frames));
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_EQ(gif.colorCount, 256);
    // 255 colours for 4096 evenly spread: each stands for a square of about
    // 16 x 16 levels, so a few levels off on average, and at worst half a
    // square and the colour lookup's own step of 4.
    int worst = 0;
    double total = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::size_t i = 4 * static_cast<std::size_t>(y * size + x);
            const Rgb shown = gif.at(0, x, y);
            const int off[] = {std::abs(shown.r - rgba[i]), std::abs(shown.g - rgba[i + 1]),
                               std::abs(shown.b - rgba[i + 2])};
            worst = std::max({worst, off[0], off[1], off[2]});
            total += off[0] + off[1] + off[2];
        }
    }
    EXPECT_LE(total / (3.0 * size * size), 3.5);
    EXPECT_LE(worst, 16);
    EXPECT_EQ(gif.at(0, 41, 11), mark);
}

TEST(GifClip, ToleranceKeepsNearColoursInPlace)
{
    // Palette: two dirt shades 6 apart and water.
    const ClipPalette palette({{160, 82, 45}, {166, 82, 45}, {0, 100, 255}}, false);
    std::vector<std::uint8_t> bytes;
    GifClip gif(2, 1, palette,
                [&](std::span<const std::uint8_t> chunk) {
                    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
                    return true;
                },
                8);
    ASSERT_TRUE(gif.add(std::vector<std::uint8_t>{160, 82, 45, 255, 160, 82, 45, 255}, 10));
    // The left pixel moves by 6 in red, within the tolerance of 8, so it keeps its old shade
    // although the palette holds the new one. The right pixel turns to water and is written, so
    // the rectangle starts at column 1.
    ASSERT_TRUE(gif.add(std::vector<std::uint8_t>{166, 82, 45, 255, 0, 100, 255, 255}, 10));
    ASSERT_TRUE(gif.finish());
    const DecodedGif decoded = decodeGif(bytes);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    ASSERT_EQ(decoded.frames.size(), 2u);
    EXPECT_EQ(decoded.at(1, 0, 0), (Rgb{160, 82, 45})); // the shade within 8 stays
    EXPECT_EQ(decoded.at(1, 1, 0), water);               // water is far: written
    EXPECT_EQ(decoded.frames[1].left, 1);
}

TEST(GifClip, FailedWritesAndWrongFramesAreReported)
{
    ClipFrameList frames(8, 6, {{at(0), frameOf(first)}}, at(0.1));
    int calls = 0;
    const std::string error = writeGifClip(frames, [&](std::span<const std::uint8_t>) {
        ++calls;
        return false;
    });
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(calls, 1); // nothing more is tried after a failed write

    // A frame of 8 x 6 needs 192 bytes and this one has 10. The sink accepts everything, so the
    // error must come from the frame.
    ClipFrameList wrongSize(8, 6, {{at(0), std::vector<std::uint8_t>(10)}}, at(0.1));
    EXPECT_FALSE(writeGifClip(wrongSize, [](std::span<const std::uint8_t>) { return true; }).empty());
    ClipFrameList none(8, 6, {}, at(0.1));
    EXPECT_FALSE(writeGifClip(none, [](std::span<const std::uint8_t>) { return true; }).empty());
}

namespace {

// Dirt of random shades that scrolls up a row a frame: every pixel changes,
// and no palette of 255 colours holds it exactly.
ClipFrameList scrollingDirt(int frames)
{
    constexpr int side = 48;
    std::mt19937 random(5489);
    // A strip of side + frames rows, filled with 255 so that alpha stays opaque. Frame i is the
    // window of side rows that starts at row i, so even the last one lies inside the strip.
    std::vector<std::uint8_t> world(static_cast<std::size_t>(side) * (side + frames) * 4, 255);
    for (std::size_t i = 0; i < world.size(); i += 4) {
        world[i] = static_cast<std::uint8_t>(150 + random() % 21);
        world[i + 1] = static_cast<std::uint8_t>(72 + random() % 21);
        world[i + 2] = static_cast<std::uint8_t>(35 + random() % 21);
    }
    std::vector<ClipFrame> list;
    for (int i = 0; i < frames; ++i) {
        const auto top = world.begin() + static_cast<std::ptrdiff_t>(i) * side * 4;
        list.push_back({at(i / 15.0), std::vector<std::uint8_t>(top, top + side * side * 4)});
    }
    return ClipFrameList(side, side, std::move(list), at(1.0 / 15));
}

// Plays the part of a file that can be started over: a restart drops the bytes so far, so in the
// end only the last attempt is left. The target's functions keep a pointer to this object, which
// has to stay in place while they are used.
struct Collected {
    std::vector<std::uint8_t> bytes;
    int restarts = 0;
    GifTarget target()
    {
        return GifTarget{[this](std::span<const std::uint8_t> chunk) {
                             bytes.insert(bytes.end(), chunk.begin(), chunk.end());
                             return true;
                         },
                         [this] {
                             bytes.clear();
                             ++restarts;
                             return true;
                         }};
    }
};

} // namespace

TEST(GifClipWithin, ExactWhenItFitsElseTheLeastToleranceThatDoes)
{
    ClipFrameList dirt = scrollingDirt(20);
    Collected exact;
    // A limit of 1 MiB is ample: the 20 frames have 46,080 pixels in all, and a GIF code takes at
    // most 12 bits, so the image data stays near 69,000 bytes even at one code a pixel.
    const GifFit roomy = writeGifClipWithin(dirt, exact.target(), 1 << 20);
    EXPECT_EQ(roomy.error, "");
    EXPECT_EQ(roomy.tolerance, 0);
    EXPECT_EQ(exact.restarts, 0);
    EXPECT_EQ(roomy.bytes, exact.bytes.size());

    // Half the exact size: some tolerance, the file started over for it,
    // and what is left is a whole GIF of every frame within the limit.
    Collected fitted;
    const GifFit tight = writeGifClipWithin(dirt, fitted.target(), exact.bytes.size() / 2);
    EXPECT_EQ(tight.error, "");
    EXPECT_GT(tight.tolerance, 0);
    EXPECT_GT(fitted.restarts, 0);
    EXPECT_LE(fitted.bytes.size(), exact.bytes.size() / 2);
    const DecodedGif gif = decodeGif(fitted.bytes);
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_EQ(gif.frames.size(), 20u);

    // Too small for anything: the last tolerance is kept all the same.
    Collected tiny;
    // A colour table of 256 entries alone takes 768 bytes, far over this limit. Missing the limit
    // is not an error, and the bytes must still decode.
    const GifFit last = writeGifClipWithin(dirt, tiny.target(), 100);
    EXPECT_EQ(last.error, "");
    EXPECT_EQ(last.tolerance, gifTolerances[std::size(gifTolerances) - 1]);
    EXPECT_TRUE(decodeGif(tiny.bytes).ok);
}

TEST(GifClipWithin, FewColoursAreNeverGivenUp)
{
    ClipFrameList frames(8, 6, {{at(0), frameOf(first)}, {at(0.1), frameOf(second)}}, at(0.1));
    Collected collected;
    // A GIF's signature and screen description already take 13 bytes, so a limit of 10 cannot be
    // met. With four colours the exact file is kept at the first attempt and no tolerance is
    // tried.
    const GifFit fit = writeGifClipWithin(frames, collected.target(), 10);
    EXPECT_EQ(fit.tolerance, 0);
    EXPECT_EQ(collected.restarts, 0);
    const DecodedGif gif = decodeGif(collected.bytes);
    ASSERT_TRUE(gif.ok) << gif.error;
    expectPicture(gif, 1, second);
}
