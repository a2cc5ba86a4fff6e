#include "ParticleGrid.h"
#include "WorldStep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <thread>

namespace {

// Threads of this process right now, as the kernel lists them.
std::ptrdiff_t threadsRunning()
{
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return std::distance(begin(tasks), end(tasks));
}

// A seeded world whose terrain generator has finished, so that the
// only threads coming or going are the workers'.
struct QuietWorld {
    ParticleGrid grid{500, 500, 7u};

    QuietWorld()
    {
        grid.initialize();
        grid.waitForTerrain();
    }
};

} // namespace

class FewerThanTwoWorkers : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(FewerThanTwoWorkers, GiveOneWorker)
{
    QuietWorld world;
    const WorldStep step(world.grid, GetParam());
    EXPECT_EQ(step.workerCount(), 1);
    EXPECT_EQ(step.threadCount(), 1);
}

TEST_P(FewerThanTwoWorkers, NeverStartAThread)
{
    QuietWorld world;
    const std::ptrdiff_t before = threadsRunning();
    WorldStep step(world.grid, GetParam());
    step.run();
    step.run();
    EXPECT_EQ(threadsRunning(), before);
}

INSTANTIATE_TEST_SUITE_P(RequestedCounts, FewerThanTwoWorkers, ::testing::Values(1, 0, -1));

TEST(Workers, TheGameStepsWithTwelveWorkers)
{
    QuietWorld world;
    WorldStep step(world.grid, 12);
    EXPECT_EQ(step.workerCount(), 12);
    step.run(); // returns only once every worker is done
}

TEST(WorkerThreads, NeverOutnumberTheCores)
{
    const auto cores = static_cast<std::int32_t>(std::thread::hardware_concurrency());
    QuietWorld world;
    const std::ptrdiff_t before = threadsRunning();
    WorldStep step(world.grid, 12);
    step.run();
    if (cores > 0) {
        EXPECT_EQ(step.threadCount(), std::min(12, cores));
    }
    EXPECT_EQ(threadsRunning() - before, step.threadCount() - 1) << "the calling thread is one of them";
}
