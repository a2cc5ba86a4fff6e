#pragma once

#include "IntRange.h"
#include "RealRange.h"

// The spawner's draws, all from Game::rng. The position ranges start at
// (0, 0); the game sets their upper bounds to the world size when it is built.
extern IntRange redChanceDist;     // red when the draw is 0
extern IntRange edgeDist;          // 1 top, 2 right, 3 bottom, 4 left
extern IntRange spawnXDist;
extern IntRange spawnYDist;
extern IntRange spawnHealthDist;
extern IntRange spawnIntervalDist; // milliseconds between spawn attempts
extern RealRange turnRateDist;     // radians per update
extern RealRange speedDist;        // cells per update
