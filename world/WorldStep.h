#pragma once

#include "ParticleGrid.h"

#include <atomic>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

// Splits the pool slots of grid among `requested` workers (fewer than two
// gives one worker over everything); the last worker takes the remainder.
// Each worker gets its own generator in rngs, all seeded with 5489.
std::vector<ParticleGrid::PartThread> partitionSlots(ParticleGrid& grid, std::int32_t requested,
                                                     std::vector<std::mt19937>& rngs);

// One world step: every particle updated once, then the raster refreshed.
//
// With one worker the step is the grid's own slot-ordered pass on the calling
// thread. With more, the world is cut into square tiles worked in four
// checkerboard phases: tiles worked at the same time are a whole tile apart,
// farther than any particle of them can reach, so no two workers ever touch
// the same cell and no locks are needed. A per-cell mark that travels with
// its particle keeps every particle to one update per step. Each tile has its
// own generator, so the world comes out the same whatever the worker count.
class WorldStep {
public:
    static constexpr std::int32_t tileSize = 64;
    // Particles with a longer step count than this could reach a tile worked
    // in the same phase; they are updated after the phases, one at a time.
    static constexpr std::int32_t tileReach = 30;

    WorldStep(ParticleGrid& grid, std::int32_t requestedWorkers, std::uint32_t seed = 5489);
    ~WorldStep();
    WorldStep(const WorldStep&) = delete;
    WorldStep& operator=(const WorldStep&) = delete;

    // Runs one step; returns when every worker has finished it.
    void run();

    std::int32_t workerCount() const { return static_cast<std::int32_t>(parts.size()); }
    const std::vector<ParticleGrid::PartThread>& slotRanges() const { return parts; }

private:
    enum class Stage : std::uint8_t { Simulate, Sweep, Raster };
    struct WorkItem {
        Stage stage;
        std::int32_t tile;
    };
    struct Tile {
        std::int32_t left, top, right, bottom; // right and bottom exclusive
    };

    void buildTiles();
    void buildSchedule();
    void workerLoop();
    void workThroughItems();
    void waitForPhase(std::int32_t itemsDone);
    void finishItem(std::int32_t item);
    void simulateTile(std::int32_t tile);
    void sweepStragglers();
    bool sweepOnce();
    void rasterTile(std::int32_t tile);
    void updateAndMark(Particle& particle, std::mt19937& rng);

    ParticleGrid& grid;
    std::vector<std::mt19937> workerRngs;
    std::vector<ParticleGrid::PartThread> parts;
    std::vector<Tile> tiles;
    std::vector<std::mt19937> tileRngs;
    std::mt19937 sweepRng;
    std::vector<WorkItem> items;
    std::vector<std::int32_t> phaseEnds; // item index at which each phase ends
    std::vector<std::int32_t> phaseOfItem;
    std::uint8_t target = 1; // the mark a particle gets once updated in this step

    std::vector<std::thread> pool;
    std::atomic<std::uint32_t> generation{0};
    std::atomic<bool> stopping{false};
    std::atomic<std::int32_t> nextItem{0};
    std::atomic<std::int32_t> itemsDone{0};
    std::atomic<std::int32_t> busyWorkers{0};
};
