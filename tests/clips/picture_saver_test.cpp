/*
 * Follows pictures through PictureSaver from request to report: saveClip takes a snapshot still to
 * come from a ClipRecorder, saveScreenshot takes a callback that writes the file, and the outcome
 * is fetched later with poll. Nothing is settled until a report arrives, so the tests go through
 * nextReport before they look at the disk. Saved GIFs are decoded again to check their frames, and
 * failures are checked by the one line they report.
 */
#include "GifClip.h"
#include "GifDecoding.h"
#include "PictureName.h"
#include "PictureSaver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::tm someTime()
{
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 15;
    time.tm_hour = 10;
    time.tm_min = 45;
    time.tm_sec = 1;
    return time;
}

// The next report, waited for as the main loop would: a poll a pass. The
// limit is only there so that a lost report ends the test.
PictureSaver::Report nextReport(PictureSaver& saver)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (auto report = saver.poll())
            return *report;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // ADD_FAILURE is used because FAIL cannot stand in a function that returns a value. The caller
    // goes on with an empty report.
    ADD_FAILURE() << "no report";
    return {};
}

class SaverFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        root = fs::temp_directory_path() / ("cinderwell-saver-test-" + std::to_string(stamp));
        fs::create_directories(root);
        folder = root / "Pictures" / "Cinderwell";
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    fs::path folder;
};

} // namespace

TEST_F(SaverFolder, ClipOfTheRecordersFramesIsSavedAsAGif)
{
    ClipRecorder::Settings settings;
    settings.width = 6;
    settings.height = 4;
    settings.framesPerSecond = 15;
    ClipRecorder recorder(settings);
    PictureSaver saver(PicturesFolder{folder, {}});
    for (int i = 0; i < 20; ++i) {
        std::vector<std::uint8_t> frame(6 * 4 * 4, 255);
        // The corner's red goes from 0 to 190 in steps of 10. With white that makes 21 colours in
        // the clip, few enough for a GIF to hold exactly, so the last frame can be compared for
        // equality.
        frame[0] = static_cast<std::uint8_t>(10 * i); // one pixel changes
        const ClipTime now{i * 1'000'000LL / 15};
        ASSERT_TRUE(recorder.due(now));
        recorder.offer(now, frame);
        // Waiting for a snapshot after each offer keeps the loop in step with the recorder before
        // the next frame is due.
        recorder.snapshotLater().wait();
    }
    saver.saveClip(someTime(), recorder.snapshotLater());
    // Nothing has been polled yet, so the save counts as unfinished even if the file is already
    // written; the count is back at 0 once the report is taken.
    EXPECT_EQ(saver.unfinished(), 1u);
    const PictureSaver::Report report = nextReport(saver);
    ASSERT_TRUE(report.saved) << report.line;
    EXPECT_EQ(report.path, folder / "cinderwell-2026-12-15-104501.gif");
    EXPECT_EQ(report.line, "Saved cinderwell-2026-12-15-104501.gif");
    EXPECT_EQ(saver.unfinished(), 0u);

    const DecodedGif gif = decodeGifFile(report.path.string());
    ASSERT_TRUE(gif.ok) << gif.error;
    ASSERT_EQ(gif.frames.size(), 20u);
    EXPECT_EQ(gif.width, 6);
    EXPECT_EQ(gif.at(19, 0, 0), (DecodedGif::Rgb{190, 255, 255}));
    EXPECT_EQ(gif.at(19, 5, 3), (DecodedGif::Rgb{255, 255, 255}));
}

TEST_F(SaverFolder, ClipTooLargeIsWrittenAgainSmaller)
{
    // Scrolling dirt of random shades: more colours than a GIF holds, and
    // every pixel changed every frame.
    ClipRecorder::Settings settings;
    settings.width = 48;
    settings.height = 48;
    ClipRecorder recorder(settings);
    std::mt19937 random(5489);
    std::vector<std::uint8_t> world(48 * (48 + 20) * 4, 255);
    for (std::size_t i = 0; i < world.size(); i += 4) {
        world[i] = static_cast<std::uint8_t>(150 + random() % 21);
        world[i + 1] = static_cast<std::uint8_t>(72 + random() % 21);
        world[i + 2] = static_cast<std::uint8_t>(35 + random() % 21);
    }
    for (int i = 0; i < 20; ++i) {
        // Frame i starts at row i of a strip 68 rows high. The last one covers rows 19 to 66, so
        // the span stays inside.
        const auto top = world.begin() + i * 48 * 4;
        ASSERT_TRUE(recorder.offerWhenFree(ClipTime{i * 1'000'000LL / 15}, std::span(&*top, 48 * 48 * 4)));
    }
    ClipSnapshot clip = recorder.snapshotLater().wait();
    std::size_t exactSize = 0;
    // A trial run that only counts bytes gives the exact size, and half of it becomes the limit.
    // No frame is offered afterwards, so the second snapshot holds the same clip.
    ASSERT_EQ(writeGifClip(clip, [&](std::span<const std::uint8_t> bytes) {
        exactSize += bytes.size();
        return true;
    }), "");

    PictureSaver saver(PicturesFolder{folder, {}});
    saver.saveClip(someTime(), recorder.snapshotLater(), exactSize / 2);
    const PictureSaver::Report report = nextReport(saver);
    ASSERT_TRUE(report.saved) << report.line;
    EXPECT_LE(fs::file_size(report.path), exactSize / 2);
    const DecodedGif gif = decodeGifFile(report.path.string());
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_EQ(gif.frames.size(), 20u);
}

TEST_F(SaverFolder, ScreenshotsNeverReplaceEachOther)
{
    PictureSaver saver(PicturesFolder{folder, {}});
    for (const char* text : {"first", "second"}) {
        // Both are asked for with the same time before a report is fetched, so the second must
        // move on to copy number 2. Each callback owns its text and does not depend on the loop
        // variable.
        saver.saveScreenshot(someTime(), [text = std::string(text)](const fs::path& path, int) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
            return std::string();
        });
    }
    const PictureSaver::Report first = nextReport(saver);
    const PictureSaver::Report second = nextReport(saver);
    EXPECT_EQ(first.path, folder / "cinderwell-2026-12-15-104501.png");
    EXPECT_EQ(second.path, folder / "cinderwell-2026-12-15-104501-2.png");
    EXPECT_EQ(saver.poll(), std::nullopt);
}

TEST_F(SaverFolder, FailuresComeBackAsOneLineNamingThePath)
{
    std::ofstream(root / "Pictures") << "a file";
    PictureSaver saver(PicturesFolder{folder, {}});
    // This recorder has no frames either, but the trouble with the folder is what gets reported.
    ClipRecorder recorder(ClipRecorder::Settings{});
    saver.saveClip(someTime(), recorder.snapshotLater());
    const PictureSaver::Report report = nextReport(saver);
    EXPECT_FALSE(report.saved);
    EXPECT_TRUE(report.path.empty());
    EXPECT_EQ(report.line, "Cannot save " + folder.string() + ": " + (root / "Pictures").string() + " is not a folder");

    // With no folder at all, the reason given here ends up in the line, although the callback
    // itself would report success.
    PictureSaver nowhere(PicturesFolder{{}, "HOME is not set, so there is no pictures folder"});
    nowhere.saveScreenshot(someTime(), [](const fs::path&, int) { return std::string(); });
    EXPECT_EQ(nextReport(nowhere).line, "Cannot save a picture: HOME is not set, so there is no pictures folder");
}

TEST_F(SaverFolder, NothingRecordedIsSaidSo)
{
    PictureSaver saver(PicturesFolder{folder, {}});
    ClipRecorder recorder(ClipRecorder::Settings{});
    saver.saveClip(someTime(), recorder.snapshotLater());
    const PictureSaver::Report report = nextReport(saver);
    EXPECT_FALSE(report.saved);
    EXPECT_NE(report.line.find("nothing recorded"), std::string::npos) << report.line;
    // is_empty throws for a missing folder, so this also shows that the folder was made and that
    // no file was left in it.
    EXPECT_TRUE(fs::is_empty(folder));
}
