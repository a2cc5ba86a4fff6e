#include "WorldStep.h"

#include "MaterialRules.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Within a step, phases end microseconds apart: a waiter gives its core away
// a few times before it sleeps in the kernel, whose wake-up would cost more
// than the wait. Between steps a worker sleeps at once, leaving the cores to
// the rest of the frame.
constexpr int yieldsWithinAStep = 200;
constexpr int yieldsBetweenSteps = 0;

// Waits until ready(value) holds.
template <typename T, typename Ready>
void awaitValue(const std::atomic<T>& value, int yieldsBeforeSleeping, Ready ready)
{
    T seen = value.load(std::memory_order_acquire);
    for (int i = 0; !ready(seen) && i < yieldsBeforeSleeping; ++i) {
        std::this_thread::yield();
        seen = value.load(std::memory_order_acquire);
    }
    while (!ready(seen)) {
        value.wait(seen, std::memory_order_acquire);
        seen = value.load(std::memory_order_acquire);
    }
}

} // namespace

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

namespace {

// More threads than cores cannot make a step any faster: they only take turns
// on the cores, and every turn costs a switch.
std::int32_t threadsFor(std::int32_t workers)
{
    const auto cores = static_cast<std::int32_t>(std::thread::hardware_concurrency());
    return cores > 0 ? std::min(workers, cores) : workers;
}

} // namespace

WorldStep::WorldStep(ParticleGrid& grid, std::int32_t requestedWorkers, std::uint32_t seed)
    : grid(grid), parts(partitionSlots(grid, requestedWorkers, workerRngs)), threads(threadsFor(workerCount())),
      sweepRng(seed)
{
    buildBands();
    rowsActed.assign(static_cast<std::size_t>(grid.height), true);
    buildOccupantsTaken();
    bandRngs.reserve(bands.size());
    for (std::size_t band = 0; band < bands.size(); ++band) {
        std::seed_seq bandSeed{seed, static_cast<std::uint32_t>(band)};
        bandRngs.emplace_back(bandSeed);
    }
    buildSchedule();
    itemTaken = std::make_unique<std::atomic<bool>[]>(items.size());
    // The calling thread is worker 0; the others wait in the pool.
    for (std::int32_t j = 1; j < threadCount(); ++j)
        pool.emplace_back(&WorldStep::workerLoop, this, j);
}

WorldStep::~WorldStep()
{
    stopping.store(true);
    generation.fetch_add(1, std::memory_order_release);
    generation.notify_all();
    for (std::thread& worker : pool)
        worker.join();
}

void WorldStep::buildBands()
{
    for (std::int32_t top = 0; top < grid.height; top += bandHeight)
        bands.push_back({top, std::min(top + bandHeight, grid.height)});
}

// Two phases of bands (even, then odd), one sweep for the particles the
// phases could not take, then the raster, band by band.
void WorldStep::buildSchedule()
{
    for (std::int32_t phase = 0; phase < 2; ++phase) {
        for (std::size_t band = 0; band < bands.size(); ++band)
            if (static_cast<std::int32_t>(band % 2) == phase)
                items.push_back({Stage::Simulate, static_cast<std::int32_t>(band)});
        phaseEnds.push_back(static_cast<std::int32_t>(items.size()));
    }
    items.push_back({Stage::Sweep, 0});
    phaseEnds.push_back(static_cast<std::int32_t>(items.size()));
    for (std::size_t band = 0; band < bands.size(); ++band)
        items.push_back({Stage::Raster, static_cast<std::int32_t>(band)});
    phaseEnds.push_back(static_cast<std::int32_t>(items.size()));
}

void WorldStep::run()
{
    // Between steps every mark holds the same value; this step sets the other.
    target = grid.cellTags.empty() ? ParticleGrid::tagMarkBit
                                   : static_cast<std::uint8_t>((grid.cellTags[0] & ParticleGrid::tagMarkBit) ^
                                                               ParticleGrid::tagMarkBit);
    for (std::size_t item = 0; item < items.size(); ++item)
        itemTaken[item].store(false, std::memory_order_relaxed);
    itemsDone.store(0, std::memory_order_relaxed);
    busyWorkers.store(static_cast<std::int32_t>(pool.size()), std::memory_order_relaxed);
    generation.fetch_add(1, std::memory_order_release);
    generation.notify_all();

    workThroughItems(0);

    awaitValue(busyWorkers, yieldsWithinAStep, [](std::int32_t busy) { return busy == 0; });
}

void WorldStep::workerLoop(std::int32_t worker)
{
    std::uint32_t seen = 0;
    for (;;) {
        awaitValue(generation, yieldsBetweenSteps, [seen](std::uint32_t now) { return now != seen; });
        seen = generation.load(std::memory_order_acquire);
        if (stopping.load())
            return;
        workThroughItems(worker);
        if (busyWorkers.fetch_sub(1, std::memory_order_acq_rel) == 1)
            busyWorkers.notify_all();
    }
}

// Every worker has its own share of each phase's items: the same rows in
// every phase and every step, so the records and raster entries it writes
// stay in its core's cache. Once its share is done it takes what is left of
// the others', from their far ends. Items are taken only once their phase is
// open, so a worker that the system has put aside never sits on an item that
// others could be doing.
void WorldStep::workThroughItems(std::int32_t worker)
{
    std::int32_t phaseBegin = 0;
    for (const std::int32_t phaseEnd : phaseEnds) {
        waitForPhase(phaseBegin);
        const std::int32_t count = phaseEnd - phaseBegin;
        const std::int32_t shareBegin = phaseBegin + shareStart(count, worker);
        const std::int32_t shareEnd = phaseBegin + shareStart(count, worker + 1);
        for (std::int32_t item = shareBegin; item < shareEnd; ++item)
            tryItem(item, phaseEnd);
        for (std::int32_t item = phaseEnd - 1; item >= phaseBegin; --item)
            tryItem(item, phaseEnd);
        phaseBegin = phaseEnd;
    }
}

// Where the share of `worker` starts among `count` items.
std::int32_t WorldStep::shareStart(std::int32_t count, std::int32_t worker) const
{
    return static_cast<std::int32_t>(static_cast<std::int64_t>(count) * worker / threadCount());
}

void WorldStep::tryItem(std::int32_t item, std::int32_t phaseEnd)
{
    if (itemTaken[static_cast<std::size_t>(item)].exchange(true, std::memory_order_relaxed))
        return;
    runItem(items[static_cast<std::size_t>(item)]);
    finishItem(phaseEnd);
}

void WorldStep::runItem(const WorkItem& work)
{
    switch (work.stage) {
    case Stage::Simulate: simulateBand(work.band); break;
    case Stage::Sweep: sweepStragglers(); break;
    case Stage::Raster: rasterBand(work.band); break;
    }
}

// Blocks until every item before `required` is done.
void WorldStep::waitForPhase(std::int32_t required)
{
    awaitValue(itemsDone, yieldsWithinAStep, [required](std::int32_t done) { return done >= required; });
}

void WorldStep::finishItem(std::int32_t phaseEnd)
{
    const std::int32_t done = itemsDone.fetch_add(1, std::memory_order_acq_rel) + 1;
    if (done == phaseEnd)
        itemsDone.notify_all();
}

void WorldStep::updateAndMark(Particle& particle, std::mt19937& rng)
{
    updateParticle(grid, particle, rng);
    const std::size_t cell = grid.refreshTag(particle, false); // its step counts changed
    setMark(grid.cellTags[cell]);
}

void WorldStep::setMark(std::uint8_t& tag) const
{
    tag = static_cast<std::uint8_t>((tag & ~ParticleGrid::tagMarkBit) | target);
}

namespace {

constexpr std::uint8_t dirtTag = static_cast<std::uint8_t>(Material::Dirt);
constexpr std::uint8_t emptyTag = static_cast<std::uint8_t>(Material::Empty);
constexpr std::int32_t supportNeeded = 100;

bool isRestingDirt(std::uint8_t tag)
{
    return (tag & ParticleGrid::tagMaterialBits) == dirtTag && (tag & ParticleGrid::tagRestingBit) != 0;
}

bool isEmpty(std::uint8_t tag) { return (tag & ParticleGrid::tagMaterialBits) == emptyTag; }

} // namespace

// Dirt or the floor under the cell, as the tags tell it.
inline bool WorldStep::hasGroundBelow(std::int32_t cell) const
{
    const std::int32_t below = cell + grid.width;
    return below >= grid.cellCount() || grid.tagAt(below) == dirtTag;
}

// Holes never act, and neither does dirt at rest that holds, nor settled sand
// or liquid with nowhere to go: the commonest cells of all, told from the
// cell bytes alone.
inline bool WorldStep::isQuiet(std::uint8_t tag, std::int32_t cell, std::int32_t column) const
{
    if (isEmpty(tag))
        return true;
    if (isRestingDirt(tag))
        return hasGroundBelow(cell) || isHeldBySides(cell, column);
    return (tag & ParticleGrid::tagSettledBit) != 0 && isBoxedIn(tag, cell, column);
}

// Neither the cell left of it, nor the one right of it, nor the one below
// gives way to the particle in cell; the edges of the world never do.
bool WorldStep::isBoxedIn(std::uint8_t tag, std::int32_t cell, std::int32_t column) const
{
    const std::uint16_t takes = occupantsTaken[tag & ParticleGrid::tagMaterialBits];
    auto givesWay = [&](std::int32_t neighbour) { return ((takes >> grid.tagAt(neighbour)) & 1u) != 0; };
    return (column == 0 || !givesWay(cell - 1)) && (column + 1 == grid.width || !givesWay(cell + 1)) &&
           (cell + grid.width >= grid.cellCount() || !givesWay(cell + grid.width));
}

// The material rules' who-gives-way-to-whom, one bit per occupant tag, so
// that the scan asks it without a call.
void WorldStep::buildOccupantsTaken()
{
    for (std::uint8_t mover = 0; mover < occupantsTaken.size(); ++mover)
        for (std::uint8_t occupant = 0; occupant <= ParticleGrid::tagMaterialBits; ++occupant)
            if (givesWayTo(static_cast<Material>(mover), occupant))
                occupantsTaken[mover] = static_cast<std::uint16_t>(occupantsTaken[mover] | (1u << occupant));
}

// The lives of the dirt right of, left of and above the cell add up to what
// holds dirt in place. False when they do not, or when a life does not fit
// its byte: then the dirt's own rule decides.
bool WorldStep::isHeldBySides(std::int32_t cell, std::int32_t column) const
{
    std::int32_t support = 0;
    bool exact = true;
    auto add = [&](std::int32_t neighbour) {
        if (grid.tagAt(neighbour) != dirtTag)
            return;
        const std::uint8_t life = grid.cellLife[static_cast<std::size_t>(neighbour)];
        exact = exact && life != ParticleGrid::lifeUnknown;
        support += life;
    };
    if (column + 1 < grid.width)
        add(cell + 1);
    if (column > 0)
        add(cell - 1);
    if (cell >= grid.width)
        add(cell - grid.width);
    return exact && support >= supportNeeded;
}

// Top row first, left to right, so that in a fresh world the records are
// read as one stream.
//
// The pool is larger than the cache, and a busy particle reads its own record
// and rewrites the position in the record of whatever it pushes aside: in the
// middle of its rule each of those would be a trip to memory. At the start of
// each row the records of the row two below are asked for, in one tight loop,
// so that those trips overlap instead. (The loop stays in this function: a
// function holding nothing but prefetches counts as free of effects, and the
// compiler drops the call.)
void WorldStep::simulateBand(std::int32_t bandIndex)
{
    const Band& band = bands[static_cast<std::size_t>(bandIndex)];
    std::mt19937& rng = bandRngs[static_cast<std::size_t>(bandIndex)];
    std::uint8_t* const tags = grid.cellTags.data();
    const std::int32_t* const slots = grid.cells.data();
    const Particle* const records = grid.particles.data();
    const std::uint8_t done = target;
    const std::int32_t end = band.bottom * grid.width;
    const std::int32_t fetchAhead = prefetchRows * grid.width;
    std::int32_t row = band.top;
    std::int32_t column = 0;
    bool rowActed = false;
    bool pushedBack = false;
    for (std::int32_t cell = band.top * grid.width; cell < end; ++cell, ++column) {
        if (column == grid.width) {
            rowsActed[static_cast<std::size_t>(row++)] = rowActed;
            rowActed = false;
            column = 0;
        }
        if (column == 0 && cell + fetchAhead < end && mayAct(row + prefetchRows))
            for (std::int32_t ahead = cell + fetchAhead; ahead < cell + fetchAhead + grid.width; ++ahead)
                __builtin_prefetch(&records[slots[ahead]]);
        const std::uint8_t tag = tags[cell];
        if ((tag & ParticleGrid::tagMarkBit) == done)
            continue;
        if (isQuiet(tag, cell, column)) {
            tags[cell] = tag ^ ParticleGrid::tagMarkBit; // nothing to do, no record to read
        } else {
            pushedBack = simulateCell(cell, rng) || pushedBack;
            rowActed = true;
        }
    }
    rowsActed[static_cast<std::size_t>(row)] = rowActed;
    if (pushedBack)
        sweepBand(band, rng);
}

// A row in which, or just above which, a particle acted in the last step is
// likely to act again. A row of quiet cells is not worth fetching ahead: in a
// large, quiet world that would stream the whole pool through the cache.
bool WorldStep::mayAct(std::int32_t row) const
{
    return rowsActed[static_cast<std::size_t>(row)] || rowsActed[static_cast<std::size_t>(row - 1)];
}

// Updates the particle in cell, then whatever it pushed into that cell on its
// way out (a hole or a lighter liquid), which has not had its turn yet.
// Returns whether a move may have pushed a particle into a cell the scan has
// already passed.
bool WorldStep::simulateCell(std::int32_t cell, std::mt19937& rng)
{
    std::uint8_t& tag = grid.cellTags[static_cast<std::size_t>(cell)];
    bool pushedBack = false;
    while ((tag & ParticleGrid::tagMarkBit) != target) {
        if (isEmpty(tag)) {
            setMark(tag);
            break;
        }
        Particle& particle = grid.particles[static_cast<std::size_t>(grid.cells[static_cast<std::size_t>(cell)])];
        if (isTooFast(particle))
            break; // too fast for this phase; the sweep takes it
        const std::int32_t fromX = particle.x;
        const std::int32_t fromY = particle.y;
        updateAndMark(particle, rng);
        pushedBack = pushedBack || mayPushBack(particle.x - fromX, particle.y - fromY);
    }
    return pushedBack;
}

// Each step of a move puts the particle it displaces where the mover was. A
// move that ends to the left and higher or lower, more than one cell to the
// left, or more than one cell up passes over a cell behind the scan.
bool WorldStep::mayPushBack(std::int32_t dx, std::int32_t dy)
{
    return dx < -1 || (dx < 0 && dy != 0) || dy < -1;
}

// A particle can still be unmarked after the bands: too fast for them, or
// pushed into a band that had already been worked. Sweep until none is left.
void WorldStep::sweepStragglers()
{
    while (sweepCells(0, grid.cellCount(), sweepRng, Reach::Any)) {
    }
}

// A particle stepping down and to the left pushes the one below it up into a
// cell the scan has passed. The band picks those up itself, at once, so that
// the sweep after the bands (one worker, the others waiting) mostly finds
// nothing to do.
void WorldStep::sweepBand(const Band& band, std::mt19937& rng)
{
    while (sweepCells(band.top * grid.width, band.bottom * grid.width, rng, Reach::WithinBand)) {
    }
}

// Updates the particles in [first, end) that are not done yet; holes are only
// marked. Returns whether any particle was updated (and may have pushed
// another one back).
bool WorldStep::sweepCells(std::int32_t first, std::int32_t end, std::mt19937& rng, Reach reach)
{
    const std::uint8_t* tags = grid.cellTags.data();
    const std::uint64_t markBits = 0x8080808080808080ull;
    const std::uint64_t allMarked = target ? markBits : 0;
    bool updated = false;
    std::int32_t cell = first;
    while (cell < end) {
        if (cell + 8 <= end) {
            std::uint64_t word;
            std::memcpy(&word, tags + cell, sizeof word);
            if ((word & markBits) == allMarked) {
                cell += 8;
                continue;
            }
        }
        std::uint8_t& tag = grid.cellTags[static_cast<std::size_t>(cell)];
        if ((tag & ParticleGrid::tagMarkBit) != target) {
            if (isEmpty(tag)) {
                setMark(tag); // a hole pushed back: nothing moves
            } else {
                Particle& particle = grid.particles[static_cast<std::size_t>(grid.cells[static_cast<std::size_t>(cell)])];
                if (reach == Reach::Any || !isTooFast(particle)) {
                    updateAndMark(particle, rng);
                    updated = true;
                }
            }
        }
        ++cell;
    }
    return updated;
}

bool WorldStep::isTooFast(const Particle& particle)
{
    return std::abs(particle.velX) > bandReach || std::abs(particle.velY) > bandReach;
}

// Only cells whose particle changed colour, or that the beam tinted, need
// their record read: every other raster entry moved along with its particle.
void WorldStep::rasterBand(std::int32_t bandIndex)
{
    const Band& band = bands[static_cast<std::size_t>(bandIndex)];
    grid.refreshStaleColors(band.top * grid.width, band.bottom * grid.width);
}
