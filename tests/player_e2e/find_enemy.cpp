// Finds a drill enemy in a screenshot of the game window:
//   find_enemy SCREENSHOT ASSET_FOLDER
// prints "count x y": how many pixels of the enemy's own colours show in the
// best 24 x 24 box of the world area, and that box's centre in world cells;
// "0 0 0" when no box shows enough of them. The colours are read from the
// enemy images themselves; a box must hold several of them, so a lone pixel
// of the world that happens to share one colour is not taken for an enemy.

#include <SFML/Graphics/Image.hpp>

#include <bit>
#include <cstdint>
#include <cstdio>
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

std::uint32_t key(sf::Color c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }

std::vector<std::uint32_t> enemyColours(const std::string& assets)
{
    std::set<std::uint32_t> colours;
    for (const char* name : {"drillEnemy", "drillEnemy2", "drillEnemyred", "drillEnemyred2"}) {
        sf::Image image;
        if (!image.loadFromFile(assets + "/Graphics/Obstacles/" + name + ".png"))
            continue;
        for (unsigned y = 0; y < image.getSize().y; ++y)
            for (unsigned x = 0; x < image.getSize().x; ++x)
                if (image.getPixel(x, y).a == 255)
                    colours.insert(key(image.getPixel(x, y)));
    }
    return {colours.begin(), colours.end()};
}

int colourIndex(const std::vector<std::uint32_t>& colours, sf::Color c)
{
    for (std::size_t i = 0; i < colours.size(); ++i)
        if (colours[i] == key(c))
            return static_cast<int>(i);
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: find_enemy SCREENSHOT ASSET_FOLDER\n");
        return 2;
    }
    sf::Image shot;
    const std::vector<std::uint32_t> colours = enemyColours(argv[2]);
    if (!shot.loadFromFile(argv[1]) || colours.empty() || shot.getSize().x < worldLeft + worldSize ||
        shot.getSize().y < worldTop + worldSize)
        return 1;

    std::vector<int> index(worldSize * worldSize, -1);
    for (int y = 0; y < worldSize; ++y)
        for (int x = 0; x < worldSize; ++x)
            index[y * worldSize + x] = colourIndex(
                colours, shot.getPixel(static_cast<unsigned>(worldLeft + x), static_cast<unsigned>(worldTop + y)));

    int bestCount = 0, bestX = 0, bestY = 0;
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
            if (count > bestCount && std::popcount(seen) >= fewestColours) {
                bestCount = count;
                bestX = left + box / 2;
                bestY = top + box / 2;
            }
        }
    if (bestCount < fewestPixels)
        bestCount = bestX = bestY = 0;
    std::printf("%d %d %d\n", bestCount, bestX, bestY);
    return 0;
}
