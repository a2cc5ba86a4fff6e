#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A few lines in the top margin for a few seconds, for what the player
// should hear of even without a terminal: a problem with the settings file,
// say. Its seconds count from the first frame that shows it, so that a slow
// start does not use them up. Shown again, it replaces what it showed.
class Notice {
public:
    using Clock = std::chrono::steady_clock;

    void show(std::vector<std::string> lines, Clock::duration shownFor);
    // The lines a frame drawn at now shows: the notice's until its time is
    // up, which the first such frame starts; none after.
    const std::vector<std::string>& linesForFrame(Clock::time_point now = Clock::now());
    // The lines waiting for their first frame or on the screen, none after.
    const std::vector<std::string>& lines() const { return shown; }

private:
    std::vector<std::string> shown;
    Clock::duration shownFor{};
    std::optional<Clock::time_point> until; // set by the first frame
};
