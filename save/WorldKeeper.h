#pragma once

#include "Game.h"
#include "SaveFormat.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

// Where the world is kept between runs: $XDG_STATE_HOME/cinderwell/world.save,
// or ~/.local/state/cinderwell/world.save; none without a home either.
std::optional<std::filesystem::path> worldSavePath(const char* stateHome, const char* home);

// The save's file bytes for the game as it stands.
std::vector<std::uint8_t> saveFileOf(Game& game, std::string_view gameVersion);

// Takes a saved state into game; the reason when it cannot be (the game is
// then to be thrown away).
std::optional<std::string> loadSavedState(Game& game, const SavedState& saved);

// Replaces the game's world by a new one from seed, exactly as a game started
// from that seed begins it (the same world, player and generators, no
// enemy, nothing run yet), keeping its window, sound and controls. False,
// with the game to be thrown away, only when the new world could not be
// taken in.
bool renewWorld(Game& game, std::uint32_t seed);

// The world kept between runs: found and read at the start, written at every
// orderly end. Whatever goes wrong is one line on the stream it is given, and
// nothing a player made is lost: a damaged save is moved aside, never
// deleted or overwritten, and the first save of a new world keeps the one it
// replaces as world.save.previous.
class WorldKeeper {
public:
    // No path: the world is not kept (no home to keep it in).
    WorldKeeper(std::optional<std::filesystem::path> path, std::string gameVersion, std::size_t largestState,
                std::ostream& lines);

    // The saved world, when there is one this game can take up. A damaged,
    // foreign or newer one is named with what is wrong and moved aside to
    // world.save.damaged (or .damaged.2, ...); one that cannot be read at
    // all (a folder, no permission) is named and left alone, and then this
    // run is not kept either.
    std::optional<SavedState> takeUp();
    // The found save could not be taken into the game after all: it is
    // moved aside as damaged, with the reason.
    void refuse(const std::string& reason);
    // This run plays a new world: its first save keeps the old one as
    // world.save.previous.
    void beginNewWorld() { newWorldUnsaved = true; }
    // Writes the game as it stands, all or nothing; false, with one line
    // saying why and that the last save stays as it was, when it cannot.
    bool save(Game& game);

    const std::optional<std::filesystem::path>& path() const { return where; }
    std::filesystem::path previousPath() const;

private:
    void setAside(const std::string& problem);
    bool keepPrevious();

    std::optional<std::filesystem::path> where;
    std::string version;
    std::size_t largest;
    std::ostream& lines;
    bool newWorldUnsaved = false;
};
