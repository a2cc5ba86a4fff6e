#include "PhasedPool.h"

#include <algorithm>

namespace {

// Within a run, phases end microseconds apart: a waiter gives its core away
// a few times before it sleeps in the kernel, whose wake-up would cost more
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

} // namespace

PhasedPool::PhasedPool(std::int32_t requestedThreads, std::vector<std::int32_t> phaseEnds,
                       std::function<void(std::int32_t item)> work)
    : threads(threadsFor(requestedThreads)), phaseEnds(std::move(phaseEnds)), work(std::move(work))
{
    const std::int32_t items = this->phaseEnds.empty() ? 0 : this->phaseEnds.back();
    itemTaken = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(items));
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

void PhasedPool::run()
{
    const std::int32_t items = phaseEnds.empty() ? 0 : phaseEnds.back();
    for (std::int32_t item = 0; item < items; ++item)
        itemTaken[static_cast<std::size_t>(item)].store(false, std::memory_order_relaxed);
    itemsDone.store(0, std::memory_order_relaxed);
    busyHelpers.store(static_cast<std::int32_t>(helpers.size()), std::memory_order_relaxed);
    generation.fetch_add(1, std::memory_order_release);
    generation.notify_all();

    workThroughItems(0);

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
        workThroughItems(thread);
        if (busyHelpers.fetch_sub(1, std::memory_order_acq_rel) == 1)
            busyHelpers.notify_all();
    }
}

// A thread does its own share of each phase first: the same items in every
// run, so the memory they write stays in its core's cache. Then it takes what
// is left of the others' shares, from their far ends. Items are taken only
// once their phase is open, so a thread that the system has put aside never
// sits on an item that others could be doing.
void PhasedPool::workThroughItems(std::int32_t thread)
{
    std::int32_t phaseBegin = 0;
    for (const std::int32_t phaseEnd : phaseEnds) {
        waitForPhase(phaseBegin);
        const std::int32_t count = phaseEnd - phaseBegin;
        const std::int32_t shareBegin = phaseBegin + shareStart(count, thread);
        const std::int32_t shareEnd = phaseBegin + shareStart(count, thread + 1);
        for (std::int32_t item = shareBegin; item < shareEnd; ++item)
            tryItem(item, phaseEnd);
        for (std::int32_t item = phaseEnd - 1; item >= phaseBegin; --item)
            tryItem(item, phaseEnd);
        phaseBegin = phaseEnd;
    }
}

// Where the share of `thread` starts among `count` items.
std::int32_t PhasedPool::shareStart(std::int32_t count, std::int32_t thread) const
{
    return static_cast<std::int32_t>(static_cast<std::int64_t>(count) * thread / threads);
}

void PhasedPool::tryItem(std::int32_t item, std::int32_t phaseEnd)
{
    if (itemTaken[static_cast<std::size_t>(item)].exchange(true, std::memory_order_relaxed))
        return;
    work(item);
    const std::int32_t done = itemsDone.fetch_add(1, std::memory_order_acq_rel) + 1;
    if (done == phaseEnd)
        itemsDone.notify_all();
}

// Blocks until every item before `required` is done.
void PhasedPool::waitForPhase(std::int32_t required)
{
    awaitValue(itemsDone, yieldsWithinARun, [required](std::int32_t done) { return done >= required; });
}
