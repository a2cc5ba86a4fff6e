#include "Game.h"

int main(int argc, char* argv[])
{
    Game game(800, 600, "Cinderwell", 500, 500, 1, 12);
    game.parseArguments(argc, argv);
    game.run();
    return 0;
}
