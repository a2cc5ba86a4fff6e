#pragma once

// The structure's invariants, told without any test framework so that the
// fuzzer can ask them after every operation as the tests do after a step.
#include "ParticleGrid.h"

#include <string>

// What is wrong with the grid, or an empty text when nothing is: cells is a
// permutation of the pool slots, every particle's x, y name the cell that
// refers to it, and every cell's tag tells its particle's material and rest
// truly, and which raster entries are not yet the particle's colour, unless
// the cell was handed out for writing and waits to be reread; every cell
// carries the same step mark; and a row the next step would pass over whole
// holds quiet cells only.
std::string gridInconsistency(const ParticleGrid& grid);

// The first cell whose particle is of no known material, or an empty text.
std::string unknownMaterial(const ParticleGrid& grid);
