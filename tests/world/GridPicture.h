#pragma once

// Small worlds laid out as ASCII pictures, one character per cell:
//   .  empty   d  dirt    s  sand    #  stone   p  plant
//   w  water   a  acid    o  oil     f  fire
#include "ParticleGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

using Picture = std::vector<std::string>;

char symbolOf(Material m);
Material materialOf(char symbol);

// A grid of the picture's size with every cell laid out as drawn, each
// particle at rest with the given life. Terrain generation is finished.
std::unique_ptr<ParticleGrid> gridFromPicture(const Picture& rows, std::int32_t life = 100,
                                              std::uint32_t seed = 1234);

// Overwrites the cells of grid with the picture (which must match its size).
void layPicture(ParticleGrid& grid, const Picture& rows, std::int32_t life = 100);

Picture pictureOf(const ParticleGrid& grid);
std::string printed(const Picture& rows);

// The structure's invariants (see gridInconsistency) as a test assertion.
::testing::AssertionResult gridIsConsistent(const ParticleGrid& grid);

std::map<Material, std::int32_t> materialCounts(const ParticleGrid& grid);

// A hash of everything the next step could use: material, step counts and
// life of every cell. Colours are left out: dirt shades come from one
// process-wide generator, so two worlds built one after the other differ in
// shade alone.
std::uint64_t worldHash(const ParticleGrid& grid);

#define EXPECT_PICTURE(grid, ...) EXPECT_EQ(printed(pictureOf(grid)), printed(Picture __VA_ARGS__))
