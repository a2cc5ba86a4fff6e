#include "DisplayCheck.h"
#include "Game.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[])
{
    const DisplayConnection display(std::getenv("DISPLAY"));
    if (display.problem()) {
        std::cerr << *display.problem() << '\n';
        return 1;
    }
    Game game(800, 600, "Cinderwell", 500, 500, 1, 12);
    game.parseArguments(argc, argv);
    game.run();
    return 0;
}
