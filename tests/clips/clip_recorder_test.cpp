/*
 * Checks the clip recorder by offering it small pictures at invented times and reading them back
 * from snapshots. Times are passed in, so seconds of recording need no real waiting. Most pictures
 * carry a number in their pixels, which lets a test compare a clip with a plain list of integers.
 * Packing runs behind the offers, so tests that must keep every frame wait on a snapshot after
 * each offer, or use the offer that waits for a free buffer.
 */
#include "ClipRecorder.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace {

// ClipTime counts microseconds, so ms(67) is ClipTime{67000}.
ClipTime ms(std::int64_t milliseconds) { return ClipTime{milliseconds * 1000}; }

// A frame that says which it is: every pixel's red and green hold its number.
std::vector<std::uint8_t> numbered(int width, int height, int number)
{
    // Everything starts at 255, which leaves blue and alpha full; the loop overwrites just red and
    // green.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // Low byte in red, high byte in green: 300 becomes 44 and 1, and numberOf gives 44 | 1 <<
        // 8 = 300. Tests with more than 256 frames need the second byte.
        rgba[i] = static_cast<std::uint8_t>(number);
        rgba[i + 1] = static_cast<std::uint8_t>(number >> 8);
    }
    return rgba;
}

int numberOf(const std::vector<std::uint8_t>& rgba) { return rgba[0] | rgba[1] << 8; }

// Offers a frame and waits until the recorder has packed it, so that a test
// sees every frame kept (an offer finding the packer behind is skipped).
void offerPacked(ClipRecorder& recorder, ClipTime now, const std::vector<std::uint8_t>& rgba)
{
    // A failed ASSERT here leaves this helper only; the calling test goes on.
    ASSERT_TRUE(recorder.offer(now, rgba));
    recorder.snapshotLater().wait();
}

std::vector<int> numbersIn(ClipSnapshot& clip)
{
    std::vector<int> numbers;
    // One buffer serves all reads, so a failed read is reported by the EXPECT but still adds a
    // number to the list.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(clip.width()) * static_cast<std::size_t>(clip.height()) * 4);
    for (std::size_t i = 0; i < clip.count(); ++i) {
        EXPECT_TRUE(clip.read(i, rgba));
        numbers.push_back(numberOf(rgba));
    }
    return numbers;
}

// A 4 x 3 picture takes 48 bytes; tests that need bigger ones change the size afterwards.
ClipRecorder::Settings small(int fps, int seconds)
{
    ClipRecorder::Settings settings;
    settings.width = 4;
    settings.height = 3;
    settings.framesPerSecond = fps;
    settings.length = std::chrono::seconds(seconds);
    return settings;
}

} // namespace

TEST(ClipRecorder, FramesAreDueAtTheFrameRateWhateverThePassesPace)
{
    struct Case {
        std::int64_t passMicroseconds;
        int passes;
        int frames; // due and offered
    };
    // Each row covers about 4 seconds, for example 240 x 16,667 us, and 15 frames a second make 60
    // of that. The last row has just 40 passes, so 40 is its ceiling.
    const Case cases[] = {
        {16'667, 240, 60}, // 60 passes a second: every 4th
        {16'000, 250, 60}, // the shortest pass the game sleeps to
        {33'333, 120, 60}, // a slow machine: every 2nd
        {100'000, 40, 40}, // slower than the frame rate: every pass
    };
    for (const Case& c : cases) {
        // Every row starts again at time 0, hence a recorder of its own.
        ClipRecorder recorder(small(15, 10));
        const std::vector<std::uint8_t> frame = numbered(4, 3, 0);
        int offered = 0;
        for (int pass = 0; pass < c.passes; ++pass) {
            const ClipTime now{pass * c.passMicroseconds};
            if (recorder.due(now)) {
                // The result is ignored because a busy packer may skip the offer; what is counted
                // is how often a frame was due.
                recorder.offer(now, frame);
                ++offered;
            }
        }
        EXPECT_NEAR(offered, c.frames, 1) << "passes of " << c.passMicroseconds << " us";
    }
}

TEST(ClipRecorder, AfterAStallFramesAreDueFromNowOn)
{
    ClipRecorder recorder(small(15, 10));
    const std::vector<std::uint8_t> frame = numbered(4, 3, 0);
    recorder.offer(ms(0), frame);
    // At 15 frames a second the interval is about 66.7 ms, so 50 is too early and 67 is due.
    EXPECT_FALSE(recorder.due(ms(50)));
    EXPECT_TRUE(recorder.due(ms(67)));
    recorder.offer(ms(1000), frame); // a second-long pass
    // The frames missed during the stall are not made up: the next one is due an interval after
    // 1000, so not at 1017 but at 1067.
    EXPECT_FALSE(recorder.due(ms(1017)));
    EXPECT_TRUE(recorder.due(ms(1067)));
    EXPECT_TRUE(recorder.due(ms(10))); // time went back
}

TEST(ClipRecorder, KeepsTheLastSecondsAndTheOldestGo)
{
    ClipRecorder recorder(small(10, 1));
    for (int i = 0; i < 35; ++i)
        offerPacked(recorder, ms(100 * i), numbered(4, 3, i));
    ClipSnapshot clip = recorder.snapshotLater().wait();
    // One second at 10 frames a second is 10 frames. The last was offered at 3400 and lasts until
    // 3500, so the clip begins at 2500 with frame 25.
    ASSERT_EQ(clip.count(), 10u);
    EXPECT_EQ(clip.time(0), ms(2500));
    EXPECT_EQ(clip.end(), ms(3500));
    EXPECT_EQ(numbersIn(clip), (std::vector<int>{25, 26, 27, 28, 29, 30, 31, 32, 33, 34}));
    // Held: the last second and at most the one before it, which the
    // oldest shown frames were packed against.
    const ClipRecorder::Stats stats = recorder.stats();
    EXPECT_GE(stats.frames, 10u);
    EXPECT_LE(stats.frames, 20u);
    // At least 15 of the 35 frames are gone by now, yet none counts as dropped: leaving by age is
    // not a drop.
    EXPECT_EQ(stats.dropped, 0u);
}

TEST(ClipRecorder, ScrollingNoiseComesBackExactly)
{
    // Random dirt that scrolls up a few rows a frame, with water running
    // through it: the frames are packed against each other.
    constexpr int width = 64;
    constexpr int height = 48;
    // A fixed seed gives the same world on every run.
    std::mt19937 random(5489);
    // The world is 400 rows high; the last frame starts at row 39 * 3 = 117 and ends before row
    // 165, well inside it.
    std::vector<std::uint8_t> world(static_cast<std::size_t>(width) * 400 * 4);
    for (std::size_t i = 0; i < world.size(); i += 4) {
        world[i] = static_cast<std::uint8_t>(150 + random() % 21);
        world[i + 1] = static_cast<std::uint8_t>(72 + random() % 21);
        world[i + 2] = static_cast<std::uint8_t>(35 + random() % 21);
        world[i + 3] = 255;
    }
    ClipRecorder::Settings settings = small(15, 2);
    settings.width = width;
    settings.height = height;
    ClipRecorder recorder(settings);
    std::vector<std::vector<std::uint8_t>> offered;
    for (int i = 0; i < 40; ++i) {
        const auto top = world.begin() + static_cast<std::ptrdiff_t>(i * 3 * width * 4);
        std::vector<std::uint8_t> frame(top, top + width * height * 4);
        // Ten pixels of blue 255, where dirt has 55 at most, move down a row per frame, so no
        // frame is a pure shift of the one before.
        for (int x = 0; x < 10; ++x)
            frame[static_cast<std::size_t>(((i % height) * width + x) * 4 + 2)] = 255;
        offerPacked(recorder, ClipTime{i * 1'000'000LL / 15}, frame);
        offered.push_back(std::move(frame));
    }
    ClipSnapshot clip = recorder.snapshotLater().wait();
    // 2 seconds at 15 frames a second keep 30 of the 40 offered, so clip frame 0 is offered[10].
    ASSERT_EQ(clip.count(), 30u);
    std::vector<std::uint8_t> rgba(offered[0].size());
    // In order, as the encoder reads, and out of order.
    for (std::size_t i : {0, 1, 2, 29, 5, 14, 15, 16, 3}) {
        ASSERT_TRUE(clip.read(i, rgba)) << i;
        EXPECT_EQ(rgba, offered[10 + i]) << "frame " << i;
    }
    // A raw frame is 64 * 48 * 4 = 12288 bytes, and a quarter of all 40 is 122880. Spread over the
    // 30 frames kept, that allows 4096 bytes each, a third of the raw size.
    EXPECT_LT(clip.packedBytes(), offered.size() * offered[0].size() / 4);
}

TEST(ClipRecorder, MemoryStaysUnderTheLimitWhateverThePictures)
{
    // Noise that no packing can shrink: the oldest frames go early.
    ClipRecorder::Settings settings = small(15, 10);
    settings.width = 256;
    settings.height = 256;
    // 6 MiB holds 24 raw frames of 262144 bytes. The 60 offered span just 4 of the 10 seconds, so
    // it is the limit and not age that pushes frames out.
    settings.memoryLimit = std::size_t{6} << 20;
    ClipRecorder recorder(settings);
    std::mt19937 random(5489);
    std::vector<std::uint8_t> frame(256 * 256 * 4);
    std::size_t most = 0;
    for (int i = 0; i < 60; ++i) {
        for (auto& byte : frame)
            byte = static_cast<std::uint8_t>(random());
        frame[0] = static_cast<std::uint8_t>(i);
        offerPacked(recorder, ClipTime{i * 1'000'000LL / 15}, frame);
        // The peak is taken after every frame, since a total checked only at the end could hide an
        // earlier excess.
        most = std::max(most, recorder.stats().memoryBytes);
    }
    EXPECT_LE(most, settings.memoryLimit);
    const ClipRecorder::Stats stats = recorder.stats();
    EXPECT_GT(stats.dropped, 0u);
    ClipSnapshot clip = recorder.snapshotLater().wait();
    ASSERT_GT(clip.count(), 0u);
    std::vector<std::uint8_t> last(frame.size());
    // Whatever had to go, the newest frame must still be there, byte for byte.
    ASSERT_TRUE(clip.read(clip.count() - 1, last));
    EXPECT_EQ(last, frame);
}

TEST(ClipRecorder, ClearAndTimeGoingBackStartAfresh)
{
    ClipRecorder recorder(small(10, 10));
    for (int i = 0; i < 5; ++i)
        offerPacked(recorder, ms(100 * i), numbered(4, 3, i));
    recorder.clear();
    EXPECT_EQ(recorder.snapshotLater().wait().count(), 0u);
    EXPECT_EQ(recorder.stats().frames, 0u);

    // The times start at 0 again, which a cleared recorder must accept as new.
    for (int i = 0; i < 5; ++i)
        offerPacked(recorder, ms(100 * i), numbered(4, 3, 10 + i));
    // 50 lies before the last offer at 400, so frames 10 to 14 are discarded and the clip holds 20
    // and 21 alone.
    offerPacked(recorder, ms(50), numbered(4, 3, 20));
    offerPacked(recorder, ms(150), numbered(4, 3, 21));
    ClipSnapshot clip = recorder.snapshotLater().wait();
    EXPECT_EQ(numbersIn(clip), (std::vector<int>{20, 21}));
}

TEST(ClipRecorder, FramesDrawnStraightIntoTheRecorder)
{
    ClipRecorder recorder(small(10, 10));
    for (int i = 0; i < 3; ++i) {
        // The callback fills the recorder's own buffer of 48 bytes. An ASSERT inside it leaves the
        // callback, not the test.
        ASSERT_TRUE(recorder.offerWith(ms(100 * i), [i](std::span<std::uint8_t> buffer) {
            ASSERT_EQ(buffer.size(), 4u * 3u * 4u);
            const std::vector<std::uint8_t> frame = numbered(4, 3, 7 * i);
            std::copy(frame.begin(), frame.end(), buffer.begin());
        }));
        // Waiting lets the packer finish, so the next offer is not skipped.
        recorder.snapshotLater().wait();
    }
    ClipSnapshot clip = recorder.snapshotLater().wait();
    EXPECT_EQ(numbersIn(clip), (std::vector<int>{0, 7, 14}));
}

TEST(ClipRecorder, WrongSizeIsRefusedAndASnapshotOfNothingIsEmpty)
{
    ClipRecorder recorder(small(15, 10));
    // Five bytes are offered where a 4 x 3 picture needs 48.
    EXPECT_FALSE(recorder.offer(ms(0), std::vector<std::uint8_t>(5)));
    EXPECT_EQ(recorder.snapshotLater().wait().count(), 0u);
    // A pending snapshot that came from no recorder gives an empty clip instead of blocking.
    EXPECT_EQ(ClipRecorder::PendingSnapshot().wait().count(), 0u);
}

TEST(ClipRecorder, SnapshotOutlivesTheRecorder)
{
    // The optional lets the test destroy the recorder midway, while the pending snapshot is still
    // held.
    std::optional<ClipRecorder> recorder(std::in_place, small(10, 10));
    for (int i = 0; i < 3; ++i)
        recorder->offer(ms(100 * i), numbered(4, 3, i));
    const ClipRecorder::PendingSnapshot pending = recorder->snapshotLater();
    recorder.reset(); // packs what was offered, then stops
    ClipSnapshot clip = pending.wait();
    EXPECT_EQ(numbersIn(clip), (std::vector<int>{0, 1, 2}));
}

TEST(ClipRecorder, OffersThatWaitForABufferKeepEveryFrame)
{
    ClipRecorder::Settings settings = small(15, 100);
    settings.width = 64;
    settings.height = 48;
    ClipRecorder recorder(settings);
    // 200 frames at 100 ms span 20 of the 100 seconds, so none leaves by age, and every number
    // from 0 to 199 must be there.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(recorder.offerWhenFree(ms(100 * i), numbered(64, 48, i)));
    ClipSnapshot clip = recorder.snapshotLater().wait();
    std::vector<int> all(200);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(numbersIn(clip), all);
    EXPECT_EQ(recorder.stats().skipped, 0u);
}

TEST(ClipRecorder, OffersThatDoNotWaitKeepTheirOwnPixels)
{
    // As fast as the main loop can offer: frames are skipped while the
    // packer is behind, but each frame kept is the one offered at its time.
    ClipRecorder::Settings settings = small(15, 100);
    settings.width = 64;
    settings.height = 48;
    ClipRecorder recorder(settings);
    int taken = 0;
    for (int i = 0; i < 300; ++i)
        taken += recorder.offer(ms(100 * i), numbered(64, 48, i)) ? 1 : 0;
    ClipSnapshot clip = recorder.snapshotLater().wait();
    // The 300 offers span 30 of the 100 seconds, so no taken frame has aged out, and taken and
    // skipped together make 300.
    EXPECT_EQ(clip.count(), static_cast<std::size_t>(taken));
    EXPECT_EQ(recorder.stats().skipped, static_cast<std::uint64_t>(300 - taken));
    const std::vector<int> numbers = numbersIn(clip);
    // Frame 7 must carry the time 700 ms; a buffer refilled before it was packed would pair a time
    // with another frame's number.
    for (std::size_t i = 0; i < clip.count(); ++i)
        EXPECT_EQ(clip.time(i), ms(100 * numbers[i]));
}
