// The save reader's fuzzer (libFuzzer, clang only). The first byte of an
// input says what the rest is:
//   even  a save file: it is a save or one reason why not, never read past
//         its end; a save is then taken into a small game, as at a start;
//   odd   a game's state as the save holds it (past the file's checksums,
//         which mutated bytes would never get through): it is taken in or
//         refused with one reason; one taken in must leave a world that
//         keeps its invariants, plays on, and saves again to the same bytes.
// With CINDERWELL_SAVE_SEEDS=FOLDER in the environment it first writes a
// seed of each kind into FOLDER, made by the game itself.
#include "GridInvariants.h"
#include "SaveFormat.h"
#include "WorldKeeper.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <variant>
#include <vector>

namespace {

// Small, so that a state is short enough to explore.
constexpr std::int32_t worldWidth = 24;
constexpr std::int32_t worldHeight = 40;
constexpr const char* version = "0.0.0-save-fuzz";

Game& game()
{
    static const std::unique_ptr<Game> made = std::make_unique<Game>(
        800, 600, "Cinderwell", worldWidth, worldHeight, 1, 2, 5489u, Game::Display::None);
    return *made;
}

std::size_t largest() { return Game::largestStateFor(worldWidth, worldHeight); }

void writeSeed(const std::filesystem::path& path, std::uint8_t kind, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.put(static_cast<char>(kind));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeSeeds(const char* folder)
{
    Game& seeded = game();
    seeded.beginRun();
    for (int i = 0; i < 30; ++i) {
        PassRecord pass;
        pass.input.rightButtonHeld = true;
        pass.input.digitHeld[2] = i == 0;
        pass.input.mouseX = 400;
        pass.input.mouseY = 100;
        pass.spawnDue = i == 1;
        seeded.playPass(pass);
    }
    StateWriter state;
    seeded.saveState(state);
    std::filesystem::create_directories(folder);
    writeSeed(std::filesystem::path(folder) / "state", 1, state.written());
    writeSeed(std::filesystem::path(folder) / "file", 0, encodeSave(state.written(), version));
}

// A state taken in keeps the world's invariants and plays on.
void playOn(Game& loaded)
{
    if (!gridInconsistency(*loaded.grid).empty())
        std::abort();
    loaded.beginRun();
    for (int i = 0; i < 3; ++i)
        loaded.playPass(PassRecord{});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* folder = std::getenv("CINDERWELL_SAVE_SEEDS"))
        writeSeeds(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    Game& loaded = game();
    loaded.stateLoaded = false;
    if (data[0] % 2 == 0) {
        const auto decoded = decodeSave(rest, largest());
        if (const auto* problem = std::get_if<SaveProblem>(&decoded)) {
            if (problem->message.empty())
                std::abort();
            return 0;
        }
        if (!loadSavedState(loaded, std::get<SavedState>(decoded)))
            playOn(loaded);
        return 0;
    }
    StateReader in(rest);
    if (!loaded.loadState(in)) {
        if (in.problem().empty())
            std::abort();
        return 0;
    }
    StateWriter again;
    loaded.saveState(again);
    if (!std::equal(again.written().begin(), again.written().end(), rest.begin(), rest.end()))
        std::abort(); // what is taken in is saved again as it was
    playOn(loaded);
    return 0;
}
