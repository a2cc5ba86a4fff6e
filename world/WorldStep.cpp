#include "WorldStep.h"

#include "MaterialRules.h"
#include "PassableTags.h"
#include "QuietCells.h"
#include "RunStream.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

WorldStep::WorldStep(ParticleGrid& grid, std::int32_t requestedWorkers, std::uint32_t seed)
    : grid(grid), cells(grid.arrays()), workers(std::max(requestedWorkers, 1)),
      sweepRng(runStream(seed, RunStream::Sweep))
{
    buildBands();
    bandLeftUndone.assign(bands.size(), 0);
    actingInRow.assign(static_cast<std::size_t>(grid.height), static_cast<std::uint16_t>(std::min(grid.width, 0xFFFF)));
    bandRngs.reserve(bands.size());
    for (std::size_t band = 0; band < bands.size(); ++band)
        bandRngs.push_back(runStream(seed, RunStream::Band, static_cast<std::uint32_t>(band)));
    const std::vector<std::int32_t> phaseEnds = buildSchedule();
    // One worker steps on the calling thread alone and needs no pool.
    if (workers > 1)
        pool = std::make_unique<PhasedPool>(workers, phaseEnds, buildWaits(), [this](std::int32_t item) {
            runItem(items[static_cast<std::size_t>(item)]);
        });
}

WorldStep::~WorldStep() = default;

std::int32_t WorldStep::threadCount() const { return pool ? pool->threadCount() : 1; }

void WorldStep::buildBands()
{
    for (std::int32_t top = 0; top < grid.height; top += bandHeight)
        bands.push_back({top, std::min(top + bandHeight, grid.height)});
}

// Two phases of bands (even, then odd), the raster band by band, then one
// sweep for the particles the bands could not take. Returns where each phase
// ends among the items.
std::vector<std::int32_t> WorldStep::buildSchedule()
{
    std::vector<std::int32_t> phaseEnds;
    for (std::int32_t phase = 0; phase < 2; ++phase) {
        for (std::size_t band = 0; band < bands.size(); ++band)
            if (static_cast<std::int32_t>(band % 2) == phase)
                items.push_back({Stage::Simulate, static_cast<std::int32_t>(band)});
        phaseEnds.push_back(static_cast<std::int32_t>(items.size()));
    }
    for (std::size_t band = 0; band < bands.size(); ++band)
        items.push_back({Stage::Raster, static_cast<std::int32_t>(band)});
    phaseEnds.push_back(static_cast<std::int32_t>(items.size()));
    items.push_back({Stage::Sweep, 0});
    phaseEnds.push_back(static_cast<std::int32_t>(items.size()));
    return phaseEnds;
}

// Each item waits only for the bands within reach of it, so that no worker
// sits idle at the end of a phase while another finishes its last band: an
// odd band for the even bands beside it, a band's raster for the band and
// the two beside it, the only ones that write its cells. The sweep waits for
// every raster, and so for every band.
std::vector<std::vector<std::int32_t>> WorldStep::buildWaits() const
{
    std::vector<std::int32_t> itemOfBand(bands.size());
    std::vector<std::int32_t> rasterItems;
    for (std::size_t item = 0; item < items.size(); ++item) {
        if (items[item].stage == Stage::Simulate)
            itemOfBand[static_cast<std::size_t>(items[item].band)] = static_cast<std::int32_t>(item);
        else if (items[item].stage == Stage::Raster)
            rasterItems.push_back(static_cast<std::int32_t>(item));
    }
    // The items of the bands at these offsets from a band, those that exist.
    auto bandItems = [&](std::int32_t band, std::initializer_list<std::int32_t> offsets) {
        std::vector<std::int32_t> found;
        for (const std::int32_t offset : offsets)
            if (band + offset >= 0 && static_cast<std::size_t>(band + offset) < bands.size())
                found.push_back(itemOfBand[static_cast<std::size_t>(band + offset)]);
        return found;
    };
    std::vector<std::vector<std::int32_t>> waits(items.size());
    for (std::size_t item = 0; item < items.size(); ++item) {
        const WorkItem& work = items[item];
        switch (work.stage) {
        case Stage::Simulate:
            if (work.band % 2 == 1)
                waits[item] = bandItems(work.band, {-1, 1});
            break;
        case Stage::Raster: waits[item] = bandItems(work.band, {-1, 0, 1}); break;
        case Stage::Sweep: waits[item] = rasterItems; break;
        }
    }
    return waits;
}

void WorldStep::run()
{
    grid.ageRowWrites();
    // Between steps every mark holds the same value; this step sets the other.
    // (A grid holds at least one cell.)
    target = static_cast<std::uint8_t>((cells.tags[0] & ParticleGrid::tagMarkBit) ^ ParticleGrid::tagMarkBit);
    if (pool) {
        pool->run();
        return;
    }
    // One worker works every item itself, in order, on the calling thread.
    for (const WorkItem& work : items)
        runItem(work);
}

void WorldStep::runItem(const WorkItem& work)
{
    switch (work.stage) {
    case Stage::Simulate: simulateBand(work.band); break;
    case Stage::Sweep: sweepStragglers(); break;
    case Stage::Raster: rasterBand(work.band); break;
    }
}

void WorldStep::updateAndMark(Particle& particle, Mt19937& rng)
{
    ParticleGrid::updateParticle(cells, particle, rng);
    const std::size_t cell = cells.refreshTag(particle, false); // its step counts changed
    setMark(cells.tags[cell]);
}

void WorldStep::setMark(std::uint8_t& tag) const
{
    tag = static_cast<std::uint8_t>((tag & ~ParticleGrid::tagMarkBit) | target);
}

namespace {

bool isEmpty(std::uint8_t tag)
{
    return (tag & ParticleGrid::tagMaterialBits) == static_cast<std::uint8_t>(Material::Empty);
}

} // namespace

// Top row first, left to right, so that in a fresh world the records are
// read as one stream. The sizes and the byte arrays are held in locals: every
// write of a tag byte could otherwise, as far as the compiler knows, have
// changed them.
//
// The pool is larger than the cache, and a busy particle reads its own record
// and rewrites the position in the record of whatever it pushes aside: in the
// middle of its rule each of those would be a trip to memory. At the start of
// each row the records of a row further down are asked for, in one tight
// loop, so that those trips overlap instead; dirt at rest, settled particles
// and holes that nothing beside them may fall or flow into are left out, so
// that a quiet world is not streamed through the cache. (The loop stays in
// this function: a function holding nothing but prefetches counts as free of
// effects, and the compiler drops the call.)
void WorldStep::simulateBand(std::int32_t bandIndex)
{
    const Band& band = bands[static_cast<std::size_t>(bandIndex)];
    Mt19937& rng = bandRngs[static_cast<std::size_t>(bandIndex)];
    const QuietCells quiet(cells.tags, cells.lives, grid.width, grid.height);
    std::uint8_t* const tags = cells.tags;
    const std::int32_t* const slots = cells.slots;
    const Particle* const records = cells.records;
    const std::uint8_t done = target;
    const std::int32_t width = grid.width;
    auto fetchRow = [&](std::int32_t row) {
        const std::int32_t first = row * width;
        const std::int32_t acting = actingNear(row);
        if (acting == 0)
            return;
        if (acting * busyRowShare >= width) {
            for (std::int32_t ahead = first; ahead < first + width; ++ahead)
                __builtin_prefetch(&records[slots[ahead]]);
            return;
        }
        std::int32_t column = 0;
        for (; column + QuietCells::lanes <= width; column += QuietCells::lanes)
            for (std::uint32_t lanes = quiet.likelyTouched(first + column, row > 0); lanes != 0; lanes &= lanes - 1)
                __builtin_prefetch(&records[slots[first + column + std::countr_zero(lanes)]]);
        for (; column < width; ++column)
            __builtin_prefetch(&records[slots[first + column]]);
    };
    for (std::int32_t row = band.top; row < std::min(band.top + prefetchRows, band.bottom); ++row)
        fetchRow(row);
    bool pushedBack = false;
    for (std::int32_t row = band.top; row < band.bottom; ++row) {
        if (row + prefetchRows < band.bottom)
            fetchRow(row + prefetchRows);
        const std::int32_t first = row * width;
        // Nothing written in or beside the row since the step last found
        // every cell of it quiet (a cell that acted wrote its row): its cells
        // are all quiet still, and none of them is done yet.
        if (grid.isUnwrittenAround(row)) {
            markDone(first, first + width);
            actingInRow[static_cast<std::size_t>(row)] = 0;
            continue;
        }
        std::int32_t acting = 0;
        // Sixteen cells are looked at together: the quiet ones before the
        // first that acts are marked done in one write, and the next look
        // starts just after it, since its update may have changed the rest.
        std::int32_t column = 0;
        while (quiet.canLookAtSixteen(row, column)) {
            const QuietCells::Sixteen looked = quiet.look(first + column, column, done);
            const std::int32_t lane = looked.firstActing;
            QuietCells::flipMarks(tags + first + column, looked.waiting & ((1u << lane) - 1));
            if (lane == QuietCells::lanes) {
                column += QuietCells::lanes;
                continue;
            }
            pushedBack = simulateCell(first + column + lane, rng) || pushedBack;
            ++acting;
            column += lane + 1;
        }
        for (; column < width; ++column) {
            const std::int32_t cell = first + column;
            const std::uint8_t tag = tags[cell];
            if ((tag & ParticleGrid::tagMarkBit) == done)
                continue;
            if (quiet.isQuiet(tag, cell, column)) {
                tags[cell] = tag ^ ParticleGrid::tagMarkBit; // nothing to do, no record to read
            } else {
                pushedBack = simulateCell(cell, rng) || pushedBack;
                ++acting;
            }
        }
        actingInRow[static_cast<std::size_t>(row)] = static_cast<std::uint16_t>(std::min(acting, 0xFFFF));
    }
    if (pushedBack)
        sweepBand(band, rng);
    bandLeftUndone[static_cast<std::size_t>(bandIndex)] = !isAllDone(band.top * width, band.bottom * width);
}

void WorldStep::markDone(std::int32_t first, std::int32_t end)
{
    std::uint8_t* const tags = cells.tags;
    const std::uint8_t done = target;
    for (std::int32_t cell = first; cell < end; ++cell)
        tags[cell] = static_cast<std::uint8_t>((tags[cell] & ~ParticleGrid::tagMarkBit) | done);
}

// How many cells of the row, and of the row above it, acted in the last
// step: a row near which particles acted is likely to see them act again. A
// row of quiet cells is not worth fetching ahead: in a large, quiet world
// that would stream the whole pool through the cache.
std::int32_t WorldStep::actingNear(std::int32_t row) const
{
    return actingInRow[static_cast<std::size_t>(row)] + (row > 0 ? actingInRow[static_cast<std::size_t>(row - 1)] : 0);
}

// Updates the particle in cell, then whatever it pushed into that cell on its
// way out (a hole or a lighter liquid), which has not had its turn yet.
// Returns whether a move may have pushed a particle into a cell the scan has
// already passed.
bool WorldStep::simulateCell(std::int32_t cell, Mt19937& rng)
{
    std::uint8_t& tag = cells.tags[cell];
    bool pushedBack = false;
    while ((tag & ParticleGrid::tagMarkBit) != target) {
        if (isEmpty(tag)) {
            setMark(tag);
            break;
        }
        Particle& particle = cells.recordIn(cell);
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

// A particle can still be unmarked after the bands: one too fast for them.
// Sweep until none is left. Most steps have none, and each band has said
// whether it holds one: the sweep, on one thread while the others wait, then
// has nothing to look for. (A band's work leaves particles not done in that
// band alone: each step of a move puts the particle it displaces where the
// mover was, a move is straight in each direction and shorter than a band,
// so no particle of one band ends up in another band that was worked before.)
void WorldStep::sweepStragglers()
{
    if (std::none_of(bandLeftUndone.begin(), bandLeftUndone.end(), [](std::uint8_t left) { return left != 0; }))
        return;
    while (sweepCells(0, grid.cellCount(), sweepRng, Reach::Any)) {
    }
    grid.refreshStaleColors(0, grid.cellCount()); // the raster went before: repaint what the sweep changed
}

bool WorldStep::isAllDone(std::int32_t first, std::int32_t end) const
{
    return nextTagToLookAt(cells.tags, first, end, ParticleGrid::tagMarkBit, target) == end;
}

// A particle stepping down and to the left pushes the one below it up into a
// cell the scan has passed. The band picks those up itself, at once, so that
// the sweep after the bands (one worker, the others waiting) mostly finds
// nothing to do.
void WorldStep::sweepBand(const Band& band, Mt19937& rng)
{
    while (sweepCells(band.top * grid.width, band.bottom * grid.width, rng, Reach::WithinBand)) {
    }
}

// Updates the particles in [first, end) that are not done yet; holes are only
// marked. Returns whether any particle was updated (and may have pushed
// another one back).
bool WorldStep::sweepCells(std::int32_t first, std::int32_t end, Mt19937& rng, Reach reach)
{
    const std::uint8_t* tags = cells.tags;
    bool updated = false;
    // After the bands, almost every stretch of the world is done.
    for (std::int64_t cell = nextTagToLookAt(tags, first, end, ParticleGrid::tagMarkBit, target); cell < end;
         cell = nextTagToLookAt(tags, cell + 1, end, ParticleGrid::tagMarkBit, target)) {
        std::uint8_t& tag = cells.tags[cell];
        if (isEmpty(tag)) {
            setMark(tag); // a hole pushed back: nothing moves
            continue;
        }
        Particle& particle = cells.recordIn(static_cast<std::int32_t>(cell));
        if (reach == Reach::Any || !isTooFast(particle)) {
            updateAndMark(particle, rng);
            updated = true;
        }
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
