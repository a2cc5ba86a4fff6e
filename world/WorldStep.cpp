#include "WorldStep.h"

#include "MaterialRules.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

std::vector<ParticleGrid::PartThread> partitionSlots(ParticleGrid& grid, std::int32_t requested,
                                                     std::vector<std::mt19937>& rngs)
{
    const std::int32_t n = requested >= 2 ? requested : 1;
    rngs.assign(static_cast<std::size_t>(n), std::mt19937(5489));
    const std::int32_t total = grid.cellCount();
    const std::int32_t chunk = total / n;
    std::vector<ParticleGrid::PartThread> parts;
    parts.reserve(static_cast<std::size_t>(n));
    for (std::int32_t j = 0; j < n; ++j) {
        const std::int32_t end = j == n - 1 ? total : (j + 1) * chunk;
        parts.push_back({&grid, j * chunk, end, &rngs[static_cast<std::size_t>(j)]});
    }
    return parts;
}

WorldStep::WorldStep(ParticleGrid& grid, std::int32_t requestedWorkers, std::uint32_t seed)
    : grid(grid), parts(partitionSlots(grid, requestedWorkers, workerRngs)), sweepRng(seed)
{
    buildTiles();
    tileRngs.reserve(tiles.size());
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        std::seed_seq tileSeed{seed, static_cast<std::uint32_t>(t)};
        tileRngs.emplace_back(tileSeed);
    }
    buildSchedule();
    // The calling thread is worker 0; the others wait in the pool.
    for (std::int32_t j = 1; j < workerCount(); ++j)
        pool.emplace_back(&WorldStep::workerLoop, this);
}

WorldStep::~WorldStep()
{
    stopping.store(true);
    generation.fetch_add(1, std::memory_order_release);
    generation.notify_all();
    for (std::thread& worker : pool)
        worker.join();
}

void WorldStep::buildTiles()
{
    for (std::int32_t top = 0; top < grid.height; top += tileSize)
        for (std::int32_t left = 0; left < grid.width; left += tileSize)
            tiles.push_back({left, top, std::min(left + tileSize, grid.width), std::min(top + tileSize, grid.height)});
}

// Four checkerboard phases of tiles, one sweep for the particles the phases
// could not take, then the raster, each tile's rows by the same worker order.
void WorldStep::buildSchedule()
{
    for (std::int32_t phase = 0; phase < 4; ++phase) {
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            const std::int32_t column = tiles[t].left / tileSize;
            const std::int32_t row = tiles[t].top / tileSize;
            if ((column % 2) + 2 * (row % 2) == phase)
                items.push_back({Stage::Simulate, static_cast<std::int32_t>(t)});
        }
        phaseEnds.push_back(static_cast<std::int32_t>(items.size()));
    }
    items.push_back({Stage::Sweep, 0});
    phaseEnds.push_back(static_cast<std::int32_t>(items.size()));
    for (std::size_t t = 0; t < tiles.size(); ++t)
        items.push_back({Stage::Raster, static_cast<std::int32_t>(t)});
    phaseEnds.push_back(static_cast<std::int32_t>(items.size()));

    std::int32_t phase = 0;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(items.size()); ++i) {
        while (i >= phaseEnds[static_cast<std::size_t>(phase)])
            ++phase;
        phaseOfItem.push_back(phase);
    }
}

void WorldStep::run()
{
    if (workerCount() == 1) {
        grid.update();
        grid.updateColors();
        return;
    }
    // Between steps every mark holds the same value; this step sets the other.
    target = grid.stepMarks.empty() ? 1 : static_cast<std::uint8_t>(grid.stepMarks[0] ^ 1u);
    nextItem.store(0, std::memory_order_relaxed);
    itemsDone.store(0, std::memory_order_relaxed);
    busyWorkers.store(static_cast<std::int32_t>(pool.size()), std::memory_order_relaxed);
    generation.fetch_add(1, std::memory_order_release);
    generation.notify_all();

    workThroughItems();

    std::int32_t busy = busyWorkers.load(std::memory_order_acquire);
    while (busy != 0) {
        busyWorkers.wait(busy, std::memory_order_acquire);
        busy = busyWorkers.load(std::memory_order_acquire);
    }
}

void WorldStep::workerLoop()
{
    std::uint32_t seen = 0;
    for (;;) {
        generation.wait(seen, std::memory_order_acquire);
        seen = generation.load(std::memory_order_acquire);
        if (stopping.load())
            return;
        workThroughItems();
        if (busyWorkers.fetch_sub(1, std::memory_order_acq_rel) == 1)
            busyWorkers.notify_all();
    }
}

void WorldStep::workThroughItems()
{
    const auto total = static_cast<std::int32_t>(items.size());
    for (;;) {
        const std::int32_t item = nextItem.fetch_add(1, std::memory_order_relaxed);
        if (item >= total)
            return;
        const std::int32_t phase = phaseOfItem[static_cast<std::size_t>(item)];
        waitForPhase(phase == 0 ? 0 : phaseEnds[static_cast<std::size_t>(phase - 1)]);
        const WorkItem& work = items[static_cast<std::size_t>(item)];
        switch (work.stage) {
        case Stage::Simulate: simulateTile(work.tile); break;
        case Stage::Sweep: sweepStragglers(); break;
        case Stage::Raster: rasterTile(work.tile); break;
        }
        finishItem(item);
    }
}

// Blocks until every item of the earlier phases is done.
void WorldStep::waitForPhase(std::int32_t required)
{
    std::int32_t done = itemsDone.load(std::memory_order_acquire);
    while (done < required) {
        itemsDone.wait(done, std::memory_order_acquire);
        done = itemsDone.load(std::memory_order_acquire);
    }
}

void WorldStep::finishItem(std::int32_t item)
{
    const std::int32_t done = itemsDone.fetch_add(1, std::memory_order_acq_rel) + 1;
    if (done == phaseEnds[static_cast<std::size_t>(phaseOfItem[static_cast<std::size_t>(item)])])
        itemsDone.notify_all();
}

void WorldStep::updateAndMark(Particle& particle, std::mt19937& rng)
{
    updateParticle(grid, particle, rng);
    grid.stepMarks[static_cast<std::size_t>(grid.indexOf(particle.x, particle.y))] = target;
}

// Bottom row first, so falling grains land in cells already worked.
void WorldStep::simulateTile(std::int32_t tileIndex)
{
    const Tile& tile = tiles[static_cast<std::size_t>(tileIndex)];
    std::mt19937& rng = tileRngs[static_cast<std::size_t>(tileIndex)];
    for (std::int32_t y = tile.bottom - 1; y >= tile.top; --y) {
        for (std::int32_t x = tile.left; x < tile.right; ++x) {
            const auto cell = static_cast<std::size_t>(grid.indexOf(x, y));
            if (grid.stepMarks[cell] == target)
                continue;
            Particle& particle = grid.particles[static_cast<std::size_t>(grid.cells[cell])];
            if (std::abs(particle.velX) > tileReach || std::abs(particle.velY) > tileReach)
                continue; // too fast for this phase; the sweep takes it
            updateAndMark(particle, rng);
        }
    }
}

// A particle can still be unmarked here: too fast for the tiles, or pushed
// by a neighbour into a tile that had already been worked. Sweep until none
// is left.
void WorldStep::sweepStragglers()
{
    while (sweepOnce()) {
    }
}

bool WorldStep::sweepOnce()
{
    const std::size_t count = grid.stepMarks.size();
    const std::uint8_t* marks = grid.stepMarks.data();
    const std::uint64_t allMarked = target ? 0x0101010101010101ull : 0;
    bool found = false;
    std::size_t cell = 0;
    while (cell < count) {
        if (cell + 8 <= count) {
            std::uint64_t word;
            std::memcpy(&word, marks + cell, sizeof word);
            if (word == allMarked) {
                cell += 8;
                continue;
            }
        }
        if (marks[cell] != target) {
            updateAndMark(grid.particles[static_cast<std::size_t>(grid.cells[cell])], sweepRng);
            found = true;
        }
        ++cell;
    }
    return found;
}

void WorldStep::rasterTile(std::int32_t tileIndex)
{
    const Tile& tile = tiles[static_cast<std::size_t>(tileIndex)];
    for (std::int32_t y = tile.top; y < tile.bottom; ++y)
        for (std::int32_t x = tile.left; x < tile.right; ++x) {
            const auto cell = static_cast<std::size_t>(grid.indexOf(x, y));
            grid.colors[cell] = grid.particles[static_cast<std::size_t>(grid.cells[cell])].color;
        }
}
