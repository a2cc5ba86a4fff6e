/*
 * Picks one of three ways to run, a replay without a window, a replay in a window or a recorded
 * session, and turns its outcome into the exit status. Standard streams and signal handlers are
 * set up before the options are parsed.
 */
#include "DisplayCheck.h"
#include "RunModes.h"
#include "RunOptions.h"
#include "ShutdownSignals.h"
#include "StandardStreams.h"

#include <cstdlib>
#include <iostream>
#include <variant>

namespace {

int runAsAsked(const RunOptions& options, int argc, char* argv[])
{
    if (options.headless)
        return replayHeadless(*options.replay, options.workers);
    // Comes after the headless branch, so that mode does not depend on a display.
    const DisplayConnection display(std::getenv("DISPLAY"));
    if (display.problem()) {
        std::cerr << *display.problem() << '\n';
        return 1;
    }
    if (options.replay)
        return replayInWindow(*options.replay, options.workers, argc, argv);
    return playRecorded(options, argc, argv);
}

} // namespace

int main(int argc, char* argv[])
{
    fillClosedStandardStreams();
    ShutdownSignals::install();
    const auto parsed = parseRunOptions(argc, argv);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "cinderwell: " << *error << '\n';
        // Options that do not parse end with 2, a display problem with 1.
        return 2;
    }
    const RunOptions options = fromCallerFolder(std::get<RunOptions>(parsed), std::getenv("CINDERWELL_CALLER_FOLDER"));
    const int status = runAsAsked(options, argc, argv);
    // After a caught shutdown signal this does not return: the process ends by that signal, so its
    // parent sees the signal instead of status.
    ShutdownSignals::endAsReceived();
    return status;
}
