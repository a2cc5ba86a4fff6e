// Looks at the game window as a player would and finds a drill enemy there:
//   find_enemy WINDOW_ID ASSET_FOLDER [X Y]
// prints "count x y red": how many pixels of the enemy's own colours show in
// the best 24 x 24 box of the world area and that box's centre in world
// cells ("0 0 0" when no box shows enough of them), then how many pure red
// pixels (fire, or the beam's marks, dimmed or not by the lamp) lie in the
// 40 x 40 box about world cell (X, Y) (about the enemy when no cell is
// given).
//
// The colours are read from the enemy images themselves; a box must hold
// several of them, so a lone pixel of the world that happens to share one
// colour is not taken for an enemy. The window is read straight from the X
// server, which is quick enough to follow an enemy pass by pass.

#include <SFML/Graphics/Image.hpp>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int worldLeft = 150;
constexpr int worldTop = 50;
constexpr int worldSize = 500;
constexpr int box = 24; // a 16 x 16 body turned any way fits
constexpr int fewestPixels = 12;
constexpr int fewestColours = 4;
constexpr int redBox = 40; // room for the fire a burst scatters

struct Rgb {
    std::uint8_t r, g, b;
};

std::uint32_t key(Rgb c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }

std::vector<std::uint32_t> enemyColours(const std::string& assets)
{
    std::set<std::uint32_t> colours;
    for (const char* name : {"drillEnemy", "drillEnemy2", "drillEnemyred", "drillEnemyred2"}) {
        sf::Image image;
        if (!image.loadFromFile(assets + "/Graphics/Obstacles/" + name + ".png"))
            continue;
        for (unsigned y = 0; y < image.getSize().y; ++y)
            for (unsigned x = 0; x < image.getSize().x; ++x)
                if (const sf::Color c = image.getPixel(x, y); c.a == 255)
                    colours.insert(key({c.r, c.g, c.b}));
    }
    return {colours.begin(), colours.end()};
}

// The world area of the window, row by row.
bool readWorld(const char* windowId, std::vector<Rgb>& world)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    const Window window = std::strtoul(windowId, nullptr, 0);
    XImage* image = XGetImage(display, window, worldLeft, worldTop, worldSize, worldSize, AllPlanes, ZPixmap);
    if (image != nullptr) {
        world.resize(worldSize * worldSize);
        for (int y = 0; y < worldSize; ++y)
            for (int x = 0; x < worldSize; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                world[y * worldSize + x] = {static_cast<std::uint8_t>((p & image->red_mask) >> 16),
                                            static_cast<std::uint8_t>((p & image->green_mask) >> 8),
                                            static_cast<std::uint8_t>(p & image->blue_mask)};
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return image != nullptr;
}

int colourIndex(const std::vector<std::uint32_t>& colours, Rgb c)
{
    for (std::size_t i = 0; i < colours.size(); ++i)
        if (colours[i] == key(c))
            return static_cast<int>(i);
    return -1;
}

struct Sighting {
    int count = 0;
    int x = 0;
    int y = 0;
};

Sighting findEnemy(const std::vector<Rgb>& world, const std::vector<std::uint32_t>& colours)
{
    std::vector<int> index(world.size());
    for (std::size_t i = 0; i < world.size(); ++i)
        index[i] = colourIndex(colours, world[i]);
    Sighting best;
    for (int top = 0; top + box <= worldSize; top += 2)
        for (int left = 0; left + box <= worldSize; left += 2) {
            int count = 0;
            std::uint64_t seen = 0; // one bit per colour of the images
            for (int y = top; y < top + box; ++y)
                for (int x = left; x < left + box; ++x)
                    if (const int i = index[y * worldSize + x]; i >= 0) {
                        ++count;
                        seen |= std::uint64_t{1} << (i % 64);
                    }
            if (count > best.count && std::popcount(seen) >= fewestColours)
                best = {count, left + box / 2, top + box / 2};
        }
    return best.count >= fewestPixels ? best : Sighting{};
}

// Fire and the beam's marks are pure red, which the lamp dims with distance;
// oil, the nearest colour of the world, carries some green and blue.
bool pureRed(Rgb c) { return c.r >= 100 && c.g * 8 <= c.r && c.b * 8 <= c.r; }

int redAround(const std::vector<Rgb>& world, int cx, int cy)
{
    int red = 0;
    for (int y = cy - redBox / 2; y < cy + redBox / 2; ++y)
        for (int x = cx - redBox / 2; x < cx + redBox / 2; ++x)
            if (x >= 0 && y >= 0 && x < worldSize && y < worldSize)
                red += pureRed(world[y * worldSize + x]) ? 1 : 0;
    return red;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: find_enemy WINDOW_ID ASSET_FOLDER [X Y]\n");
        return 2;
    }
    const std::vector<std::uint32_t> colours = enemyColours(argv[2]);
    std::vector<Rgb> world;
    if (colours.empty() || !readWorld(argv[1], world))
        return 1;
    const Sighting enemy = findEnemy(world, colours);
    const int x = argc == 5 ? std::atoi(argv[3]) : enemy.x;
    const int y = argc == 5 ? std::atoi(argv[4]) : enemy.y;
    std::printf("%d %d %d %d\n", enemy.count, enemy.x, enemy.y, redAround(world, x, y));
    return 0;
}
