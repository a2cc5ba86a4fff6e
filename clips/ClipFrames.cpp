/*
 * Turns the frames' microsecond times into whole-centisecond delays by rounding each frame's end
 * against the first frame's time and taking the differences between neighbours.
 */
#include "ClipFrames.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t microsecondsPerCentisecond = 10'000;
constexpr int shortestDelay = 2;
constexpr int longestDelay = 65'535; // the field is 16 bits

std::int64_t centisecondsBetween(ClipTime from, ClipTime to)
{
    return std::llround(static_cast<double>((to - from).count()) / microsecondsPerCentisecond);
}

} // namespace

std::vector<int> centisecondDelays(const ClipFrames& frames)
{
    std::vector<int> delays;
    const std::size_t count = frames.count();
    if (count == 0)
        return delays;
    const ClipTime start = frames.time(0);
    std::int64_t shownFrom = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ClipTime next = i + 1 < count ? frames.time(i + 1) : frames.end();
        // Measured from the first frame, so rounding errors do not pile up: ends at 66,666 and
        // 133,332 µs round to 7 and 13, giving delays 7 and 6.
        const std::int64_t shownUntil = centisecondsBetween(start, next);
        delays.push_back(static_cast<int>(std::clamp<std::int64_t>(shownUntil - shownFrom, shortestDelay, longestDelay)));
        shownFrom = shownUntil;
    }
    return delays;
}
