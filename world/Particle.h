#pragma once

#include "Color.h"
#include "IntRange.h"
#include "Material.h"
#include "Mt19937.h"

#include <cstdint>

class ParticleGrid;

// Shade offsets of freshly made dirt, the direction coin (0 = left, 1 = right)
// and the sideways drift of falling grains.
inline constexpr IntRange dirtShadeDist{-10, 10};
inline constexpr IntRange coinDist{0, 1};
inline constexpr IntRange driftDist{-1, 1};

// The record held by every cell of the world: seven 32-bit fields.
struct Particle {
    Material material;
    std::int32_t x;
    std::int32_t y;
    std::int32_t velX; // cells still to travel sideways, sign is the direction
    std::int32_t velY; // cells still to travel vertically, negative is up
    std::int32_t life; // hit points; below zero the particle turns Empty
    Color color;

    // The one world every particle lives in; set by the game at start-up.
    static ParticleGrid* grid;

    // Colours from the creation palette; Dirt gets a random shade.
    Particle(Material material, std::int32_t x, std::int32_t y, std::int32_t velX, std::int32_t velY,
             std::int32_t life);

    // Changes the material and recolours from the set palette; nothing else changes.
    void setMaterial(Material newMaterial);

    // Subtracts from life; a particle whose life goes below zero turns Empty.
    void damage(std::int32_t amount);

    // A particle of the world is updated, moved and changed through its
    // grid, which keeps the cell's bytes with the record: the material rules
    // (MaterialRules.cpp) update and move it, ParticleGrid::updateAt updates
    // one, and damageAt and setMaterialAt are these two for a cell.
};

static_assert(sizeof(Particle) == 28, "a particle is seven 32-bit fields");

// Dirt shades are drawn in a fixed order: a thread that makes dirt of its own
// (the terrain generator) draws from its own generator while a
// DirtShadesFrom lives on it; every other draw comes from one process-wide
// generator (seed 5489 until a run gives it its stream), which the main
// thread alone uses.
void seedDirtShades(const Mt19937& stream);
// The process-wide generator as it stands, and setting it so: a saved run
// goes on with the shades it would have drawn.
Mt19937 dirtShadesNow();
void restoreDirtShades(const Mt19937& shades);
class DirtShadesFrom {
public:
    explicit DirtShadesFrom(Mt19937& rng);
    ~DirtShadesFrom();
    DirtShadesFrom(const DirtShadesFrom&) = delete;
    DirtShadesFrom& operator=(const DirtShadesFrom&) = delete;

private:
    Mt19937* previous;
};

// Colour tables: the constructor's and setMaterial's palettes.
Color creationColor(Material material);
Color setColor(Material material, Color unchanged);
