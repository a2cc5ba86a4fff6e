// What keeping the last ten seconds of play ready, and saving them as a
// GIF, cost on a made-up digging world of 500 x 500 cells drawn as the game
// draws it: dirt of random shades with stone veins and a pool of water, a
// miner digging a tunnel that the water runs into, the beam's red marks and
// the lamp's cone of light following a wandering pointer. Passes run at the
// game's pace (60 a second) for the given seconds; the recorder takes 15
// frames a second. Printed: the main loop's cost per offered frame (mean,
// max) and per pass, what the ring holds, and the GIF's encoding time and
// size. Scenes: the miner digging sideways, and digging down while the world
// scrolls up under the view.
//
//   build/bench/clip_bench [seconds] [folder to keep the GIFs in]   (default 10)

#include "ClipRecorder.h"
#include "GifClip.h"
#include "PictureSaver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <ctime>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The world is as wide as the view, so the view scrolls up and down only, and x is the same in
// both.
constexpr int viewSide = 500;
constexpr int worldHeight = 1400;
// Sixty of these make 1,000,020 microseconds, so the pace falls behind a true 60 a second by only
// 20 microseconds each second.
constexpr std::int64_t passMicroseconds = 16'667;

enum class Cell : std::uint8_t { Empty, Dirt, Stone, Water };

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

// The world, its cells' colours, the miner and the pointer.
class DiggingWorld {
public:
    // The fixed seed gives both scenes the same starting terrain. The scene flag plays no part
    // until pass() runs.
    DiggingWorld(bool descending) : descending(descending), random(5489), cells(size()), colors(size())
    {
        for (int y = 0; y < worldHeight; ++y)
            for (int x = 0; x < viewSide; ++x)
                set(x, y, y < 60 ? Cell::Empty : Cell::Dirt);
        // Half-widths come out at 30 to 69 cells and half-heights at 6 to 11. A vein may hang over
        // the world's edge, where fillEllipse clips it.
        for (int vein = 0; vein < 12; ++vein)
            fillEllipse(static_cast<int>(random() % viewSide), 100 + static_cast<int>(random() % (worldHeight - 100)),
                        30 + static_cast<int>(random() % 40), 6 + static_cast<int>(random() % 6), Cell::Stone);
        fillEllipse(110, 260, 70, 40, Cell::Empty); // a cave
        // Only cells the cave left empty take water, so the ellipse's outline holds the pool.
        for (int y = 262; y < 300; ++y)            // half full of water
            for (int x = 40; x < 180; ++x)
                if (cells[index(x, y)] == Cell::Empty)
                    set(x, y, Cell::Water);
        minerX = 150;
        minerY = 120;
    }

    // One pass: the miner digs on, the water runs, the view follows.
    void pass(int number)
    {
        // The motion follows the pass number and not the clock, so a slow machine still plays the
        // same scene.
        const double t = number / 60.0;
        // Radians with y growing downward: 1.10 to 1.60 is close to straight down, 0.15 to 0.75 a
        // gentle slope down to the right.
        const double heading = descending ? 1.35 + 0.25 * std::sin(t * 0.9) : 0.45 + 0.3 * std::sin(t * 0.5);
        // The step is 0.55 cells a pass, or 33 a second. The limits on x here and on y below keep
        // the 16 x 32 body inside the world.
        minerX = std::clamp(minerX + 0.55 * std::cos(heading), 20.0, viewSide - 40.0);
        minerY = std::min(minerY + 0.55 * std::sin(heading), worldHeight - 60.0);
        pointerAngle = heading + 0.35 * std::sin(t * 1.7);
        // Thirty passes on, ten off. draw() reads the same flag, so the beam shows just while it
        // digs.
        digging = number % 40 < 30;
        // The hole is centred 22 cells ahead of the body's middle, which lies 8 right and 16 down
        // from its corner, and so reaches 34 cells out.
        if (digging)
            clearCircle(static_cast<int>(minerX + 8 + 22 * std::cos(heading)),
                        static_cast<int>(minerY + 16 + 22 * std::sin(heading)), 12);
        // The body's corners lie about 17.9 cells from its middle, so a radius of 18 just covers
        // them.
        clearCircle(static_cast<int>(minerX + 8), static_cast<int>(minerY + 16), 18); // room for the body
        // Runs after both clearings, so water can enter cells opened in this same pass.
        flowWater();
        // Keeps the miner 200 rows below the view's upper edge, within 0 to 900. The view
        // therefore stays still until minerY passes 200.
        if (descending)
            top = std::clamp(static_cast<int>(minerY) - 200, 0, worldHeight - viewSide);
    }

    // The world area as the player sees it: cells, beam marks, the miner,
    // all under the lamp.
    void draw(std::vector<std::uint8_t>& rgba) const
    {
        const double lightX = minerX + 12;
        const double lightY = minerY + 4;
        for (int y = 0; y < viewSide; ++y) {
            for (int x = 0; x < viewSide; ++x) {
                const Rgb color = colors[index(x, top + y)];
                // Both offsets are in world cells, hence the added top. The factor lies between
                // 0.5 and 1, so the products below stay within a byte.
                const double brightness = lamp(x - lightX, top + y - lightY);
                // The buffer must already hold viewSide * viewSide * 4 bytes; nothing here resizes
                // it.
                std::uint8_t* pixel = &rgba[4 * static_cast<std::size_t>(y * viewSide + x)];
                pixel[0] = static_cast<std::uint8_t>(color.r * brightness);
                pixel[1] = static_cast<std::uint8_t>(color.g * brightness);
                pixel[2] = static_cast<std::uint8_t>(color.b * brightness);
                pixel[3] = 255;
            }
        }
        // The beam and the miner are painted after the lamp has been applied, so they are not
        // dimmed. The miner comes last and covers the beam's first cells.
        if (digging)
            drawBeam(rgba);
        drawMiner(rgba);
    }

private:
    static std::size_t size() { return static_cast<std::size_t>(viewSide) * worldHeight; }
    static std::size_t index(int x, int y) { return static_cast<std::size_t>(y) * viewSide + static_cast<std::size_t>(x); }
    // Needed before index(), which checks nothing: index(500, y) is the same cell as index(0, y +
    // 1).
    static bool inside(int x, int y) { return x >= 0 && x < viewSide && y >= 0 && y < worldHeight; }

    // The one place that writes cells and colors, which keeps the two in step.
    void set(int x, int y, Cell cell)
    {
        cells[index(x, y)] = cell;
        // Gives -10 to 10, drawn anew for each channel. Dirt's red is thus 150 to 170 and its blue
        // 35 to 55, so the casts cannot wrap.
        const auto shade = [&] { return static_cast<int>(random() % 21) - 10; };
        switch (cell) {
        case Cell::Empty: colors[index(x, y)] = {0, 0, 0}; break;
        case Cell::Dirt:
            colors[index(x, y)] = {static_cast<std::uint8_t>(160 + shade()), static_cast<std::uint8_t>(82 + shade()),
                                   static_cast<std::uint8_t>(45 + shade())};
            break;
        case Cell::Stone: colors[index(x, y)] = {222, 222, 222}; break;
        case Cell::Water: colors[index(x, y)] = {0, 100, 254}; break;
        }
    }

    // Replaces whatever was there, so later shapes win over earlier ones. Both radii must be above
    // zero, as they are divisors.
    void fillEllipse(int cx, int cy, int rx, int ry, Cell cell)
    {
        for (int y = cy - ry; y <= cy + ry; ++y)
            for (int x = cx - rx; x <= cx + rx; ++x)
                if (inside(x, y) && std::pow((x - cx) / double(rx), 2) + std::pow((y - cy) / double(ry), 2) <= 1)
                    set(x, y, cell);
    }

    // Only dirt gives way; stone and water stay. With radius 12 the offset (12, 0) is cleared, as
    // 144 <= 144, while (9, 8) with 145 is kept.
    void clearCircle(int cx, int cy, int radius)
    {
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x)
                if (inside(x, y) && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius &&
                    cells[index(x, y)] == Cell::Dirt)
                    set(x, y, Cell::Empty);
    }

    // Water cells picked at random fall, or spread sideways, into empty cells.
    void flowWater()
    {
        // The number of tries is fixed, however much water there is. With 669,500 cells to pick
        // from, a given water cell is picked in about 3 passes of 100.
        for (int tries = 0; tries < 20'000; ++tries) {
            const int x = static_cast<int>(random() % viewSide);
            // Rows 60 to 1398, so the row below a picked cell is always in the world.
            const int y = 60 + static_cast<int>(random() % (worldHeight - 61));
            if (cells[index(x, y)] != Cell::Water)
                continue;
            // Choosing the side by chance keeps the water from drifting one way.
            const int side = random() % 2 == 0 ? -1 : 1;
            // The order matters: straight down first, then diagonally down, and level only when
            // neither is free.
            for (const auto& [dx, dy] : {std::pair{0, 1}, std::pair{side, 1}, std::pair{side, 0}}) {
                if (inside(x + dx, y + dy) && cells[index(x + dx, y + dy)] == Cell::Empty) {
                    set(x + dx, y + dy, Cell::Water);
                    set(x, y, Cell::Empty);
                    // One move per pick. Going on would fill a second cell from the same one and
                    // make water out of nothing.
                    break;
                }
            }
        }
    }

    // The game's full lamp: a soft cone toward the pointer that fades with
    // distance, a glow about the miner, half light elsewhere.
    double lamp(double dx, double dy) const
    {
        constexpr double arc = std::numbers::pi / 8;
        constexpr double reach = 300;
        const double distance = std::sqrt(dx * dx + dy * dy);
        // The remainder brings the difference into -pi to pi, so directions on either side of the
        // seam count as close: 3.1 against -3.1 differs by 6.2, which becomes about 0.08.
        double away = std::abs(std::remainder(std::atan2(dy, dx) - pointerAngle, 2 * std::numbers::pi));
        const double edgeFrom = arc * 0.65;
        const double edgeTo = arc * 1.35;
        // Full light up to 14.6 degrees off the pointer, none beyond 30.4, with a smooth step
        // between: s = 0.5 gives a cone of 0.5.
        const double s = std::clamp((away - edgeFrom) / (edgeTo - edgeFrom), 0.0, 1.0);
        const double cone = 1 - s * s * (3 - 2 * s);
        const double fade = std::clamp(1 - distance / reach, 0.0, 1.0);
        // The glow is full within 3 cells of the lamp and gone at 6.
        const double g = std::clamp((distance - 3) / 3, 0.0, 1.0);
        const double glow = 1 - g * g * (3 - 2 * g);
        // The stronger of the two lights counts, not their sum, so the result stays between 0.5
        // and 1.
        const double light = std::max(cone * fade, glow);
        return 0.5 + 0.5 * light;
    }

    // Seven rays, 0.02 radians apart, from 8 to 99 cells out. Only the red byte is raised, so the
    // ground's green and blue show through. The rays pass over stone as well.
    void drawBeam(std::vector<std::uint8_t>& rgba) const
    {
        for (int ray = -3; ray <= 3; ++ray) {
            const double angle = pointerAngle + ray * 0.02;
            for (int step = 8; step < 100; ++step) {
                const int x = static_cast<int>(minerX + 8 + step * std::cos(angle));
                const int y = static_cast<int>(minerY + 16 + step * std::sin(angle)) - top;
                // A straight ray that has left the square view does not come back, so the rest of
                // it is dropped.
                if (x < 0 || x >= viewSide || y < 0 || y >= viewSide)
                    break;
                rgba[4 * static_cast<std::size_t>(y * viewSide + x)] = 255;
            }
        }
    }

    void drawMiner(std::vector<std::uint8_t>& rgba) const
    {
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int vx = static_cast<int>(minerX) + x;
                const int vy = static_cast<int>(minerY) - top + y;
                // Checked cell by cell, so a body partly out of view is still drawn in part.
                if (vx < 0 || vx >= viewSide || vy < 0 || vy >= viewSide)
                    continue;
                const Rgb color = y < 9 ? Rgb{230, 190, 150} : y < 22 ? Rgb{40, 60, 160} : Rgb{60, 45, 30};
                std::uint8_t* pixel = &rgba[4 * static_cast<std::size_t>(vy * viewSide + vx)];
                pixel[0] = color.r;
                pixel[1] = color.g;
                pixel[2] = color.b;
            }
        }
    }

    bool descending;
    // Shared by the terrain, the dirt's shades and the water, so an added draw anywhere changes
    // everything that follows.
    std::mt19937 random;
    std::vector<Cell> cells;
    std::vector<Rgb> colors;
    // The body's upper left corner in world cells, kept as a fraction because a step is shorter
    // than one cell.
    double minerX = 0;
    double minerY = 0;
    double pointerAngle = 0;
    bool digging = false;
    // The world row shown in the view's first row.
    int top = 0;
};

// CPU time this thread has had: what it cost itself, without the time
// other threads of a busy machine had the core.
double threadCpuMicroseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double megabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// Plays one scene at the game's pace while timing the recorder, then takes a snapshot of the ring
// and encodes that same snapshot several times, so the GIF figures compare like with like.
void run(const char* scene, bool descending, int seconds, const std::string& keepIn)
{
    DiggingWorld world(descending);
    ClipRecorder recorder(ClipRecorder::Settings{});
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(viewSide) * viewSide * 4);

    const int passes = seconds * 60;
    double offerTotal = 0;
    double offerMost = 0;
    double dueTotal = 0;
    double offerCpu = 0;
    std::vector<double> costs;
    int offers = 0;
    std::size_t mostMemory = 0;
    const Clock::time_point start = Clock::now();
    for (int pass = 0; pass < passes; ++pass) {
        // Waits for a fixed point counted from the start, so one late pass does not delay the
        // rest; after an overrun, passes follow without sleep until the schedule is met.
        std::this_thread::sleep_until(start + std::chrono::microseconds(pass * passMicroseconds));
        world.pass(pass);
        const ClipTime now = std::chrono::duration_cast<ClipTime>(Clock::now() - start);
        // Timed on every pass, since the loop pays for the question even when no frame is taken.
        const Clock::time_point askedAt = Clock::now();
        const bool due = recorder.due(now);
        dueTotal += std::chrono::duration<double, std::micro>(Clock::now() - askedAt).count();
        if (!due)
            continue;
        world.draw(frame); // the game's read-back of the window; not the recorder's cost
        // Read before the wall clock starts, and again after it stops, so that these calls do not
        // add to the cost.
        const double cpuBefore = threadCpuMicroseconds();
        const Clock::time_point offeredAt = Clock::now();
        recorder.offer(now, frame);
        const double cost = std::chrono::duration<double, std::micro>(Clock::now() - offeredAt).count();
        offerCpu += threadCpuMicroseconds() - cpuBefore;
        costs.push_back(cost);
        offerTotal += cost;
        offerMost = std::max(offerMost, cost);
        ++offers;
        mostMemory = std::max(mostMemory, recorder.stats().memoryBytes);
    }

    const Clock::time_point snapshotAt = Clock::now();
    ClipSnapshot clip = recorder.snapshotLater().wait();
    const double snapshotMs = std::chrono::duration<double, std::milli>(Clock::now() - snapshotAt).count();
    const ClipRecorder::Stats stats = recorder.stats();
    std::printf("%s: %d passes, %d frames offered, %llu skipped\n", scene, passes, offers,
                static_cast<unsigned long long>(stats.skipped));
    // Sorted for the median alone; the mean and the maximum were gathered on the way.
    std::sort(costs.begin(), costs.end());
    // The per-pass figure spreads the offers over all passes: with one offer in four passes, a
    // mean of 400 us adds 100 us a pass.
    std::printf("  main loop: offer mean %.1f us, median %.1f us, max %.1f us (on the thread's own clock: mean %.1f us);"
                " per pass %.2f us (due %.2f us)\n",
                offerTotal / offers, costs[costs.size() / 2], offerMost, offerCpu / offers,
                (offerTotal + dueTotal) / passes, dueTotal / passes);
    std::printf("  ring: %zu frames held (%.2f s), packed %.1f MB, memory %.1f MB (most %.1f MB, limit %.0f MB);"
                " snapshot waited %.1f ms\n",
                stats.frames, static_cast<double>(stats.held.count()) / 1e6, megabytes(stats.packedBytes),
                megabytes(stats.memoryBytes), megabytes(mostMemory), megabytes(recorder.settings().memoryLimit),
                snapshotMs);

    // Each tolerance alone, then as the saver writes: the first that fits.
    for (const int tolerance : {0, 8, 16}) {
        std::vector<std::uint8_t> gif;
        const Clock::time_point encodeAt = Clock::now();
        const std::string error = writeGifClip(
            clip,
            [&](std::span<const std::uint8_t> bytes) {
                gif.insert(gif.end(), bytes.begin(), bytes.end());
                return true;
            },
            tolerance);
        const double encodeMs = std::chrono::duration<double, std::milli>(Clock::now() - encodeAt).count();
        std::printf("  GIF, tolerance %2d: %zu frames in %.0f ms, %.2f MB%s%s\n", tolerance, clip.count(), encodeMs,
                    megabytes(gif.size()), error.empty() ? "" : ", failed: ", error.c_str());
    }
    std::vector<std::uint8_t> gif;
    // The first callback appends bytes; the second empties the buffer, so that a new attempt does
    // not land behind the bytes of the last.
    const GifTarget target{[&](std::span<const std::uint8_t> bytes) {
                               gif.insert(gif.end(), bytes.begin(), bytes.end());
                               return true;
                           },
                           [&] {
                               gif.clear();
                               return true;
                           }};
    const Clock::time_point fitAt = Clock::now();
    const GifFit fit = writeGifClipWithin(clip, target, PictureSaver::clipSizeLimit);
    const double fitMs = std::chrono::duration<double, std::milli>(Clock::now() - fitAt).count();
    std::printf("  GIF as saved (within %.0f MB): tolerance %d, %.0f ms in all, %.2f MB%s%s\n",
                megabytes(PictureSaver::clipSizeLimit), fit.tolerance, fitMs, megabytes(gif.size()),
                fit.error.empty() ? "" : ", failed: ", fit.error.c_str());
    // Keeps the fitted GIF, not those of the single tolerances. The folder must exist, as ofstream
    // does not create it.
    if (!keepIn.empty()) {
        const std::string path = keepIn + "/" + scene + ".gif";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(gif.data()),
                                                     static_cast<std::streamsize>(gif.size()));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Text that is not a number reads as 0 and is raised to 1 second; the default of 10 applies
    // only without an argument.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::string keepIn = argc > 2 ? argv[2] : "";
    run("digging", false, seconds, keepIn);
    run("descending", true, seconds, keepIn);
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes. It is the peak of the whole process, so it cannot be
    // split between the scenes.
    std::printf("largest resident size of the whole bench: %.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
