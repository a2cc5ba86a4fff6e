#pragma once

#include "Mt19937.h"
#include "ParticleGrid.h"
#include "PhasedPool.h"
#include "StateReader.h"
#include "StateWriter.h"

#include <cstdint>
#include <memory>
#include <vector>

// One world step: every particle updated once, then the raster refreshed.
//
// The world is cut into bands of rows worked in two phases, even bands then
// odd ones: bands worked at the same time are a whole band apart, farther
// than any particle of them can reach, so no two workers ever touch the same
// cell and no locks are needed. An odd band waits only for the two even
// bands beside it, so a worker that ends its even bands early goes on with
// odd ones instead of idling until every even band is done; every odd band
// still sees the same world as if all even bands had been worked before it,
// since only those two are within its reach. Whole rows keep each worker's
// memory reads long and sequential. A per-cell mark that travels with its
// particle keeps every particle to one update per step. Each band has its own
// generator, so the world comes out the same whatever the worker count, one
// included (it works every band itself, on the calling thread), and however
// many threads work it: one per worker, up to one per core. The grid's own
// slot-ordered pass (ParticleGrid::update) gives another world.
// Quiet cells are told from their bytes (QuietCells), and a row with nothing
// written in or beside it since it was last found quiet is passed over whole
// (ParticleGrid::rowWrites).
// (The design's per-worker ranges of pool slots, each with a generator of
// its own seeded alike, are replaced by these bands and their generators.)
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
    // A row in which, or just above which, more than one cell in this many
    // acted in the last step has all its records fetched; a quieter one
    // only those of the cells likely to be touched.
    static constexpr std::int32_t busyRowShare = 8;

    // seed is the run's: the sweep and each band take their streams of it
    // (RunStream.h).
    WorldStep(ParticleGrid& grid, std::int32_t requestedWorkers, std::uint32_t seed = 5489);
    ~WorldStep();
    WorldStep(const WorldStep&) = delete;
    WorldStep& operator=(const WorldStep&) = delete;

    // Runs one step; returns when every worker has finished it.
    void run();

    // What the step carries from one step to the next: the bands'
    // generators, the sweep's, and how busy each row was. The bands are cut
    // by the world's height alone, so a step of any worker count takes in
    // what one of any other saved.
    void save(StateWriter& out) const;
    bool load(StateReader& in);

    std::int32_t workerCount() const { return workers; }
    // The threads that work a step, the calling one included: one per
    // worker, but never more than the machine has cores.
    std::int32_t threadCount() const;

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
    std::vector<std::int32_t> buildSchedule();
    std::vector<std::vector<std::int32_t>> buildWaits() const;
    void runItem(const WorkItem& work);
    void simulateBand(std::int32_t band);
    bool simulateCell(std::int32_t cell, Mt19937& rng);
    static bool mayPushBack(std::int32_t dx, std::int32_t dy);
    std::int32_t actingNear(std::int32_t row) const;
    void markDone(std::int32_t first, std::int32_t end);
    enum class Reach : std::uint8_t { WithinBand, Any };
    void sweepStragglers();
    bool isAllDone(std::int32_t first, std::int32_t end) const;
    void sweepBand(const Band& band, Mt19937& rng);
    bool sweepCells(std::int32_t first, std::int32_t end, Mt19937& rng, Reach reach);
    static bool isTooFast(const Particle& particle);
    void rasterBand(std::int32_t band);
    void updateAndMark(Particle& particle, Mt19937& rng);
    void setMark(std::uint8_t& tag) const;

    ParticleGrid& grid;
    const ParticleGrid::CellArrays cells; // the grid's arrays, which never move
    std::int32_t workers; // fewer than two requested give one
    std::vector<Band> bands;
    std::vector<std::uint8_t> bandLeftUndone; // per band: it holds a particle it was too fast to update
    std::vector<std::uint16_t> actingInRow; // per row: how many of its cells acted in the last step
    std::vector<Mt19937> bandRngs;
    Mt19937 sweepRng;
    // Phases: even bands, odd bands, the raster, the sweep.
    std::vector<WorkItem> items;
    std::uint8_t target = 0; // the mark bit a particle's tag gets once updated in this step
    std::unique_ptr<PhasedPool> pool; // declared last: its threads stop before the rest goes
};
