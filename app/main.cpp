/*
 * Turns the command line into one run and its exit status. Help and version are answered before
 * anything else can stop the program. Otherwise main reports problems, installs the signal
 * handlers and resolves file names, then runAsAsked picks the mode.
 */
#include "CommandLine.h"
#include "DisplayCheck.h"
#include "RunModes.h"
#include "RunOptions.h"
#include "ShutdownSignals.h"
#include "StandardStreams.h"
#include "StartUp.h"

#include <cstdlib>
#include <iostream>

namespace {

int runAsAsked(const CommandLineOptions& commandLine, const RunOptions& options)
{
    // Comes before the display is opened, as this mode needs none; replay must be set here, the
    // pairing conflictOf demands.
    if (options.headless)
        return replayHeadless(*options.replay, options.workers);
    const DisplayConnection display(std::getenv("DISPLAY"));
    if (display.problem()) {
        std::cerr << *display.problem() << '\n';
        return 1;
    }
    // Tested before replay, since an export has both set and would otherwise play in the window.
    if (options.exportClip)
        return exportReplay(*options.replay, {*options.exportClip, options.from, options.to}, options.workers);
    if (options.replay)
        return replayInWindow(*options.replay, options.workers, commandLine);
    return playRecorded(options, commandLine);
}

} // namespace

int main(int argc, char* argv[])
{
    fillClosedStandardStreams();
    const CommandLineOptions commandLine = parseCommandLine(argc, argv);
    if (const auto status = answerWithoutWindow(commandLine, std::cout))
        return *status;
    reportArgumentProblems(commandLine, std::cerr);
    // A recording that cannot be made or read as asked is no run to start.
    if (!commandLine.runProblems.empty())
        return 2;
    ShutdownSignals::install();
    const RunOptions options = fromCallerFolder(commandLine.run, std::getenv("CINDERWELL_CALLER_FOLDER"));
    const int status = runAsAsked(commandLine, options);
    // After a caught signal this does not return, and status goes unused.
    ShutdownSignals::endAsReceived();
    return status;
}
