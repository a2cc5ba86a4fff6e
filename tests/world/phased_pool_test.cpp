#include "PhasedPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

class PoolThreads : public ::testing::TestWithParam<std::int32_t> {};

// Each item counts its runs and checks, as it starts, that every item of the
// earlier phases has finished and none of the later ones has begun. A pool
// that skipped, repeated or overlapped an item, or opened a phase early,
// fails one of the two.
TEST_P(PoolThreads, DoEveryItemOncePerRunAndNeverOverlapPhases)
{
    const std::int32_t items = unevenPhases.back();
    std::vector<std::atomic<std::int32_t>> runs(static_cast<std::size_t>(items));
    std::vector<std::atomic<std::int32_t>> finishedInPhase(unevenPhases.size());
    std::vector<std::atomic<std::int32_t>> startedInPhase(unevenPhases.size());
    std::atomic<std::int32_t> orderBroken{0};
    std::int32_t round = 0;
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
        std::this_thread::sleep_for(std::chrono::microseconds(50)); // long enough for the others to catch up
        runs[static_cast<std::size_t>(item)].fetch_add(1);
        finishedInPhase[phase].fetch_add(1);
    });
    for (round = 0; round < 50; ++round)
        pool.run(); // starting and ending a run order `round` against the items
    for (std::int32_t item = 0; item < items; ++item)
        EXPECT_EQ(runs[static_cast<std::size_t>(item)].load(), 50) << "item " << item;
    EXPECT_EQ(orderBroken.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, PoolThreads, ::testing::Values(1, 2, 3, 12));

// A world step's schedule in small: "odd" items each wait for the two "even"
// items beside them alone. An odd item checks, as it starts, that both of
// its neighbours have finished; the last even item is held back until some
// odd item has started, which it can only if odd items do not wait for every
// even one. A pool that let an item start early, or kept a barrier between
// the phases, fails.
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
    std::atomic<bool> heldBackLongEnough{true};
    std::int32_t round = 0;
    PhasedPool pool(2, {evens, evens + odds}, waits, [&](std::int32_t item) {
        if (item < evens) {
            if (item == evens - 1) { // wait, within bounds, for an odd item to start
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (oddsStarted.load() <= round * odds && std::chrono::steady_clock::now() < giveUp)
                    std::this_thread::yield();
                if (oddsStarted.load() <= round * odds)
                    heldBackLongEnough.store(false);
            }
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
    for (round = 0; round < 20 && heldBackLongEnough.load(); ++round)
        pool.run();
    EXPECT_EQ(startedEarly.load(), 0);
    EXPECT_TRUE(heldBackLongEnough.load()) << "no odd item started while an even item it does not wait for ran";
}

TEST(PhasedPool, RefusesAnItemThatWaitsForItsOwnPhaseOrALaterOne)
{
    auto work = [](std::int32_t) {};
    EXPECT_THROW(PhasedPool(2, {2, 4}, {{}, {0}, {}, {}}, work), std::invalid_argument);
    EXPECT_THROW(PhasedPool(2, {2, 4}, {{3}, {}, {}, {}}, work), std::invalid_argument);
    EXPECT_THROW(PhasedPool(2, {2, 4}, {{}, {}, {1}}, work), std::invalid_argument);
    EXPECT_NO_THROW(PhasedPool(2, {2, 4}, {{}, {}, {1}, {0, 1}}, work));
}

TEST(PhasedPool, NeverStartsMoreThreadsThanCoresAndWorksOnTheCallingThreadToo)
{
    const auto cores = static_cast<std::int32_t>(std::thread::hardware_concurrency());
    std::mutex lock;
    std::set<std::thread::id> workers;
    PhasedPool pool(12, {64}, [&](std::int32_t) {
        const std::lock_guard guard(lock);
        workers.insert(std::this_thread::get_id());
    });
    if (cores > 0) {
        EXPECT_EQ(pool.threadCount(), std::min(12, cores));
    }
    for (int i = 0; i < 20; ++i)
        pool.run();
    EXPECT_LE(static_cast<std::int32_t>(workers.size()), pool.threadCount());

    std::set<std::thread::id> alone;
    PhasedPool single(1, {5, 9}, [&](std::int32_t) { alone.insert(std::this_thread::get_id()); });
    EXPECT_EQ(single.threadCount(), 1);
    single.run();
    EXPECT_EQ(alone, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST(PhasedPool, AnEmptyScheduleRunsAndStops)
{
    PhasedPool none(2, {}, [](std::int32_t) { FAIL() << "no item to do"; });
    none.run();
    PhasedPool emptyPhases(2, {0, 0}, [](std::int32_t) { FAIL() << "no item to do"; });
    emptyPhases.run();
}

} // namespace
