#include "DisplayCheck.h"
#include "Game.h"
#include "ShutdownSignals.h"
#include "StandardStreams.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[])
{
    fillClosedStandardStreams();
    ShutdownSignals::install();
    const DisplayConnection display(std::getenv("DISPLAY"));
    if (display.problem()) {
        std::cerr << *display.problem() << '\n';
        return 1;
    }
    {
        Game game(800, 600, "Cinderwell", 500, 500, 1, 12);
        game.parseArguments(argc, argv);
        game.run();
    }
    ShutdownSignals::endAsReceived();
    return 0;
}
