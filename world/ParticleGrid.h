#pragma once

#include "Color.h"
#include "IntRange.h"
#include "Material.h"
#include "MaterialRules.h"
#include "Mt19937.h"
#include "Particle.h"

#include <array>
#include <cstdint>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

// The world: width x height cells, each referring to one particle of a pool
// whose slots never move. Moving a particle exchanges two cell entries.
class ParticleGrid {
public:
    // A seed makes the run reproducible; without one the generators are
    // seeded from the clock. A size the world cannot hold (no cell, or more
    // cells than 32-bit slot numbers reach) throws std::invalid_argument.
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
    //
    // This is the road by which code outside the world changes a particle
    // (Particle::setMaterial, Particle::damage, its step counts): handing out
    // a particle that may be written marks its cell stale, and the next step
    // (or raster pass) first rereads every stale cell's record into the
    // cell's bytes. Reading through a const grid marks nothing.
    Particle* getParticle(std::int32_t x, std::int32_t y)
    {
        if (!contains(x, y))
            return nullptr;
        cellTags[static_cast<std::size_t>(indexOf(x, y))] |= tagStaleBit;
        cellsTouched = true;
        return &particles[slotOf(x, y)];
    }
    const Particle* getParticle(std::int32_t x, std::int32_t y) const
    {
        return contains(x, y) ? &particles[slotOf(x, y)] : nullptr;
    }
    // The particle in a cell inside the grid, for the world's own rules,
    // which keep the cell's bytes true as they write (setMaterialOf, damage,
    // swapParticles); it marks nothing.
    Particle& recordAt(std::int32_t x, std::int32_t y) { return particles[slotOf(x, y)]; }
    Particle& recordIn(std::int32_t cell)
    {
        return particles[static_cast<std::size_t>(cells[static_cast<std::size_t>(cell)])];
    }
    const Particle& recordIn(std::int32_t cell) const
    {
        return particles[static_cast<std::size_t>(cells[static_cast<std::size_t>(cell)])];
    }

    // Each cell keeps a one-byte tag beside its pool slot, so that the
    // threaded step leaves the records of quiet cells alone:
    //   bits 0-3  the material of its particle (unknown values read as 9);
    //   bit 4     the particle is settled (see isSettled);
    //   bit 5     stale: the particle may have changed since the cell's
    //             bytes and raster entry were written (it changed colour,
    //             the beam tinted the cell, or getParticle handed it out);
    //   bit 6     the particle is at rest (both step counts zero);
    //   bit 7     the step mark, flipped for each particle the step updates.
    // Tags and raster entries travel with their particles in every swap.
    static constexpr std::uint8_t tagMaterialBits = 0x0F;
    static constexpr std::uint8_t tagSettledBit = 0x10;
    static constexpr std::uint8_t tagStaleBit = 0x20;
    static constexpr std::uint8_t tagRestingBit = 0x40;
    static constexpr std::uint8_t tagMarkBit = 0x80;
    static constexpr std::uint8_t unknownMaterialTag = 9; // any value above Fire

    static std::uint8_t materialTag(Material m)
    {
        return m > Material::Fire ? unknownMaterialTag : static_cast<std::uint8_t>(m);
    }
    // The material in a cell as its tag records it; no record is read.
    std::uint8_t tagAt(std::int32_t cell) const { return cellTags[static_cast<std::size_t>(cell)] & tagMaterialBits; }

    // Each cell also keeps its particle's life as a byte, so that whether
    // dirt is held by its neighbours can be told without reading their
    // records. A life outside 0..254 reads as lifeUnknown.
    static constexpr std::uint8_t lifeUnknown = 255;
    static std::uint8_t lifeByte(std::int32_t life)
    {
        return life >= 0 && life < lifeUnknown ? static_cast<std::uint8_t>(life) : lifeUnknown;
    }

    // The life of the particle in a cell inside the grid, from the cell's
    // life byte when that tells it, which saves a trip to the record: the
    // byte holds the life unless it does not fit, or unless the cell is stale
    // (its particle was handed out for writing and may have changed since).
    std::int32_t lifeIn(std::int32_t cell) const
    {
        const auto at = static_cast<std::size_t>(cell);
        const std::uint8_t byte = cellLife[at];
        if (byte != lifeUnknown && (cellTags[at] & tagStaleBit) == 0)
            return byte;
        return recordIn(cell).life;
    }

    // Rewrites the tag and life byte of the particle's cell from the
    // particle, keeping the mark. Returns that cell.
    std::size_t refreshTag(const Particle& particle, bool colorChanged)
    {
        const auto cell = static_cast<std::size_t>(indexOf(particle.x, particle.y));
        std::uint8_t& tag = cellTags[cell];
        const bool resting = particle.velX == 0 && particle.velY == 0;
        const bool stale = colorChanged || (tag & tagStaleBit) != 0;
        tag = static_cast<std::uint8_t>((tag & tagMarkBit) | materialTag(particle.material) |
                                        (isSettled(particle) ? tagSettledBit : 0) | (resting ? tagRestingBit : 0) |
                                        (stale ? tagStaleBit : 0));
        cellLife[cell] = lifeByte(particle.life);
        noteRowWritten(particle.y);
        return cell;
    }

    // Per row: whether a write may have changed what a cell of it holds (a
    // material, a life, step counts) in the step under way or since the last
    // one (rowWrittenNow), or in the step before (rowWrittenEarlier). A row
    // whose cells were all quiet when the step last looked at them stays so
    // until it or a row beside it is written: the step passes such a row
    // over whole. Every operation that changes a cell notes its row here.
    static constexpr std::uint8_t rowWrittenNow = 1;
    static constexpr std::uint8_t rowWrittenEarlier = 2;
    std::vector<std::uint8_t> rowWrites;
    void noteRowWritten(std::int32_t row) { rowWrites[static_cast<std::size_t>(row)] |= rowWrittenNow; }
    void noteEveryRowWritten();
    // Nothing was written in the row or in a row beside it, now or earlier.
    bool isUnwrittenAround(std::int32_t row) const
    {
        const bool aboveWritten = row > 0 && rowWrites[static_cast<std::size_t>(row - 1)] != 0;
        const bool belowWritten = row + 1 < height && rowWrites[static_cast<std::size_t>(row + 1)] != 0;
        return rowWrites[static_cast<std::size_t>(row)] == 0 && !aboveWritten && !belowWritten;
    }
    // Called as a step starts: what was written now becomes earlier, and
    // what was written earlier is forgotten.
    void ageRowWrites();
    // Rereads the record of every cell marked stale since the last time
    // into the cell's bytes (the raster entry follows in the raster pass).
    // The step does this first; between steps the bytes of a handed-out
    // particle may lag its record.
    void settleTouchedCells();
    // A particle was handed out for writing since the last settling.
    bool cellsTouched = false;

    // The particle's own setMaterial and damage, made by the world's own
    // rules: the record and its cell's bytes together.
    void setMaterialOf(Particle& particle, Material m)
    {
        particle.setMaterial(m);
        refreshTag(particle, true);
    }
    void damage(Particle& particle, std::int32_t amount)
    {
        const Material before = particle.material;
        particle.damage(amount);
        refreshTag(particle, particle.material != before);
    }

    // The raster colour of cell (x, y); transparent outside the grid.
    Color getColor(std::int32_t x, std::int32_t y) const;

    // Copies the whole record into the particle of the cell named by its own
    // x, y, and the cell's bytes with it; nothing happens outside the grid.
    void setParticle(const Particle& particle);

    // Exchanges the particles of two cells inside the grid and rewrites their
    // positions. The cells' step marks travel with them.
    void swapParticles(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        arrays().swap(indexOf(x1, y1), x1, y1, indexOf(x2, y2), x2, y2);
    }

    // The grid's arrays held in a local value, for a mover making a run of
    // exchanges: every byte an exchange writes could, as far as the compiler
    // knows, change the grid's own members, and reading them again after
    // each write would make every step of a move wait for the one before.
    struct CellArrays {
        std::int32_t* slots;
        std::uint8_t* tags;
        std::uint8_t* lives;
        Color* colors;
        Particle* records;
        std::uint8_t* rowWrites;
        std::int32_t width;
        std::int32_t height;

        std::uint8_t materialIn(std::int32_t cell) const { return tags[cell] & tagMaterialBits; }
        // swapParticles for cells whose numbers the caller holds.
        void swap(std::int32_t first, std::int32_t x1, std::int32_t y1, std::int32_t second, std::int32_t x2,
                  std::int32_t y2) const
        {
            const std::int32_t slotFirst = slots[first];
            const std::int32_t slotSecond = slots[second];
            slots[first] = slotSecond;
            slots[second] = slotFirst;
            std::swap(tags[first], tags[second]);
            std::swap(lives[first], lives[second]);
            std::swap(colors[first], colors[second]);
            records[slotSecond].x = x1;
            records[slotSecond].y = y1;
            records[slotFirst].x = x2;
            records[slotFirst].y = y2;
            rowWrites[y1] |= rowWrittenNow;
            rowWrites[y2] |= rowWrittenNow;
        }
    };
    CellArrays arrays()
    {
        return {cells.data(),     cellTags.data(),  cellLife.data(), colors.data(),
                particles.data(), rowWrites.data(), width,           height};
    }

    // Adds a colour to one raster entry (each channel saturating at 255), then
    // limits its alpha to 200. Used for the beam's marks.
    void tint(std::int32_t col, std::int32_t row, Color color);

    // Single-threaded particle pass over every pool slot with the grid's rng.
    void update();
    // Raster pass: every cell's colour from the particle it refers to.
    void updateColors();
    // The same result, reading only the cells whose colour went stale.
    void refreshStaleColors(std::int32_t firstCell, std::int32_t endCell);

    // First fill of the world: a dirt band over the first generated rows.
    void initialize();
    // Moves the world up by n rows (1 <= n < height), feeding new terrain in at
    // the bottom. Fewer than 1 does nothing; more than height acts as height.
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
    Mt19937 rng;         // the single-threaded pass
    Mt19937 terrainRng;  // terrain generation, on the generator thread only
    Mt19937 terrainShadeRng; // the shades of its dirt, likewise
    std::int32_t width;
    std::int32_t height;
    std::vector<std::int32_t> cells;     // row-major: pool slot of each cell
    std::vector<Particle> particles;     // the pool
    std::vector<Color> colors;           // row-major raster, the texture's layout
    std::vector<std::uint8_t> cellTags;  // per cell: see refreshTag
    std::vector<std::uint8_t> cellLife;  // per cell: see lifeByte
    std::vector<Particle> terrainA;
    std::vector<Particle> terrainB;
    bool readingA = true;
    bool fillingA = true;
    std::int32_t rowsUsed = 0;
    std::thread generatorThread;

private:
    std::size_t slotOf(std::int32_t x, std::int32_t y) const
    {
        return static_cast<std::size_t>(cells[static_cast<std::size_t>(indexOf(x, y))]);
    }
    void refreshColors(std::int32_t firstCell, std::int32_t endCell, bool onlyStale);
    void startTerrain();
    void copyTerrainRow(const std::vector<Particle>& source, std::int32_t sourceRow, std::int32_t worldRow);
};
