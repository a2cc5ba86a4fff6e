// What a save of the 500 x 500 world costs: its size, the time to save it
// (the state written out, compressed and written to a file all or nothing,
// flushed to the disk) and the time to load it (read, checked, decompressed
// and taken into a game, the terrain buffers made again).
//
//   save_bench [rounds] [folder]   (defaults: 9, the system's temporary folder)
//
// Two worlds: fresh (right after the first fill) and churned (ten seconds of
// restless play: water, sand, oil and fire sprayed, the beam digging, an
// enemy in, the world scrolled down a shaft). Printed per world: the state's
// bytes, the file's bytes, and the median, fastest and slowest save and load
// of all rounds; the parts of a save are also timed apart: the state written
// out, compressed, and written to a file of its own and flushed.

#include "FileWriting.h"
#include "Game.h"
#include "SaveFormat.h"
#include "WorldKeeper.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr std::int32_t worldSize = 500;
constexpr const char* version = "0.0.0-save-bench";

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::unique_ptr<Game> headlessGame(std::uint32_t seed)
{
    return std::make_unique<Game>(800, 600, "Cinderwell", worldSize, worldSize, 1, 12, seed, Game::Display::None);
}

// Ten seconds of play that leaves much of the world in motion.
void churn(Game& game)
{
    const int materials[] = {3, 9, 5, 2, 6, 4};
    for (std::int32_t i = 0; i < 600; ++i) {
        PassRecord pass;
        InputState& input = pass.input;
        input.mouseX = 150 + game.player->x + 8 + 60 - i % 120;
        input.mouseY = 50 + game.player->y + 16 + 30 + i % 25;
        if (i % 40 == 0)
            input.digitHeld[static_cast<std::size_t>(materials[(i / 40) % 6] - 1)] = true;
        input.rightButtonHeld = i % 40 > 2;
        input.leftButtonHeld = i % 35 < 8;
        input.aHeld = i % 90 < 20;
        input.dHeld = i % 90 > 60;
        pass.spawnDue = i == 10;
        if (i > 300 && i < 400) // down a shaft: the world scrolls
            for (std::int32_t y = game.player->y + 32; y < game.player->y + 44; ++y)
                for (std::int32_t x = game.player->x; x < game.player->x + 16; ++x)
                    game.grid->setMaterialAt(x, y, Material::Empty);
        game.playPass(pass);
    }
}

struct Spread {
    double median = 0;
    double fastest = 0;
    double slowest = 0;
};

Spread spreadOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

std::string shown(const Spread& spread)
{
    char text[64];
    std::snprintf(text, sizeof text, "%7.1f (%5.1f .. %5.1f)", spread.median, spread.fastest, spread.slowest);
    return text;
}

void measure(const char* name, Game& game, const fs::path& folder, int rounds)
{
    std::vector<double> stateTimes, compressTimes, writeTimes, saveTimes;
    std::vector<double> readTimes, takeTimes, loadTimes;
    std::size_t stateBytes = 0;
    std::size_t fileBytes = 0;
    const fs::path path = folder / "world.save";
    std::ostringstream lines;
    WorldKeeper keeper(path, version, Game::largestStateFor(worldSize, worldSize), lines);
    for (int round = 0; round < rounds; ++round) {
        const auto start = Clock::now();
        StateWriter state;
        game.saveState(state);
        const double stateTime = millisecondsSince(start);
        const auto compressStart = Clock::now();
        const std::vector<std::uint8_t> file = encodeSave(state.written(), version);
        const double compressTime = millisecondsSince(compressStart);
        stateTimes.push_back(stateTime);
        compressTimes.push_back(compressTime);
        stateBytes = state.written().size();
        fileBytes = file.size();
        const auto writeStart = Clock::now();
        const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
        if (const auto problem = writeFileAtomically(folder / "parts.save", bytes)) {
            std::fprintf(stderr, "%s\n", problem->c_str());
            std::exit(1);
        }
        writeTimes.push_back(millisecondsSince(writeStart));
        // The whole save as the game makes it at its end.
        const auto saveStart = Clock::now();
        if (!keeper.save(game)) {
            std::fprintf(stderr, "%s", lines.str().c_str());
            std::exit(1);
        }
        saveTimes.push_back(millisecondsSince(saveStart));

        auto loaded = headlessGame(1);
        const auto loadStart = Clock::now();
        WorldKeeper reader(path, version, Game::largestStateFor(worldSize, worldSize), lines);
        const auto saved = reader.takeUp();
        const double readTime = millisecondsSince(loadStart);
        const auto takeStart = Clock::now();
        if (!saved || loadSavedState(*loaded, *saved)) {
            std::fprintf(stderr, "the save could not be loaded: %s\n", lines.str().c_str());
            std::exit(1);
        }
        takeTimes.push_back(millisecondsSince(takeStart));
        readTimes.push_back(readTime);
        loadTimes.push_back(millisecondsSince(loadStart));
        if (loaded->checksum() != game.checksum()) {
            std::fprintf(stderr, "the loaded world is not the saved one\n");
            std::exit(1);
        }
    }
    std::printf("%-8s state %8zu bytes, file %7zu bytes (%.0f KiB)\n", name, stateBytes, fileBytes,
                static_cast<double>(fileBytes) / 1024.0);
    std::printf("  save  %s ms; apart: state %s, compress %s, write and flush %s\n", shown(spreadOf(saveTimes)).c_str(),
                shown(spreadOf(stateTimes)).c_str(), shown(spreadOf(compressTimes)).c_str(),
                shown(spreadOf(writeTimes)).c_str());
    std::printf("  load  %s ms: read and check %s, take into the game %s\n", shown(spreadOf(loadTimes)).c_str(),
                shown(spreadOf(readTimes)).c_str(), shown(spreadOf(takeTimes)).c_str());
}

} // namespace

int main(int argc, char* argv[])
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const fs::path base = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
    const fs::path folder = base / ("cinderwell-save-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::printf("save_bench: %d rounds, 500 x 500 world, times in ms: median (fastest .. slowest)\n", rounds);
    {
        const auto game = headlessGame(5489);
        game->beginRun();
        measure("fresh", *game, folder, rounds);
    }
    {
        const auto game = headlessGame(5489);
        game->beginRun();
        churn(*game);
        measure("churned", *game, folder, rounds);
    }
    fs::remove_all(folder);
    return 0;
}
