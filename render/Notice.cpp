/*
 * Expiry is noticed only when a frame asks for the lines.
 */
#include "Notice.h"

#include <utility>

void Notice::show(std::vector<std::string> lines, Clock::duration time)
{
    shown = std::move(lines);
    shownFor = time;
    // A deadline left from the previous notice would cut this one short.
    until.reset();
}

const std::vector<std::string>& Notice::linesForFrame(Clock::time_point now)
{
    if (shown.empty())
        return shown;
    if (!until)
        until = now + shownFor;
    if (now >= *until)
        shown.clear();
    return shown;
}
