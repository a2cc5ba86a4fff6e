// Times one whole world step (particle pass and raster) and prints a table:
//   world_bench [steps per row]        (default 60; the median is reported)
//
// The first row is the floor: two threads streaming, once, the bytes a step
// must at least touch (the particle pool and the cell index read, the raster
// written). It is measured in turns with the steps, so every step is also
// printed as a multiple of it, a figure that a busy machine disturbs far less
// than the milliseconds.
#include "Mt19937.h"
#include "ParticleGrid.h"
#include "WorldStep.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

enum class Scene { Fresh, Churning, Settled };

// The freshly initialised world; that world with every cell replaced, with
// probability 1/3, by sand, water, oil, acid, fire or a hole; or that world
// left alone for 400 steps, so that what can settle has settled.
std::unique_ptr<ParticleGrid> makeWorld(std::int32_t side, Scene scene)
{
    auto grid = std::make_unique<ParticleGrid>(side, side, 2024u);
    grid->initialize();
    grid->waitForTerrain(); // keep the generator thread out of the timings
    if (scene == Scene::Settled) {
        WorldStep settling(*grid, 1);
        for (int i = 0; i < 400; ++i)
            settling.run();
    }
    if (scene == Scene::Churning) {
        Mt19937 rng(77);
        const Material loose[] = {Material::Sand, Material::Water, Material::Oil,
                                  Material::Acid, Material::Fire,  Material::Empty};
        for (std::int32_t y = 0; y < side; ++y)
            for (std::int32_t x = 0; x < side; ++x)
                if (rng() % 3 == 0)
                    grid->setParticle(Particle(loose[rng() % 6], x, y, 0, 0, 20 + static_cast<std::int32_t>(rng() % 81)));
    }
    return grid;
}

// Two threads streaming a pool, a cell index and a raster of the world's
// sizes, in chunks each takes as it comes, as the step's threads take their
// bands: a thread the system has put aside leaves its share to the other
// instead of holding the pass up. The calling thread is one of the two.
class StreamingFloor {
public:
    explicit StreamingFloor(std::int32_t cells)
        : pool(static_cast<std::size_t>(cells), Particle(Material::Sand, 0, 0, 0, 0, 1)),
          index(static_cast<std::size_t>(cells)), raster(static_cast<std::size_t>(cells))
    {
        for (std::size_t i = 0; i < index.size(); ++i)
            index[i] = static_cast<std::int32_t>(i);
        helper = std::thread([this] { helpUntilStopped(); });
    }
    ~StreamingFloor()
    {
        stopping.store(true);
        pass.fetch_add(1);
        pass.notify_one();
        helper.join();
    }
    StreamingFloor(const StreamingFloor&) = delete;
    StreamingFloor& operator=(const StreamingFloor&) = delete;

    void run()
    {
        nextChunk.store(0);
        chunksDone.store(0);
        pass.fetch_add(1, std::memory_order_release);
        pass.notify_one();
        streamChunks();
        while (chunksDone.load(std::memory_order_acquire) != chunks) {
        }
    }

private:
    static constexpr std::int32_t chunks = 64;

    void helpUntilStopped()
    {
        std::uint32_t seen = 0;
        for (;;) {
            pass.wait(seen);
            seen = pass.load(std::memory_order_acquire);
            if (stopping.load())
                return;
            streamChunks();
        }
    }

    void streamChunks()
    {
        for (std::int32_t chunk = nextChunk.fetch_add(1); chunk < chunks; chunk = nextChunk.fetch_add(1)) {
            stream(pool.size() * static_cast<std::size_t>(chunk) / chunks,
                   pool.size() * static_cast<std::size_t>(chunk + 1) / chunks);
            chunksDone.fetch_add(1, std::memory_order_release);
        }
    }

    // Every record's colour into the raster through nothing but the index
    // that names it in place; the sum keeps the index reads alive.
    void stream(std::size_t first, std::size_t end)
    {
        std::uint32_t total = 0;
        for (std::size_t i = first; i < end; ++i) {
            total += static_cast<std::uint32_t>(index[i]);
            raster[i] = pool[i].color;
        }
        sum.fetch_add(total, std::memory_order_relaxed);
    }

    std::vector<Particle> pool;
    std::vector<std::int32_t> index;
    std::vector<Color> raster;
    std::thread helper;
    std::atomic<std::uint32_t> pass{0};
    std::atomic<std::int32_t> nextChunk{0};
    std::atomic<std::int32_t> chunksDone{0};
    std::atomic<bool> stopping{false};
    std::atomic<std::uint32_t> sum{0};
};

double millisecondsOf(const std::function<void()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> times)
{
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    return times[times.size() / 2];
}

// Runs the rows' steps in turns, blocks of a few steps each, so that whatever
// else the machine is doing meanwhile weighs on all rows alike, while each
// block still runs on a world its own steps have just touched. Returns the
// median of each row.
std::vector<double> mediansInTurns(const std::vector<std::function<void()>>& rows, int steps)
{
    constexpr int stepsPerBlock = 10;
    std::vector<std::vector<double>> times(rows.size());
    for (int done = 0; done < steps; done += stepsPerBlock)
        for (std::size_t row = 0; row < rows.size(); ++row)
            for (int i = done; i < std::min(done + stepsPerBlock, steps); ++i)
                times[row].push_back(millisecondsOf(rows[row]));
    std::vector<double> medians;
    for (const std::vector<double>& rowTimes : times)
        medians.push_back(median(rowTimes));
    return medians;
}

// The floor, the single-worker step and the threaded step at 2 and 12
// workers, each step on its own copy of the scene.
struct SceneTimes {
    double floor, single, two, twelve;
};

SceneTimes timeScene(Scene scene, int steps)
{
    StreamingFloor streaming(500 * 500);
    auto singleWorld = makeWorld(500, scene);
    auto twoWorld = makeWorld(500, scene);
    auto twelveWorld = makeWorld(500, scene);
    WorldStep single(*singleWorld, 1);
    WorldStep two(*twoWorld, 2);
    WorldStep twelve(*twelveWorld, 12);
    const std::vector<double> medians = mediansInTurns(
        {[&] { streaming.run(); }, [&] { single.run(); }, [&] { two.run(); }, [&] { twelve.run(); }}, steps);
    return {medians[0], medians[1], medians[2], medians[3]};
}

// The 2-worker step on worlds of each size, in turns like the rows above;
// nanoseconds per cell.
std::vector<double> nanosecondsPerCell(const std::vector<std::int32_t>& sides, Scene scene, int steps)
{
    std::vector<std::unique_ptr<ParticleGrid>> worlds;
    std::vector<std::unique_ptr<WorldStep>> stepsOf;
    std::vector<std::function<void()>> rows;
    for (std::int32_t side : sides) {
        worlds.push_back(makeWorld(side, scene));
        stepsOf.push_back(std::make_unique<WorldStep>(*worlds.back(), 2));
        rows.push_back([step = stepsOf.back().get()] { step->run(); });
    }
    const std::vector<double> medians = mediansInTurns(rows, steps);
    std::vector<double> perCell;
    for (std::size_t k = 0; k < sides.size(); ++k)
        perCell.push_back(medians[k] * 1e6 / (static_cast<double>(sides[k]) * sides[k]));
    return perCell;
}

int threadsForTwelveWorkers()
{
    ParticleGrid grid(8, 8, 1u);
    grid.waitForTerrain();
    return WorldStep(grid, 12).threadCount();
}

const char* name(Scene scene)
{
    switch (scene) {
    case Scene::Fresh: return "fresh";
    case Scene::Churning: return "churning";
    case Scene::Settled: return "settled";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv)
{
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    std::printf("Median of %d steps per row; a step is the particle pass plus the raster.\n", steps);
    std::printf("The rows of each table and scene take turns, ten steps at a time.\n\n");

    constexpr Scene scenes[] = {Scene::Fresh, Scene::Churning, Scene::Settled};
    std::printf("500 x 500 world        ");
    for (const Scene scene : scenes)
        std::printf(" %9s ms %8s", name(scene), "x floor");
    std::printf("\n");
    std::vector<SceneTimes> times;
    for (const Scene scene : scenes)
        times.push_back(timeScene(scene, steps));
    auto row = [&](const char* label, double SceneTimes::*field) {
        std::printf("%-23s", label);
        for (const SceneTimes& t : times)
            std::printf(" %12.3f %7.2fx", t.*field, t.*field / t.floor);
        std::printf("\n");
    };
    row("floor: 2 threads stream", &SceneTimes::floor);
    row("1 worker", &SceneTimes::single);
    row("threaded, 2 workers", &SceneTimes::two);
    row("threaded, 12 workers", &SceneTimes::twelve);
    std::printf("%-23s", "speed-up, 2 workers");
    for (const SceneTimes& t : times)
        std::printf(" %12.2fx %8s", t.single / t.two, "");
    std::printf("\n%-23s", "12 workers / 2 workers");
    for (const SceneTimes& t : times)
        std::printf(" %12.2f %9s", t.twelve / t.two, "");
    std::printf("\n(a step runs at most one thread per core: 12 workers here run on %d threads)\n\n",
                threadsForTwelveWorkers());

    std::printf("2 workers by world size  %12s %12s\n", "fresh ns/cell", "churn ns/cell");
    const std::vector<std::int32_t> sides = {250, 500, 1000, 2000};
    const std::vector<double> freshNs = nanosecondsPerCell(sides, Scene::Fresh, steps);
    const std::vector<double> churningNs = nanosecondsPerCell(sides, Scene::Churning, steps);
    for (std::size_t k = 0; k < sides.size(); ++k)
        std::printf("%4d x %-4d              %12.2f %12.2f\n", sides[k], sides[k], freshNs[k], churningNs[k]);
    std::printf("\nscenes: %s = initialised world; %s = a third of its cells replaced by loose material;\n"
                "%s = the initialised world after 400 steps left alone\n",
                name(Scene::Fresh), name(Scene::Churning), name(Scene::Settled));
    std::printf("floor: two threads reading the 28-byte records and the 4-byte cell index of 500 x 500 cells\n"
                "in place and writing the 4-byte raster, once; each step's multiple is of the floor measured\n"
                "in turns with it\n");
    return 0;
}
