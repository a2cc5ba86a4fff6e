#include "ParticleGrid.h"
#include "WorldStep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>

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

// A world step has as many workers as asked, the bands' generators with them,
// and fewer than two asked give one, which works every band on the calling
// thread and starts no thread at all. More workers are worked by threads
// started only up to the cores (PhasedPool), the calling thread among them.
TEST(WorldStepWorkers, AsManyAsAskedAndFewerThanTwoStayOnTheCallingThread)
{
    struct Case {
        std::int32_t requested;
        std::int32_t workers;
    };
    const Case cases[] = {{-1, 1}, {0, 1}, {1, 1}, {2, 2}, {12, 12}};
    QuietWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        const std::ptrdiff_t before = threadsRunning();
        WorldStep step(world.grid, c.requested);
        EXPECT_EQ(step.workerCount(), c.workers);
        step.run(); // returns only once every worker is done
        step.run();
        EXPECT_EQ(threadsRunning() - before, step.threadCount() - 1) << "the calling thread is one of them";
        if (c.workers == 1) {
            EXPECT_EQ(step.threadCount(), 1);
        } else {
            EXPECT_LE(step.threadCount(), c.workers);
        }
    }
}
