#pragma once

// The structure's invariants, told without any test framework so that the
// fuzzer can ask them after every operation as the tests do after a step.
#include "ParticleGrid.h"

#include <string>

// What is wrong with the grid, or an empty text when nothing is: cells is a
// permutation of the pool slots, every particle's x, y name the cell that
// refers to it, every cell's tag and life byte tell its particle's material,
// settling, rest and life truly, and its raster entry is the particle's
// colour unless the tag marks it stale; every cell carries the same step
// mark; and a row the next step would pass over whole holds quiet cells
// only. Every write keeps the cells' bytes true at once, so all of this holds
// between any two operations.
std::string gridInconsistency(const ParticleGrid& grid);

// The first cell whose particle is of no known material, or an empty text.
std::string unknownMaterial(const ParticleGrid& grid);
