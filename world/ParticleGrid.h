#pragma once

#include "Color.h"
#include "IntRange.h"
#include "Material.h"
#include "Particle.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <thread>
#include <vector>

// The world: width x height cells, each referring to one particle of a pool
// whose slots never move. Moving a particle exchanges two cell entries.
class ParticleGrid {
public:
    // Worker argument of a slot-ordered pass: slots [begin, end) of grid.
    struct PartThread {
        ParticleGrid* grid = nullptr;
        std::int32_t begin = 0;
        std::int32_t end = 0;
        std::mt19937* rng = nullptr;
    };

    // A seed makes the run reproducible; without one the generators are
    // seeded from the clock.
    ParticleGrid(std::int32_t width, std::int32_t height, std::optional<std::uint32_t> seed = std::nullopt);
    ~ParticleGrid();
    ParticleGrid(const ParticleGrid&) = delete;
    ParticleGrid& operator=(const ParticleGrid&) = delete;

    bool contains(std::int32_t x, std::int32_t y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height;
    }
    std::int32_t indexOf(std::int32_t x, std::int32_t y) const { return x + y * width; }
    std::int32_t cellCount() const { return width * height; }

    // The particle in cell (x, y), or null outside the grid. The pointer
    // follows that particle if it moves: use it at once.
    Particle* getParticle(std::int32_t x, std::int32_t y)
    {
        return contains(x, y) ? &particles[static_cast<std::size_t>(cells[static_cast<std::size_t>(indexOf(x, y))])]
                              : nullptr;
    }
    const Particle* getParticle(std::int32_t x, std::int32_t y) const
    {
        return const_cast<ParticleGrid*>(this)->getParticle(x, y);
    }

    // The raster colour of cell (x, y); transparent outside the grid.
    Color getColor(std::int32_t x, std::int32_t y) const;

    // Copies the whole record into the particle of the cell named by its own
    // x, y; nothing happens outside the grid.
    void setParticle(const Particle& particle);

    // Exchanges the particles of two cells inside the grid and rewrites their
    // positions. The cells' step marks travel with them.
    void swapParticles(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

    // Adds a colour to one raster entry (each channel saturating at 255), then
    // limits its alpha to 200. Used for the beam's marks.
    void tint(std::int32_t col, std::int32_t row, Color color);

    // Single-threaded particle pass over every pool slot with the grid's rng.
    void update();
    // Raster pass: every cell's colour from the particle it refers to.
    void updateColors();
    // Updates the particles of slots [begin, end) in ascending order.
    static void updatePart(PartThread part);

    // First fill of the world: a dirt band over the first generated rows.
    void initialize();
    // Moves the world up by n rows (1 <= n < height), feeding new terrain in at the bottom.
    void scroll(std::int32_t n);
    // Fills the next terrain buffer; the function of generatorThread.
    static void generateTerrain(ParticleGrid* grid);
    void fillBlob(std::vector<Particle>& buffer, std::int32_t x, std::int32_t y, Material m, std::int32_t budget);
    void randomWalk(std::vector<Particle>& buffer, std::int32_t x, std::int32_t y, Material m, std::int32_t steps);

    // Waits for a terrain generation in progress, if any.
    void waitForTerrain();

    std::array<IntRange, 9> veinOdds{};
    IntRange lifeDist{20, 100};
    IntRange veinCountDist{1, 5};
    IntRange caveCountDist{10, 20};
    IntRange blobSizeDist{50, 250};
    IntRange walkLengthDist{1000, 10000};
    IntRange sandWalkLengthDist{50, 1000};
    IntRange xDist{};
    IntRange yDist{};
    std::mt19937 rng;         // the single-threaded pass
    std::mt19937 terrainRng;  // terrain generation, on the generator thread only
    std::int32_t width;
    std::int32_t height;
    std::vector<std::int32_t> cells;     // row-major: pool slot of each cell
    std::vector<Particle> particles;     // the pool
    std::vector<Color> colors;           // row-major raster, the texture's layout
    std::vector<std::uint8_t> stepMarks; // per cell: the step parity its particle was last updated in
    std::vector<Particle> terrainA;
    std::vector<Particle> terrainB;
    bool readingA = true;
    bool fillingA = true;
    std::int32_t rowsUsed = 0;
    std::thread generatorThread;

private:
    void startTerrain();
    void copyTerrainRow(const std::vector<Particle>& source, std::int32_t sourceRow, std::int32_t worldRow);
};
