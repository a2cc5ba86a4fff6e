// Times one whole world step (particle pass and raster) and prints a table:
//   world_bench [steps per row]        (default 60; the median is reported)
#include "ParticleGrid.h"
#include "WorldStep.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

enum class Scene { Fresh, Churning };

// The freshly initialised world, or that world with every cell replaced, with
// probability 1/3, by sand, water, oil, acid, fire or a hole.
std::unique_ptr<ParticleGrid> makeWorld(std::int32_t side, Scene scene)
{
    auto grid = std::make_unique<ParticleGrid>(side, side, 2024u);
    grid->initialize();
    grid->waitForTerrain(); // keep the generator thread out of the timings
    if (scene == Scene::Churning) {
        std::mt19937 rng(77);
        const Material loose[] = {Material::Sand, Material::Water, Material::Oil,
                                  Material::Acid, Material::Fire,  Material::Empty};
        for (std::int32_t y = 0; y < side; ++y)
            for (std::int32_t x = 0; x < side; ++x)
                if (rng() % 3 == 0)
                    grid->setParticle(Particle(loose[rng() % 6], x, y, 0, 0, 20 + static_cast<std::int32_t>(rng() % 81)));
    }
    return grid;
}

double medianMilliseconds(int steps, const std::function<void()>& step)
{
    std::vector<double> times;
    for (int i = 0; i < steps; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + steps / 2, times.end());
    return times[static_cast<std::size_t>(steps / 2)];
}

double singleThreaded(std::int32_t side, Scene scene, int steps)
{
    auto grid = makeWorld(side, scene);
    return medianMilliseconds(steps, [&] {
        grid->update();
        grid->updateColors();
    });
}

double threaded(std::int32_t side, Scene scene, int steps, std::int32_t workers)
{
    auto grid = makeWorld(side, scene);
    WorldStep step(*grid, workers);
    return medianMilliseconds(steps, [&] { step.run(); });
}

const char* name(Scene scene) { return scene == Scene::Fresh ? "fresh" : "churning"; }

} // namespace

int main(int argc, char** argv)
{
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    std::printf("Median of %d steps per row; a step is the particle pass plus the raster.\n\n", steps);

    std::printf("500 x 500 world          %12s %12s\n", "fresh ms", "churning ms");
    double single[2] = {};
    double two[2] = {};
    double twelve[2] = {};
    for (Scene scene : {Scene::Fresh, Scene::Churning}) {
        const auto s = static_cast<std::size_t>(scene);
        single[s] = singleThreaded(500, scene, steps);
        two[s] = threaded(500, scene, steps, 2);
        twelve[s] = threaded(500, scene, steps, 12);
    }
    std::printf("single-threaded pass     %12.3f %12.3f\n", single[0], single[1]);
    std::printf("threaded, 2 workers      %12.3f %12.3f\n", two[0], two[1]);
    std::printf("threaded, 12 workers     %12.3f %12.3f\n", twelve[0], twelve[1]);
    std::printf("speed-up, 2 workers      %11.2fx %11.2fx\n", single[0] / two[0], single[1] / two[1]);
    std::printf("12 workers / 2 workers   %12.2f %12.2f\n\n", twelve[0] / two[0], twelve[1] / two[1]);

    std::printf("2 workers by world size  %12s %12s\n", "fresh ns/cell", "churn ns/cell");
    for (std::int32_t side : {250, 500, 1000, 2000}) {
        const double cells = static_cast<double>(side) * side;
        const double fresh = threaded(side, Scene::Fresh, steps, 2) * 1e6 / cells;
        const double churning = threaded(side, Scene::Churning, steps, 2) * 1e6 / cells;
        std::printf("%4d x %-4d              %12.2f %12.2f\n", side, side, fresh, churning);
    }
    std::printf("\nscenes: %s = initialised world; %s = a third of its cells replaced by loose material\n",
                name(Scene::Fresh), name(Scene::Churning));
    return 0;
}
