#include "Game.h"
#include "SpawnRanges.h"

IntRange redChanceDist{0, 10};
IntRange edgeDist{1, 4};
IntRange spawnXDist{0, 0};
IntRange spawnYDist{0, 0};
IntRange spawnHealthDist{500, 2000};
IntRange spawnIntervalDist{10000, 20000};
RealRange turnRateDist{0.0f, 0.05f};
RealRange speedDist{0.5f, 2.5f};

// Bringing enemies in from the edges arrives with the enemies' own movement;
// until then an attempt finds nothing to do and the loop's clock runs on.
void Game::spawnEnemy() {}
