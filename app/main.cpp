#include "CommandLine.h"
#include "DisplayCheck.h"
#include "RunModes.h"
#include "RunOptions.h"
#include "ShutdownSignals.h"
#include "StandardStreams.h"
#include "StartUp.h"

#include <cstdlib>
#include <iostream>
#include <variant>

namespace {

int runAsAsked(const CommandLineOptions& commandLine, const RunOptions& options, int argc, char* argv[])
{
    if (options.headless)
        return replayHeadless(*options.replay, options.workers);
    const DisplayConnection display(std::getenv("DISPLAY"));
    if (display.problem()) {
        std::cerr << *display.problem() << '\n';
        return 1;
    }
    if (options.replay)
        return replayInWindow(*options.replay, options.workers, argc, argv);
    return playRecorded(options, commandLine, argc, argv);
}

} // namespace

int main(int argc, char* argv[])
{
    fillClosedStandardStreams();
    const CommandLineOptions commandLine = parseCommandLine(argc, argv);
    if (const auto status = answerWithoutWindow(commandLine, std::cout))
        return *status;
    // A recording that cannot be made or read as asked is no run to start.
    const auto parsed = parseRunOptions(argc, argv);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "cinderwell: " << *error << '\n';
        return 2;
    }
    reportArgumentProblems(commandLine, std::cerr);
    ShutdownSignals::install();
    const RunOptions options = fromCallerFolder(std::get<RunOptions>(parsed), std::getenv("CINDERWELL_CALLER_FOLDER"));
    const int status = runAsAsked(commandLine, options, argc, argv);
    ShutdownSignals::endAsReceived();
    return status;
}
