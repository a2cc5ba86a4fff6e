#include "PhasedPool.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Within a run, items end microseconds apart: a waiter gives its core away a
// few times before it sleeps in the kernel, whose wake-up would cost more
// than the wait. Between runs a helper sleeps at once, leaving the cores to
// the rest of the frame.
constexpr int yieldsWithinARun = 200;
constexpr int yieldsBetweenRuns = 0;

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

std::int32_t threadsFor(std::int32_t requested)
{
    const auto cores = static_cast<std::int32_t>(std::thread::hardware_concurrency());
    const std::int32_t wanted = std::max(requested, 1);
    return cores > 0 ? std::min(wanted, cores) : wanted;
}

// How many items the phases hold: the last one ends where they end.
std::int32_t itemsIn(const std::vector<std::int32_t>& phaseEnds) { return phaseEnds.empty() ? 0 : phaseEnds.back(); }

std::int32_t phaseBeginOf(const std::vector<std::int32_t>& phaseEnds, std::int32_t item)
{
    const auto end = std::upper_bound(phaseEnds.begin(), phaseEnds.end(), item);
    return end == phaseEnds.begin() ? 0 : *(end - 1);
}

// Taking items phase by phase, a thread leaves a phase only once every item
// of it is taken; an item that waits only for items of earlier phases thus
// waits for items under way or done, never for one nobody will take.
void checkWaitsAreEarlier(const std::vector<std::int32_t>& phaseEnds,
                          const std::vector<std::vector<std::int32_t>>& waitsFor)
{
    const std::int32_t items = itemsIn(phaseEnds);
    if (static_cast<std::int32_t>(waitsFor.size()) != items)
        throw std::invalid_argument("PhasedPool: one list of waits per item");
    for (std::int32_t item = 0; item < items; ++item)
        for (const std::int32_t earlier : waitsFor[static_cast<std::size_t>(item)])
            if (earlier < 0 || earlier >= phaseBeginOf(phaseEnds, item))
                throw std::invalid_argument("PhasedPool: item " + std::to_string(item) + " waits for item " +
                                            std::to_string(earlier) + ", which is not of an earlier phase");
}

} // namespace

PhasedPool::PhasedPool(std::int32_t requestedThreads, std::vector<std::int32_t> phaseEnds,
                       std::function<void(std::int32_t item)> work)
    : PhasedPool(requestedThreads, phaseEnds, waitForEarlierPhases(phaseEnds), std::move(work))
{
}

PhasedPool::PhasedPool(std::int32_t requestedThreads, std::vector<std::int32_t> phaseEnds,
                       std::vector<std::vector<std::int32_t>> waitsFor, std::function<void(std::int32_t item)> work)
    : threads(threadsFor(requestedThreads)), phaseEnds(std::move(phaseEnds)), waitsFor(std::move(waitsFor)),
      work(std::move(work))
{
    checkWaitsAreEarlier(this->phaseEnds, this->waitsFor);
    const std::size_t items = this->waitsFor.size();
    itemTaken = std::make_unique<std::atomic<bool>[]>(items);
    doneInRun = std::make_unique<std::atomic<std::uint32_t>[]>(items);
    for (std::int32_t thread = 1; thread < threads; ++thread)
        helpers.emplace_back(&PhasedPool::waitForRuns, this, thread);
}

PhasedPool::~PhasedPool()
{
    stopping.store(true);
    generation.fetch_add(1, std::memory_order_release);
    generation.notify_all();
    for (std::thread& helper : helpers)
        helper.join();
}

std::vector<std::vector<std::int32_t>> PhasedPool::waitForEarlierPhases(const std::vector<std::int32_t>& phaseEnds)
{
    std::vector<std::vector<std::int32_t>> waits(static_cast<std::size_t>(itemsIn(phaseEnds)));
    std::vector<std::int32_t> lastPhaseWithItems;
    std::int32_t begin = 0;
    for (const std::int32_t end : phaseEnds) {
        for (std::int32_t item = begin; item < end; ++item)
            waits[static_cast<std::size_t>(item)] = lastPhaseWithItems;
        if (end > begin) {
            lastPhaseWithItems.clear();
            for (std::int32_t item = begin; item < end; ++item)
                lastPhaseWithItems.push_back(item);
        }
        begin = end;
    }
    return waits;
}

void PhasedPool::run()
{
    for (std::int32_t item = 0; item < itemCount(); ++item)
        itemTaken[static_cast<std::size_t>(item)].store(false, std::memory_order_relaxed);
    busyHelpers.store(static_cast<std::int32_t>(helpers.size()), std::memory_order_relaxed);
    const std::uint32_t runNumber = generation.fetch_add(1, std::memory_order_release) + 1;
    generation.notify_all();

    workThroughItems(0, runNumber);

    awaitValue(busyHelpers, yieldsWithinARun, [](std::int32_t busy) { return busy == 0; });
}

void PhasedPool::waitForRuns(std::int32_t thread)
{
    std::uint32_t seen = 0;
    for (;;) {
        awaitValue(generation, yieldsBetweenRuns, [seen](std::uint32_t now) { return now != seen; });
        seen = generation.load(std::memory_order_acquire);
        if (stopping.load())
            return;
        workThroughItems(thread, seen);
        if (busyHelpers.fetch_sub(1, std::memory_order_acq_rel) == 1)
            busyHelpers.notify_all();
    }
}

// A thread does its own share of each phase first: the same items in every
// run, so the memory they write stays in its core's cache. Then it takes what
// is left of the others' shares, from their far ends: first the items that
// can start at once, then the rest. There is no barrier between phases: an
// item taken waits for just the items it needs.
void PhasedPool::workThroughItems(std::int32_t thread, std::uint32_t runNumber)
{
    std::int32_t phaseBegin = 0;
    for (const std::int32_t phaseEnd : phaseEnds) {
        const std::int32_t count = phaseEnd - phaseBegin;
        const std::int32_t shareBegin = phaseBegin + shareStart(count, thread);
        const std::int32_t shareEnd = phaseBegin + shareStart(count, thread + 1);
        for (std::int32_t item = shareBegin; item < shareEnd; ++item)
            tryItem(item, runNumber);
        for (std::int32_t item = phaseEnd - 1; item >= phaseBegin; --item)
            if (isReady(item, runNumber))
                tryItem(item, runNumber);
        for (std::int32_t item = phaseEnd - 1; item >= phaseBegin; --item)
            tryItem(item, runNumber);
        phaseBegin = phaseEnd;
    }
}

bool PhasedPool::isReady(std::int32_t item, std::uint32_t runNumber) const
{
    const std::vector<std::int32_t>& waits = waitsFor[static_cast<std::size_t>(item)];
    return std::all_of(waits.begin(), waits.end(), [&](std::int32_t earlier) {
        return doneInRun[static_cast<std::size_t>(earlier)].load(std::memory_order_acquire) == runNumber;
    });
}

// Where the share of `thread` starts among `count` items.
std::int32_t PhasedPool::shareStart(std::int32_t count, std::int32_t thread) const
{
    return static_cast<std::int32_t>(static_cast<std::int64_t>(count) * thread / threads);
}

void PhasedPool::tryItem(std::int32_t item, std::uint32_t runNumber)
{
    if (itemTaken[static_cast<std::size_t>(item)].exchange(true, std::memory_order_relaxed))
        return;
    for (const std::int32_t earlier : waitsFor[static_cast<std::size_t>(item)])
        waitUntilDone(earlier, runNumber);
    work(item);
    std::atomic<std::uint32_t>& done = doneInRun[static_cast<std::size_t>(item)];
    done.store(runNumber, std::memory_order_release);
    done.notify_all(); // costs next to nothing when no thread waits
}

void PhasedPool::waitUntilDone(std::int32_t item, std::uint32_t runNumber)
{
    awaitValue(doneInRun[static_cast<std::size_t>(item)], yieldsWithinARun,
               [runNumber](std::uint32_t doneIn) { return doneIn == runNumber; });
}
