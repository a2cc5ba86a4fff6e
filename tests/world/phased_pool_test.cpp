#include "PhasedPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Phases of uneven sizes, an empty one among them, as a step's schedule has.
const std::vector<std::int32_t> unevenPhases = {7, 7, 20, 21, 40};

std::int32_t phaseOf(std::int32_t item)
{
    std::int32_t phase = 0;
    while (item >= unevenPhases[static_cast<std::size_t>(phase)])
        ++phase;
    return phase;
}

// A wait that only a fault in the pool can make long: past this, the test
// stops waiting and fails instead of hanging.
constexpr auto hangLimit = std::chrono::seconds(60);

// Waits until done() holds; false if it did not within the hang limit.
template <typename Done>
bool awaitOrHang(Done done)
{
    const auto giveUp = std::chrono::steady_clock::now() + hangLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Threads of this process right now, as the kernel lists them.
std::ptrdiff_t threadsRunning()
{
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return std::distance(begin(tasks), end(tasks));
}

class PoolThreads : public ::testing::TestWithParam<std::int32_t> {};

// Each item counts its runs and checks, as it starts, that every item of the
// earlier phases has finished and none of the later ones has begun. A pool
// that skipped, repeated or overlapped an item, or opened a phase early,
// fails one of the two. With two threads or more, the last item of each
// phase holds on until the rest of its phase is done: the other threads then
// have nothing left but the next phase, which a pool that did not wait would
// open while that item still runs.
TEST_P(PoolThreads, DoEveryItemOncePerRunAndNeverOverlapPhases)
{
    const std::int32_t items = unevenPhases.back();
    std::vector<std::atomic<std::int32_t>> runs(static_cast<std::size_t>(items));
    std::vector<std::atomic<std::int32_t>> finishedInPhase(unevenPhases.size());
    std::vector<std::atomic<std::int32_t>> startedInPhase(unevenPhases.size());
    std::atomic<std::int32_t> orderBroken{0};
    std::atomic<bool> hung{false};
    std::int32_t round = 0;
    bool holdLastItems = false;
    auto sizeOf = [](std::size_t phase) {
        return unevenPhases[phase] - (phase == 0 ? 0 : unevenPhases[phase - 1]);
    };
    PhasedPool pool(GetParam(), unevenPhases, [&](std::int32_t item) {
        const auto phase = static_cast<std::size_t>(phaseOf(item));
        startedInPhase[phase].fetch_add(1);
        for (std::size_t earlier = 0; earlier < phase; ++earlier)
            if (finishedInPhase[earlier].load() != sizeOf(earlier) * (round + 1))
                orderBroken.fetch_add(1);
        for (std::size_t later = phase + 1; later < unevenPhases.size(); ++later)
            if (startedInPhase[later].load() != sizeOf(later) * round)
                orderBroken.fetch_add(1);
        const bool lastOfPhase = item == unevenPhases[phase] - 1;
        if (holdLastItems && lastOfPhase &&
            !awaitOrHang([&] { return finishedInPhase[phase].load() == sizeOf(phase) * (round + 1) - 1; }))
            hung.store(true);
        runs[static_cast<std::size_t>(item)].fetch_add(1);
        finishedInPhase[phase].fetch_add(1);
    });
    // One thread does every item itself: it would wait on itself.
    holdLastItems = pool.threadCount() >= 2;
    for (round = 0; round < 50 && !hung.load(); ++round)
        pool.run(); // starting and ending a run order `round` against the items
    ASSERT_FALSE(hung.load()) << "the rest of a phase was not done while its last item waited";
    for (std::int32_t item = 0; item < items; ++item)
        EXPECT_EQ(runs[static_cast<std::size_t>(item)].load(), 50) << "item " << item;
    EXPECT_EQ(orderBroken.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, PoolThreads, ::testing::Values(1, 2, 3, 12));

// A world step's schedule in small: "odd" items each wait for the two "even"
// items beside them alone. An odd item checks, as it starts, that both of
// its neighbours have finished; the last even item holds on until some odd
// item has started, which it can only if odd items do not wait for every
// even one. A pool that let an item start early fails the first; one that
// kept a barrier between the phases never starts an odd item while the last
// even one waits, and fails at the hang limit.
TEST(PhasedPool, AnItemWaitsForTheItemsItNamesAlone)
{
    constexpr std::int32_t evens = 6;
    constexpr std::int32_t odds = 5; // odd item k lies between even items k and k + 1
    std::vector<std::vector<std::int32_t>> waits(evens + odds);
    for (std::int32_t k = 0; k < odds; ++k)
        waits[static_cast<std::size_t>(evens + k)] = {k, k + 1};
    std::vector<std::atomic<std::int32_t>> finished(evens);
    std::atomic<std::int32_t> oddsStarted{0};
    std::atomic<std::int32_t> startedEarly{0};
    std::atomic<bool> hung{false};
    std::int32_t round = 0;
    PhasedPool pool(2, {evens, evens + odds}, waits, [&](std::int32_t item) {
        if (item < evens) {
            if (item == evens - 1 && !awaitOrHang([&] { return oddsStarted.load() > round * odds; }))
                hung.store(true);
            finished[static_cast<std::size_t>(item)].fetch_add(1);
            return;
        }
        oddsStarted.fetch_add(1);
        const std::int32_t k = item - evens;
        for (const std::int32_t even : {k, k + 1})
            if (finished[static_cast<std::size_t>(even)].load() != round + 1)
                startedEarly.fetch_add(1);
    });
    if (pool.threadCount() < 2)
        GTEST_SKIP() << "needs two cores";
    for (round = 0; round < 20 && !hung.load(); ++round)
        pool.run();
    EXPECT_EQ(startedEarly.load(), 0);
    EXPECT_FALSE(hung.load()) << "no odd item started while an even item it does not wait for ran";
}

TEST(PhasedPool, RefusesAnItemThatWaitsForItsOwnPhaseOrALaterOne)
{
    auto work = [](std::int32_t) {};
    EXPECT_THROW(PhasedPool(2, {2, 4}, {{}, {0}, {}, {}}, work), std::invalid_argument);
    EXPECT_THROW(PhasedPool(2, {2, 4}, {{3}, {}, {}, {}}, work), std::invalid_argument);
    EXPECT_THROW(PhasedPool(2, {2, 4}, {{}, {}, {1}}, work), std::invalid_argument);
    EXPECT_NO_THROW(PhasedPool(2, {2, 4}, {{}, {}, {1}, {0, 1}}, work));
}

// However many threads are asked for, the pool starts no more than the
// machine has cores (more could only take turns), and at least the calling
// thread; it works on the calling thread too, so it starts one thread fewer
// than it works with, and a pool of one never leaves the calling thread.
TEST(PhasedPool, WorksWithTheThreadsAskedForUpToTheCoresTheCallingOneIncluded)
{
    const auto cores = static_cast<std::int32_t>(std::thread::hardware_concurrency());
    ASSERT_GT(cores, 0) << "the machine does not tell its cores";
    struct Case {
        std::int32_t requested;
        std::int32_t threads;
    };
    const Case cases[] = {
        {-1, 1}, {0, 1}, {1, 1}, {2, std::min(2, cores)}, {12, std::min(12, cores)}, {1000, cores},
    };
    // A sanitizer's runtime starts a thread of its own beside the first one
    // a program starts: let it do so before the threads are counted.
    std::thread([] {}).join();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        std::mutex lock;
        std::set<std::thread::id> workers;
        const std::ptrdiff_t before = threadsRunning();
        PhasedPool pool(c.requested, {64, 128}, [&](std::int32_t) {
            const std::lock_guard guard(lock);
            workers.insert(std::this_thread::get_id());
        });
        EXPECT_EQ(pool.threadCount(), c.threads);
        EXPECT_EQ(threadsRunning() - before, c.threads - 1);
        for (int i = 0; i < 20; ++i)
            pool.run();
        EXPECT_LE(static_cast<std::int32_t>(workers.size()), c.threads);
        if (c.threads == 1) {
            EXPECT_EQ(workers, std::set<std::thread::id>{std::this_thread::get_id()});
        }
    }
}

TEST(PhasedPool, AnEmptyScheduleRunsAndStops)
{
    PhasedPool none(2, {}, [](std::int32_t) { FAIL() << "no item to do"; });
    none.run();
    PhasedPool emptyPhases(2, {0, 0}, [](std::int32_t) { FAIL() << "no item to do"; });
    emptyPhases.run();
}

} // namespace
