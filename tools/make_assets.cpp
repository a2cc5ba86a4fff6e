// Writes the game's pixel-art images (player, gun, drill enemies, GUI icons)
// and the desktop icon as PNG files. Every picture is an ASCII pixel map below: one character per
// pixel, looked up in the picture's palette. '.' is always transparent.
//
// Usage: make_assets [output-directory]   (default: current directory)

#include "AssetToolMain.h"

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using PixelMap = std::vector<std::string_view>;
using Palette = std::map<char, sf::Color>;

const sf::Color transparent{0, 0, 0, 0};

// ---------------------------------------------------------------- player ---

const Palette minerPalette{
    {'k', {28, 22, 30}},    // outline
    {'y', {232, 184, 48}},  // helmet
    {'Y', {252, 232, 130}}, // helmet shine
    {'o', {170, 120, 30}},  // helmet brim
    {'w', {255, 252, 210}}, // lamp glass
    {'h', {96, 58, 34}},    // hair
    {'s', {236, 188, 148}}, // skin
    {'S', {196, 142, 108}}, // skin shade
    {'c', {186, 94, 46}},   // jacket
    {'C', {138, 66, 34}},   // sleeve
    {'b', {64, 98, 168}},   // overalls
    {'B', {42, 64, 120}},   // overalls shade
    {'L', {92, 60, 36}},    // belt
    {'u', {240, 204, 84}},  // buckle
    {'g', {84, 56, 40}},    // boots
    {'G', {46, 32, 26}},    // soles
};

const PixelMap minerStanding{
    "................",
    "................",
    "................",
    ".....kkkkkk.....",
    "....kyYYyyyyk...",
    "...kyYyyyyyyykk.",
    "...kyyyyyyyyykwk",
    "...kyyyyyyyyykwk",
    "..kkoooooooooook",
    "...kkkkkkkkkkkk.",
    "....khhsssssssk.",
    "....khsssssksk..",
    "....khSsssssssk.",
    "....khSsssssskk.",
    ".....kSSssssk...",
    "......kkkkkk....",
    "....kkccccckk...",
    "...kcckCCCkccck.",
    "...kcckCCCkccck.",
    "...kbbkCCCkbbbk.",
    "...kbbkCCCkbbbk.",
    "...kbBkCCCkbbbk.",
    "...kbBkssskbbbk.",
    "...kLLLkkkLuLLk.",
    "...kbBbbbbbbbbk.",
    "...kbBbbbkbbbbk.",
    "....kBbbk.kbbk..",
    "....kBbbk.kbbk..",
    "....kggggkkgggk.",
    "....kgggggkggggk",
    "....kGGGGGkGGGGk",
    "....kkkkkkkkkkkk",
};

const PixelMap minerWalking{
    "................",
    "................",
    "................",
    ".....kkkkkk.....",
    "....kyYYyyyyk...",
    "...kyYyyyyyyykk.",
    "...kyyyyyyyyykwk",
    "...kyyyyyyyyykwk",
    "..kkoooooooooook",
    "...kkkkkkkkkkkk.",
    "....khhsssssssk.",
    "....khsssssksk..",
    "....khSsssssssk.",
    "....khSsssssskk.",
    ".....kSSssssk...",
    "......kkkkkk....",
    "....kkccccckk...",
    "...kcccckCCkcck.",
    "...kcccckCCCkck.",
    "...kbbbbbkCCCkk.",
    "...kbbbbbbkCCCk.",
    "...kbBbbbbbksssk",
    "...kbBbbbbbbkkk.",
    "...kLLLLLLLuLLk.",
    "...kbBbbbbbbbbk.",
    "..kbBbbbkkbbbbbk",
    "..kBbbbk..kbbbbk",
    ".kBbbbk....kbbbk",
    ".kgggk.....kgggk",
    "kggggk....kggggk",
    "kGGGGk....kGGGGk",
    "kkkkkk....kkkkkk",
};

// ------------------------------------------------------------------- gun ---

// Held at its left edge, four pixels down: the barrel is centred on row 4.
const Palette gunPalette{
    {'k', {24, 24, 30}},    // outline
    {'m', {120, 128, 140}}, // metal
    {'M', {188, 196, 206}}, // metal shine
    {'d', {72, 76, 88}},    // metal shade
    {'t', {60, 200, 190}},  // energy coil
    {'T', {190, 255, 245}}, // coil glow
    {'n', {44, 46, 56}},    // barrel bore
    {'g', {96, 64, 40}},    // grip
};

const PixelMap digGun{
    "..............",
    "kkkkkkkk......",
    "kMMMMMMMkkkkkk",
    "kmtTtmmmMMMMTk",
    "kmtTtmmmmmmmTk",
    "kdtTtddddddnTk",
    "kdddddddkkkkkk",
    "kgggk.........",
};

// ----------------------------------------------------------- drill enemy ---

// The steel and the red machine share the pixel maps; only the palette differs.
const Palette drillSteelPalette{
    {'k', {22, 22, 28}},    // outline
    {'m', {120, 126, 138}}, // hull
    {'M', {176, 184, 196}}, // hull shine
    {'n', {84, 88, 100}},   // hull shade
    {'w', {255, 196, 64}},  // cabin light
    {'D', {226, 232, 240}}, // drill light stripe
    {'d', {86, 92, 108}},   // drill dark stripe
    {'t', {50, 50, 58}},    // tread
    {'T', {96, 96, 108}},   // tread link
};

const Palette drillRedPalette{
    {'k', {30, 14, 14}},
    {'m', {178, 44, 40}},
    {'M', {236, 110, 96}},
    {'n', {120, 26, 28}},
    {'w', {255, 230, 120}},
    {'D', {226, 232, 240}},
    {'d', {86, 92, 108}},
    {'t', {50, 44, 44}},
    {'T', {100, 90, 90}},
};

const PixelMap drillFrameA{
"................",
    "................",
    "..kkkkk.........",
    ".kMMMMMk........",
    "kmMkkkkmkkkk....",
    "kmmkwwkmknDdkk..",
    "kmmkkkkmknddDDk.",
    "kmmmmmmmkndDDddk",
    "knmmmmmmknDDddDk",
    "knnmmmmmknDddDk.",
    "knnnnnnnknddkk..",
    "kkkkkkkkkkkk....",
    "ktTttTttTtk.....",
    "ktttTttTttk.....",
    ".kkkkkkkkk......",
    "................",
};

const PixelMap drillFrameB{
    "................",
    "................",
    "..kkkkk.........",
    ".kMMMMMk........",
    "kmMkkkkmkkkk....",
    "kmmkwwkmkndDkk..",
    "kmmkkkkmknDDddk.",
    "kmmmmmmmknDddDDk",
    "knmmmmmmknddDDdk",
    "knnmmmmmkndDDdk.",
    "knnnnnnnknDDkk..",
    "kkkkkkkkkkkk....",
    "kttTttTttTk.....",
    "ktTttTttTtk.....",
    ".kkkkkkkkk......",
    "................",
};

// ------------------------------------------------------------------- GUI ---

const Palette heartPalette{
    {'k', {40, 8, 12}},
    {'r', {214, 36, 48}},
    {'R', {150, 18, 30}},
    {'w', {255, 200, 200}},
};

const PixelMap heart{
    "..............",
    "..kkk....kkk..",
    ".kwwrk..krrrk.",
    "kwwrrrkkrrrrRk",
    "kwrrrrrrrrrrRk",
    "krrrrrrrrrrrRk",
    "krrrrrrrrrrRRk",
    ".krrrrrrrrRRk.",
    "..krrrrrrRRk..",
    "...krrrrRRk...",
    "....krrRRk....",
    ".....kRRk.....",
    "......kk......",
    "..............",
};

const Palette airPalette{
    {'k', {18, 92, 100}},          // rim
    {'t', {46, 168, 170, 200}},    // rim shade
    {'T', {120, 220, 214, 150}},   // bubble, see-through
    {'w', {240, 255, 255}},        // shine
};

const PixelMap airBubble{
    "..........kk..",
    ".........kwTk.",
    ".........kTtk.",
    "..kkkkk...kk..",
    ".kTwwTTkk.....",
    "kTwwTTTTTk....",
    "kwwTTTTTTtk...",
    "kwTTTTTTTtk...",
    "kTTTTTTTTtk...",
    "kTTTTTTTttk...",
    ".kTTTTTttk....",
    "..kttttkk.....",
    "...kkkk.......",
    "..............",
};

// The inventory panel is too tall to draw pixel by pixel, so it is described
// row by row: each distinct row of the 48 x 140 picture once, with how many
// times it repeats. A wooden frame around a column of five sunken slots.
const Palette panelPalette{
    {'k', {20, 16, 14}},   // outline
    {'o', {120, 86, 52}},  // wooden frame
    {'O', {176, 132, 82}}, // frame shine
    {'q', {80, 56, 34}},   // frame shade
    {'p', {46, 38, 34}},   // panel back
    {'s', {24, 20, 20}},   // slot hollow
    {'S', {96, 84, 74}},   // slot rim, lit
    {'r', {12, 10, 10}},   // slot rim, in shadow
};

struct RowRun {
    int count;
    std::string_view row;
};

const std::vector<RowRun> panelTop{
    {1, "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"},
    {1, "kOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOqk"},
    {1, "kOooooooooooooooooooooooooooooooooooooooooooooqk"},
    {1, "kOoooooooooooooooooooooooooooooooooooooooooooqqk"},
    {1, "kOookkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkoqqk"},
};

const RowRun panelGap{3, "kOookppppppppppppppppppppppppppppppppppppppkoqqk"};
const RowRun panelMargin{4, panelGap.row};

const std::vector<RowRun> panelSlot{
    {1, "kOookppprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrpppkoqqk"},
    {20, "kOookppprssssssssssssssssssssssssssssssSpppkoqqk"},
    {1, "kOookppprSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSpppkoqqk"},
};

const std::vector<RowRun> panelBottom{
    {1, "kOookkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkoqqk"},
    {1, "kOoqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk"},
    {1, "kOqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk"},
    {1, "kqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk"},
    {1, "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"},
};

constexpr int inventorySlots = 5;

// ---------------------------------------------------------- desktop icon ---

// The miner's helmeted head in a cave, above dirt with water and fire in it;
// painted at 16 x 16 and enlarged to the 48 x 48 a desktop menu shows.
const Palette iconPalette{
    {'k', {28, 22, 30}},    // outline
    {'a', {40, 20, 10}},    // cave, the world's background
    {'y', {232, 184, 48}},  // helmet
    {'Y', {252, 232, 130}}, // helmet shine
    {'o', {170, 120, 30}},  // helmet brim
    {'w', {255, 252, 210}}, // lamp glass
    {'l', {255, 236, 160}}, // lamp light
    {'h', {96, 58, 34}},    // hair
    {'s', {236, 188, 148}}, // skin
    {'S', {196, 142, 108}}, // skin shade
    {'d', {160, 82, 45}},   // dirt
    {'D', {120, 60, 32}},   // dirt shade
    {'b', {0, 100, 255}},   // water
    {'f', {255, 60, 0}},    // fire
    {'F', {255, 200, 40}},  // fire core
};

const PixelMap desktopIcon{
    ".kkkkkkkkkkkkkk.",
    "kaaaaaaaaaaaaaak",
    "kaaaaakkkkkaaaak",
    "kaaaakyYYyykaaak",
    "kaaakyYyyyyykkak",
    "kaaakyyyyyyykwlk",
    "kaakoooooooookak",
    "kaaakkkkkkkkkaak",
    "kaaakhsssssskaak",
    "kaaakhsskssskaak",
    "kaaaakSsssskaaak",
    "kdddddkkkkkkdddk",
    "kdDdbbbbbdDfFdDk",
    "kDdddbbbddfFfddk",
    "kdDdDddDdDdDdDdk",
    ".kkkkkkkkkkkkkk.",
};

constexpr unsigned iconScale = 3;

// ---------------------------------------------------------------- output ---

sf::Color colourOf(char symbol, const Palette& palette)
{
    if (symbol == '.')
        return transparent;
    const auto found = palette.find(symbol);
    if (found == palette.end())
        throw std::runtime_error(std::string("no colour for '") + symbol + "'");
    return found->second;
}

void checkRectangular(const PixelMap& map)
{
    for (const auto row : map)
        if (row.size() != map.front().size())
            throw std::runtime_error("pixel map row has the wrong width: " + std::string(row));
}

sf::Image paint(const PixelMap& map, const Palette& palette)
{
    checkRectangular(map);
    sf::Image image;
    image.create(static_cast<unsigned>(map.front().size()), static_cast<unsigned>(map.size()), transparent);
    for (unsigned y = 0; y < map.size(); ++y)
        for (unsigned x = 0; x < map[y].size(); ++x)
            image.setPixel(x, y, colourOf(map[y][x], palette));
    return image;
}

void append(PixelMap& map, const std::vector<RowRun>& runs)
{
    for (const auto& run : runs)
        map.insert(map.end(), static_cast<std::size_t>(run.count), run.row);
}

PixelMap inventoryPanel()
{
    PixelMap map;
    append(map, panelTop);
    append(map, {panelMargin});
    for (int slot = 0; slot < inventorySlots; ++slot) {
        if (slot > 0)
            append(map, {panelGap});
        append(map, panelSlot);
    }
    append(map, {panelMargin});
    append(map, panelBottom);
    return map;
}

// Every pixel becomes a square of factor x factor: pixel art stays sharp.
sf::Image enlarge(const sf::Image& small, unsigned factor)
{
    const sf::Vector2u size = small.getSize();
    sf::Image large;
    large.create(size.x * factor, size.y * factor, transparent);
    for (unsigned y = 0; y < size.y * factor; ++y)
        for (unsigned x = 0; x < size.x * factor; ++x)
            large.setPixel(x, y, small.getPixel(x / factor, y / factor));
    return large;
}

void save(const sf::Image& image, const std::filesystem::path& file)
{
    std::filesystem::create_directories(file.parent_path());
    if (!image.saveToFile(file.string()))
        throw std::runtime_error("could not write " + file.string());
}

void writeAll(const std::filesystem::path& root)
{
    const std::filesystem::path player = root / "Graphics" / "Player";
    const std::filesystem::path obstacles = root / "Graphics" / "Obstacles";
    const std::filesystem::path gui = root / "Graphics" / "GUI";

    save(paint(minerStanding, minerPalette), player / "maincharacterstanding.png");
    save(paint(minerWalking, minerPalette), player / "maincharacter.png");
    save(paint(digGun, gunPalette), player / "charactergun.png");

    save(paint(drillFrameA, drillSteelPalette), obstacles / "drillEnemy.png");
    save(paint(drillFrameB, drillSteelPalette), obstacles / "drillEnemy2.png");
    save(paint(drillFrameA, drillRedPalette), obstacles / "drillEnemyred.png");
    save(paint(drillFrameB, drillRedPalette), obstacles / "drillEnemyred2.png");

    save(paint(inventoryPanel(), panelPalette), gui / "inventory.png");
    save(paint(heart, heartPalette), gui / "health.png");
    save(paint(airBubble, airPalette), gui / "air.png");

    save(enlarge(paint(desktopIcon, iconPalette), iconScale), root / "packaging" / "cinderwell.png");
}

} // namespace

int main(int argc, char* argv[]) { return runAssetTool("make_assets", argc, argv, writeAll); }
