#include "DisplayCheck.h"
#include "Game.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[])
{
    if (const auto problem = displayProblem(std::getenv("DISPLAY"))) {
        std::cerr << *problem << '\n';
        return 1;
    }
    Game game(800, 600, "Cinderwell", 500, 500, 1, 12);
    game.parseArguments(argc, argv);
    game.run();
    return 0;
}
