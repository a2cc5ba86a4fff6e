#include "ParticleGrid.h"

#include "MaterialRules.h"
#include "PassableTags.h"
#include "RunStream.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

std::uint32_t clockSeed() { return static_cast<std::uint32_t>(std::time(nullptr)); }

// Cells name their pool slots with 32-bit numbers, so the world holds at
// most that many cells, and at least one.
void refuseSizeThatCannotBeHeld(std::int32_t width, std::int32_t height)
{
    const std::int64_t cells = std::int64_t{width} * std::int64_t{height};
    if (width < 1 || height < 1 || cells > std::numeric_limits<std::int32_t>::max())
        throw std::invalid_argument("ParticleGrid: a world of " + std::to_string(width) + " x " +
                                    std::to_string(height) + " cells cannot be held (at least 1 x 1, at most " +
                                    std::to_string(std::numeric_limits<std::int32_t>::max()) + " cells)");
}

Particle emptyParticle() { return Particle(Material::Empty, 0, 0, 0, 0, 100); }

} // namespace

ParticleGrid::ParticleGrid(std::int32_t width, std::int32_t height, std::optional<std::uint32_t> seed)
    : width(width), height(height)
{
    refuseSizeThatCannotBeHeld(width, height);
    const std::uint32_t runSeed = seed.value_or(clockSeed());
    rng = runStream(runSeed, RunStream::SinglePass);
    terrainRng = runStream(runSeed, RunStream::Terrain);
    terrainShadeRng = runStream(runSeed, RunStream::TerrainShades);
    const auto count = static_cast<std::size_t>(cellCount());
    cellSlots.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        cellSlots[i] = static_cast<std::int32_t>(i);
    // Every particle starts Empty in its own cell, so the grid is consistent
    // (and can be stepped) even before the world is first filled.
    pool.reserve(count);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            pool.emplace_back(Material::Empty, x, y, 0, 0, 100);
    raster.assign(count, Color{});
    tagBytes.assign(count, materialTag(Material::Empty) | tagRestingBit);
    lifeBytes.assign(count, lifeByte(100));
    rowMarks.assign(static_cast<std::size_t>(height), rowWrittenNow);
    terrainA.assign(count, emptyParticle());
    terrainB.assign(count, emptyParticle());

    veinOdds[static_cast<std::size_t>(Material::Stone)] = {0, 30};
    veinOdds[static_cast<std::size_t>(Material::Plant)] = {0, 20};
    veinOdds[static_cast<std::size_t>(Material::Water)] = {0, 20};
    veinOdds[static_cast<std::size_t>(Material::Acid)] = {0, 30};
    veinOdds[static_cast<std::size_t>(Material::Oil)] = {0, 30};
    xDist = {0, width};
    yDist = {0, height};

    // The first buffer must be ready before the world is filled; the second
    // is generated while the game starts.
    startTerrain();
    waitForTerrain();
    startTerrain();
}

ParticleGrid::~ParticleGrid() { waitForTerrain(); }

void ParticleGrid::startTerrain()
{
    // The generator is not running: every start follows a wait.
    (fillingA ? startOfA : startOfB) = {terrainRng, terrainShadeRng};
    generatorThread = std::thread(&ParticleGrid::generateTerrain, this);
}

void ParticleGrid::waitForTerrain()
{
    if (generatorThread.joinable())
        generatorThread.join();
}

Color ParticleGrid::getColor(std::int32_t x, std::int32_t y) const
{
    return contains(x, y) ? raster[static_cast<std::size_t>(indexOf(x, y))] : Color{};
}

void ParticleGrid::setParticle(const Particle& particle)
{
    if (contains(particle.x, particle.y)) {
        recordAt(particle.x, particle.y) = particle;
        arrays().refreshTag(particle, true);
    }
}

void ParticleGrid::damageAt(std::int32_t x, std::int32_t y, std::int32_t amount)
{
    if (contains(x, y))
        arrays().damage(recordAt(x, y), amount);
}

void ParticleGrid::setMaterialAt(std::int32_t x, std::int32_t y, Material m)
{
    if (contains(x, y))
        arrays().setMaterialOf(recordAt(x, y), m);
}

void ParticleGrid::setStepCountsAt(std::int32_t x, std::int32_t y, std::int32_t velX, std::int32_t velY)
{
    if (!contains(x, y))
        return;
    Particle& particle = recordAt(x, y);
    particle.velX = velX;
    particle.velY = velY;
    arrays().refreshTag(particle, false);
}

void ParticleGrid::updateAt(std::int32_t x, std::int32_t y, Mt19937& rng)
{
    if (!contains(x, y))
        return;
    const CellArrays cells = arrays();
    Particle& particle = recordAt(x, y);
    updateParticle(cells, particle, rng);
    cells.refreshTag(particle, false); // its step counts changed
}

void ParticleGrid::noteEveryRowWritten()
{
    for (std::uint8_t& row : rowMarks)
        row |= rowWrittenNow;
}

void ParticleGrid::ageRowWrites()
{
    for (std::uint8_t& row : rowMarks)
        row = (row & rowWrittenNow) != 0 ? rowWrittenEarlier : 0;
}

void ParticleGrid::tint(std::int32_t col, std::int32_t row, Color color)
{
    if (!contains(col, row))
        return;
    Color& entry = raster[static_cast<std::size_t>(indexOf(col, row))];
    auto add = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(std::min(a + b, 255)); };
    entry.r = add(entry.r, color.r);
    entry.g = add(entry.g, color.g);
    entry.b = add(entry.b, color.b);
    entry.a = std::min(add(entry.a, color.a), std::uint8_t{200});
    tagBytes[static_cast<std::size_t>(indexOf(col, row))] |= tagStaleBit; // the next step repaints it
}

// The design's worker ranges of pool slots (PartThread, updatePart) gave way
// to the banded step of WorldStep; this one pass over all slots remains.
void ParticleGrid::update()
{
    const CellArrays cells = arrays();
    for (Particle& particle : pool) {
        updateParticle(cells, particle, rng);
        cells.refreshTag(particle, false);
    }
}

void ParticleGrid::updateColors() { refreshColors(0, cellCount(), false); }

void ParticleGrid::refreshStaleColors(std::int32_t firstCell, std::int32_t endCell)
{
    refreshColors(firstCell, endCell, true);
}

// In a step most raster entries moved along with their particles and only a
// few went stale: whole stretches without a stale one are passed at once.
void ParticleGrid::refreshColors(std::int32_t firstCell, std::int32_t endCell, bool onlyStale)
{
    const CellArrays cells = arrays();
    auto repaint = [&](std::int64_t cell) {
        const auto at = static_cast<std::int32_t>(cell);
        cells.colors[at] = cells.recordIn(at).color;
        cells.tags[at] &= static_cast<std::uint8_t>(~tagStaleBit);
    };
    if (!onlyStale) {
        for (std::int64_t cell = firstCell; cell < endCell; ++cell)
            repaint(cell);
        return;
    }
    const std::uint8_t* const tags = cells.tags;
    for (std::int64_t cell = nextTagToLookAt(tags, firstCell, endCell, tagStaleBit, 0); cell < endCell;
         cell = nextTagToLookAt(tags, cell + 1, endCell, tagStaleBit, 0))
        repaint(cell);
}
