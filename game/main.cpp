#include "DisplayCheck.h"
#include "RunModes.h"
#include "RunOptions.h"

#include <cstdlib>
#include <iostream>
#include <variant>

int main(int argc, char* argv[])
{
    const auto parsed = parseRunOptions(argc, argv);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "cinderwell: " << *error << '\n';
        return 2;
    }
    const RunOptions& options = std::get<RunOptions>(parsed);
    if (options.headless)
        return replayHeadless(*options.replay, options.workers);
    const DisplayConnection display(std::getenv("DISPLAY"));
    if (display.problem()) {
        std::cerr << *display.problem() << '\n';
        return 1;
    }
    if (options.replay)
        return replayInWindow(*options.replay, options.workers, argc, argv);
    return playRecorded(options, argc, argv);
}
