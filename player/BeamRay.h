#pragma once

#include "Color.h"
#include "IntRange.h"
#include "Material.h"
#include "Mt19937.h"
#include "ParticleGrid.h"

#include <cstdint>

// One of the digging beam's seven rays. It marks every cell it crosses in the
// grid's raster and spends its energy on what it meets: it blasts dirt,
// absorbs sand, sets plant and oil alight, glances off stone and bends where
// it enters or leaves a liquid.
class BeamRay {
public:
    static constexpr Color markColor{255, 0, 0, 200};
    static constexpr std::int32_t startEnergy = 100;

    // Draws come from the player's own generator with the player's ranges.
    BeamRay(ParticleGrid& grid, Mt19937& rng, IntRange scatterDistribution, IntRange igniteDistribution);

    // Puts the ray at (startX, startY) heading along angle, whose cosine and
    // sine are c and s. False when the start cell lies outside the grid.
    bool start(float startX, float startY, float angle, float c, float s);
    // One iteration on the current cell; false once the ray is over.
    bool iterate();
    // Iterates until the ray has spent its energy or left the grid.
    void run();

    float fx = 0.0f;
    float fy = 0.0f;
    float heading = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
    std::int32_t energy = 0;
    std::int32_t cooldown = 0;
    bool submerged = false;
    // The particle in the ray's current cell, read through the grid's const
    // road; the ray changes it through the grid's writes.
    const Particle* particle = nullptr;

private:
    enum class Next { Advance, Stay };

    Next actOn(std::int32_t col, std::int32_t row);
    Next glance(std::int32_t col, std::int32_t row);
    Next crossLiquid(Material material);
    Next hit(Material material);
    void turn(double by);
    void ignite(const Particle& target);
    bool advance();

    ParticleGrid& grid;
    Mt19937& rng;
    IntRange scatterDistribution;
    IntRange igniteDistribution;
};
