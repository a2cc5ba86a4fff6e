#include "Notice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;

// The notice's seconds count from its first frame, however late that comes,
// and a new notice replaces the old one with seconds of its own.
TEST(Notice, ShowsFromItsFirstFrameForItsTimeThenNever)
{
    const Notice::Clock::time_point start{};
    Notice notice;
    EXPECT_TRUE(notice.linesForFrame(start).empty());

    const std::vector<std::string> problem{"settings.ini: line 2: bad value 'loud' for volume"};
    notice.show(problem, 10s);
    const auto firstFrame = start + 30s; // a slow start
    EXPECT_EQ(notice.linesForFrame(firstFrame), problem);
    EXPECT_EQ(notice.linesForFrame(firstFrame + 9999ms), problem);
    EXPECT_TRUE(notice.linesForFrame(firstFrame + 10s).empty());
    EXPECT_TRUE(notice.linesForFrame(firstFrame).empty()) << "gone for good";

    const std::vector<std::string> saved{"screenshot-1.png"};
    notice.show(problem, 10s);
    notice.show(saved, 3s);
    EXPECT_EQ(notice.linesForFrame(firstFrame + 60s), saved);
    EXPECT_TRUE(notice.linesForFrame(firstFrame + 63s).empty());
}
