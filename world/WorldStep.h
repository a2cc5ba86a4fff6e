#pragma once

#include "ParticleGrid.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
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
// The world is cut into bands of rows worked in two phases, even bands then odd ones: bands worked at the same time are a whole
// band apart, farther than any particle of them can reach, so no two workers
// ever touch the same cell and no locks are needed. Whole rows keep each
// worker's memory reads long and sequential. A per-cell mark that travels with
// its particle keeps every particle to one update per step. Each band has its
// own generator, so the world comes out the same whatever the worker count,
// one included (it works every band itself, on the calling thread), and
// however many threads work it: one per worker, up to one per core. The
// grid's own slot-ordered pass (ParticleGrid::update) gives another world.
class WorldStep {
public:
    // Thin enough that each phase has several bands to share out evenly.
    static constexpr std::int32_t bandHeight = 32;
    // Particles with a longer step count than this could reach a band worked
    // in the same phase (a mover and the neighbours it reads stay within
    // bandReach + 1 rows of its band, and two such margins fit in the band
    // between); they are updated after the phases, one at a time.
    static constexpr std::int32_t bandReach = 14;
    // How many rows ahead of the scan the records of a row are fetched.
    static constexpr std::int32_t prefetchRows = 2;

    WorldStep(ParticleGrid& grid, std::int32_t requestedWorkers, std::uint32_t seed = 5489);
    ~WorldStep();
    WorldStep(const WorldStep&) = delete;
    WorldStep& operator=(const WorldStep&) = delete;

    // Runs one step; returns when every worker has finished it.
    void run();

    std::int32_t workerCount() const { return static_cast<std::int32_t>(parts.size()); }
    // The threads that work a step, the calling one included: one per
    // worker, but never more than the machine has cores.
    std::int32_t threadCount() const { return threads; }
    const std::vector<ParticleGrid::PartThread>& slotRanges() const { return parts; }

private:
    enum class Stage : std::uint8_t { Simulate, Sweep, Raster };
    struct WorkItem {
        Stage stage;
        std::int32_t band;
    };
    struct Band {
        std::int32_t top, bottom; // rows, bottom exclusive
    };

    void buildBands();
    void buildSchedule();
    void workerLoop(std::int32_t worker);
    void workThroughItems(std::int32_t worker);
    std::int32_t shareStart(std::int32_t count, std::int32_t worker) const;
    void tryItem(std::int32_t item, std::int32_t phaseEnd);
    void runItem(const WorkItem& work);
    void waitForPhase(std::int32_t required);
    void finishItem(std::int32_t phaseEnd);
    void simulateBand(std::int32_t band);
    bool simulateCell(std::int32_t cell, std::mt19937& rng);
    static bool mayPushBack(std::int32_t dx, std::int32_t dy);
    bool isQuiet(std::uint8_t tag, std::int32_t cell, std::int32_t column) const;
    bool hasGroundBelow(std::int32_t cell) const;
    bool isHeldBySides(std::int32_t cell, std::int32_t column) const;
    bool isBoxedIn(std::uint8_t tag, std::int32_t cell, std::int32_t column) const;
    bool mayAct(std::int32_t row) const;
    void buildOccupantsTaken();
    enum class Reach : std::uint8_t { WithinBand, Any };
    void sweepStragglers();
    void sweepBand(const Band& band, std::mt19937& rng);
    bool sweepCells(std::int32_t first, std::int32_t end, std::mt19937& rng, Reach reach);
    static bool isTooFast(const Particle& particle);
    void rasterBand(std::int32_t band);
    void updateAndMark(Particle& particle, std::mt19937& rng);
    void setMark(std::uint8_t& tag) const;

    ParticleGrid& grid;
    std::vector<std::mt19937> workerRngs;
    std::vector<ParticleGrid::PartThread> parts;
    std::int32_t threads;
    std::vector<Band> bands;
    std::vector<std::uint8_t> rowsActed; // per row: a particle of it acted in the last step
    std::array<std::uint16_t, 16> occupantsTaken{}; // per mover material tag: the occupant tags that give way
    std::vector<std::mt19937> bandRngs;
    std::mt19937 sweepRng;
    std::vector<WorkItem> items;
    // Phases: even bands, odd bands, the sweep, the raster.
    std::vector<std::int32_t> phaseEnds; // item index at which each phase ends
    std::uint8_t target = 0; // the mark bit a particle's tag gets once updated in this step

    std::vector<std::thread> pool;
    std::atomic<std::uint32_t> generation{0};
    std::atomic<bool> stopping{false};
    std::unique_ptr<std::atomic<bool>[]> itemTaken; // per item, this step
    std::atomic<std::int32_t> itemsDone{0};
    std::atomic<std::int32_t> busyWorkers{0};
};
