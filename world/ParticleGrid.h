#pragma once

#include "Color.h"
#include "IntRange.h"
#include "Material.h"
#include "MaterialRules.h"
#include "Mt19937.h"
#include "Particle.h"
#include "StateReader.h"
#include "StateWriter.h"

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
    // A seed makes the run reproducible: the grid's generators take their
    // streams of the run with that seed (RunStream.h); without one, of a run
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

    // ---- Reading: the const road, which marks nothing ----

    // The particle in cell (x, y), or null outside the grid. The pointer
    // follows that particle if it moves: use it at once. Code outside the
    // world changes particles through the grid's named writes below, never
    // through this pointer.
    const Particle* getParticle(std::int32_t x, std::int32_t y) const
    {
        return contains(x, y) ? &pool[slotOf(x, y)] : nullptr;
    }
    // The raster colour of cell (x, y); transparent outside the grid.
    Color getColor(std::int32_t x, std::int32_t y) const;

    // The arrays as they stand, to read: the raster the renderer uploads
    // whole, and for the checks of the grid's invariants the cell index,
    // the pool and the cells' bytes.
    const std::vector<Color>& colors() const { return raster; }
    const std::vector<std::int32_t>& cells() const { return cellSlots; }
    const std::vector<Particle>& particles() const { return pool; }
    const std::vector<std::uint8_t>& cellTags() const { return tagBytes; }
    const std::vector<std::uint8_t>& cellLife() const { return lifeBytes; }
    const std::vector<std::uint8_t>& rowWrites() const { return rowMarks; }

    // Each cell keeps a one-byte tag beside its pool slot, so that the
    // threaded step leaves the records of quiet cells alone:
    //   bits 0-3  the material of its particle (unknown values read as 9);
    //   bit 4     the particle is settled (see isSettled);
    //   bit 5     stale: the cell's raster entry may not be its particle's
    //             colour (the particle changed colour, or the beam tinted
    //             the cell); the next raster pass repaints it;
    //   bit 6     the particle is at rest (both step counts zero);
    //   bit 7     the step mark, flipped for each particle the step updates.
    // Tags and raster entries travel with their particles in every swap.
    // Every write keeps the tag and the life byte (below) true at once.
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
    std::uint8_t tagAt(std::int32_t cell) const
    {
        return tagBytes[static_cast<std::size_t>(cell)] & tagMaterialBits;
    }

    // Each cell also keeps its particle's life as a byte, so that whether
    // dirt is held by its neighbours can be told without reading their
    // records. A life outside 0..254 reads as lifeUnknown.
    static constexpr std::uint8_t lifeUnknown = 255;
    static std::uint8_t lifeByte(std::int32_t life)
    {
        return life >= 0 && life < lifeUnknown ? static_cast<std::uint8_t>(life) : lifeUnknown;
    }

    // Per row: whether a write may have changed what a cell of it holds (a
    // material, a life, step counts) in the step under way or since the last
    // one (rowWrittenNow), or in the step before (rowWrittenEarlier). A row
    // whose cells were all quiet when the step last looked at them stays so
    // until it or a row beside it is written: the step passes such a row
    // over whole. Every operation that changes a cell notes its row here.
    static constexpr std::uint8_t rowWrittenNow = 1;
    static constexpr std::uint8_t rowWrittenEarlier = 2;
    // Nothing was written in the row or in a row beside it, now or earlier.
    bool isUnwrittenAround(std::int32_t row) const
    {
        const bool aboveWritten = row > 0 && rowMarks[static_cast<std::size_t>(row - 1)] != 0;
        const bool belowWritten = row + 1 < height && rowMarks[static_cast<std::size_t>(row + 1)] != 0;
        return rowMarks[static_cast<std::size_t>(row)] == 0 && !aboveWritten && !belowWritten;
    }
    // Has the next step look at every row, as if each had been written.
    void noteEveryRowWritten();

    // ---- Writing from outside the step ----
    //
    // The player, the enemies and the tests change cells only through these,
    // on the main thread between steps. Each brings the cell's tag, life byte
    // and row mark up to date at once, and marks its raster entry stale when
    // the colour changed, so that the cells' bytes are true between steps
    // and nothing reading them (the step, the sound) sees a cell as it was.
    // A cell outside the grid is left alone.

    // Copies the whole record into the particle of the cell named by its own
    // x, y (the slot stays the same).
    void setParticle(const Particle& particle);
    // The particle in cell (x, y) takes damage (Particle::damage).
    void damageAt(std::int32_t x, std::int32_t y, std::int32_t amount);
    // The particle in cell (x, y) turns into m (Particle::setMaterial).
    void setMaterialAt(std::int32_t x, std::int32_t y, Material m);
    // The particle in cell (x, y) gets these step counts: it is thrown.
    void setStepCountsAt(std::int32_t x, std::int32_t y, std::int32_t velX, std::int32_t velY);
    // Exchanges the particles of two cells inside the grid and rewrites their
    // positions. The cells' bytes and step marks travel with them.
    void swapParticles(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        arrays().swap(indexOf(x1, y1), x1, y1, indexOf(x2, y2), x2, y2);
    }
    // Adds a colour to one raster entry (each channel saturating at 255), then
    // limits its alpha to 200. Used for the beam's marks.
    void tint(std::int32_t col, std::int32_t row, Color color);
    // One simulation step of the particle in cell (x, y) alone, with rng: the
    // rule of its material, as a pass runs it.
    void updateAt(std::int32_t x, std::int32_t y, Mt19937& rng);

    // ---- Passes ----

    // Single-threaded particle pass over every pool slot with the grid's rng.
    void update();
    // Raster pass: every cell's colour from the particle it refers to.
    void updateColors();

    // The grid's arrays held in a local value: the road by which the world
    // step and the material rules read and write the records and the cells'
    // bytes, keeping the bytes true as they write. Only the grid and the
    // step hand one out. It is a local value for a mover making a run of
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

        bool contains(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
        std::int32_t indexOf(std::int32_t x, std::int32_t y) const { return x + y * width; }
        Particle& recordIn(std::int32_t cell) const { return records[slots[cell]]; }
        Particle& recordAt(std::int32_t x, std::int32_t y) const { return recordIn(indexOf(x, y)); }
        std::uint8_t materialIn(std::int32_t cell) const { return tags[cell] & tagMaterialBits; }
        // The life of the particle in a cell, from its life byte when that
        // holds it, which saves a trip to the record.
        std::int32_t lifeIn(std::int32_t cell) const
        {
            const std::uint8_t byte = lives[cell];
            return byte != lifeUnknown ? byte : recordIn(cell).life;
        }

        // Rewrites the tag and life byte of the particle's cell from the
        // particle, keeping the mark, and notes its row written; the raster
        // entry is marked stale when the colour changed. Returns that cell.
        std::size_t refreshTag(const Particle& particle, bool colorChanged) const
        {
            const auto cell = static_cast<std::size_t>(indexOf(particle.x, particle.y));
            std::uint8_t& tag = tags[cell];
            const bool resting = particle.velX == 0 && particle.velY == 0;
            const bool stale = colorChanged || (tag & tagStaleBit) != 0;
            tag = static_cast<std::uint8_t>((tag & tagMarkBit) | materialTag(particle.material) |
                                            (isSettled(particle) ? tagSettledBit : 0) |
                                            (resting ? tagRestingBit : 0) | (stale ? tagStaleBit : 0));
            lives[cell] = lifeByte(particle.life);
            rowWrites[particle.y] |= rowWrittenNow;
            return cell;
        }
        // The particle's own setMaterial and damage, and its cell's bytes
        // with them.
        void setMaterialOf(Particle& particle, Material m) const
        {
            particle.setMaterial(m);
            refreshTag(particle, true);
        }
        void damage(Particle& particle, std::int32_t amount) const
        {
            const Material before = particle.material;
            particle.damage(amount);
            refreshTag(particle, particle.material != before);
        }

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

    // ---- Terrain ----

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

    // ---- Saving ----
    //
    // Everything that decides the world's future: every cell's record, the
    // cell index, the cells' bytes (tags with their step marks, life bytes),
    // the row marks, the raster (the beam's marks live in it), where the
    // terrain stands, and the generators. The terrain buffers are not
    // written out: they are made again on loading from the generators' state
    // at the start of the buffer being read, which gives them exactly.
    // Waits for the terrain generator first, so that both buffers are whole.
    void save(StateWriter& out);
    // Takes in a world saved by a grid of the same size, or fails with the
    // reason in `in` and leaves the grid to be thrown away.
    bool load(StateReader& in);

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
    std::vector<Particle> terrainA;
    std::vector<Particle> terrainB;
    bool readingA = true;
    bool fillingA = true;
    std::int32_t rowsUsed = 0;
    std::thread generatorThread;
    // The terrain generators as each buffer's generation began: what makes
    // that buffer again.
    struct TerrainStart {
        Mt19937 layout;
        Mt19937 shades;
    };
    TerrainStart startOfA;
    TerrainStart startOfB;

private:
    // The step works on the arrays themselves, through arrays().
    friend class WorldStep;

    CellArrays arrays()
    {
        return {cellSlots.data(), tagBytes.data(), lifeBytes.data(), raster.data(),
                pool.data(),      rowMarks.data(), width,            height};
    }
    // One simulation step of a particle of the grid: the rule of its
    // material (MaterialRules.cpp), its cells' bytes kept true as it writes.
    static void updateParticle(const CellArrays& cells, Particle& particle, Mt19937& rng);
    std::size_t slotOf(std::int32_t x, std::int32_t y) const
    {
        return static_cast<std::size_t>(cellSlots[static_cast<std::size_t>(indexOf(x, y))]);
    }
    Particle& recordAt(std::int32_t x, std::int32_t y) { return pool[slotOf(x, y)]; }
    // Called as a step starts: what was written now becomes earlier, and
    // what was written earlier is forgotten.
    void ageRowWrites();
    // The raster pass over the cells in [firstCell, endCell) whose colour
    // went stale, with the same result as a full pass.
    void refreshStaleColors(std::int32_t firstCell, std::int32_t endCell);
    void refreshColors(std::int32_t firstCell, std::int32_t endCell, bool onlyStale);
    void startTerrain();
    // Makes both buffers again from startOfA / startOfB, the one being read
    // first, as the generator made them.
    void remakeTerrain();
    void copyTerrainRow(const std::vector<Particle>& source, std::int32_t sourceRow, std::int32_t worldRow);

    std::vector<std::int32_t> cellSlots; // row-major: pool slot of each cell
    std::vector<Particle> pool;
    std::vector<Color> raster;           // row-major, the texture's layout
    std::vector<std::uint8_t> tagBytes;  // per cell: see cellTags
    std::vector<std::uint8_t> lifeBytes; // per cell: see lifeByte
    std::vector<std::uint8_t> rowMarks;  // per row: see rowWrittenNow
};
