#include "CommandLine.h"
#include "DisplayCheck.h"
#include "Game.h"
#include "PlayControls.h"
#include "ShutdownSignals.h"
#include "StandardStreams.h"
#include "StartUp.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[])
{
    fillClosedStandardStreams();
    const CommandLineOptions options = parseCommandLine(argc, argv);
    if (const auto status = answerWithoutWindow(options, std::cout))
        return *status;
    reportArgumentProblems(options, std::cerr);
    ShutdownSignals::install();
    const DisplayConnection display(std::getenv("DISPLAY"));
    if (display.problem()) {
        std::cerr << *display.problem() << '\n';
        return 1;
    }
    {
        Game game(800, 600, "Cinderwell", 500, 500, 1, 12);
        game.parseArguments(argc, argv);
        PlayControls controls(game, loadPlayerSettings(std::cerr), options);
        game.run();
    }
    ShutdownSignals::endAsReceived();
    return 0;
}
