/*
 * Finds, reads, sets aside and writes the one file that carries the world from run to run. takeUp
 * comes first and save later, and two members decide between them what save may do. where is
 * emptied when a file that cannot be used has to stay in place, and save then writes nothing;
 * newWorldUnsaved makes the next save copy the old file away first. The free functions turn a Game
 * into file bytes and back without touching that state.
 */
#include "WorldKeeper.h"

#include "FileMoving.h"
#include "FileText.h"
#include "FileWriting.h"
#include "StateFolder.h"
#include "SystemReason.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string_view asText(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::span<const std::uint8_t> asBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// What is at a path, following links: nothing, a regular file (of size
// bytes), or something else (a folder, a device) or a reason it cannot be
// told.
enum class Found { Nothing, File, Other };

// reason is set only for Other, size whenever stat succeeds. stat does not open the path, so a
// pipe cannot hold the game up here.
Found whatIsAt(const fs::path& path, std::string& reason, std::uintmax_t& size)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // ENOENT also covers a link to nothing and a missing folder. Any other error, such as a
        // denied permission, must not pass for an absent file.
        if (errno == ENOENT)
            return Found::Nothing;
        reason = systemReason(errno);
        return Found::Other;
    }
    size = static_cast<std::uintmax_t>(status.st_size);
    if (S_ISREG(status.st_mode))
        return Found::File;
    reason = S_ISDIR(status.st_mode) ? "is a folder, not a file" : "is not a regular file";
    return Found::Other;
}

Found whatIsAt(const fs::path& path)
{
    std::string reason;
    std::uintmax_t size = 0;
    return whatIsAt(path, reason, size);
}

} // namespace

std::optional<fs::path> worldSavePath(const char* stateHome, const char* home)
{
    const auto folder = gameStateFolder(stateHome, home);
    if (!folder)
        return std::nullopt;
    return *folder / "world.save";
}

std::vector<std::uint8_t> saveFileOf(Game& game, std::string_view gameVersion)
{
    StateWriter state;
    game.saveState(state);
    return encodeSave(state.written(), gameVersion);
}

std::optional<std::string> loadSavedState(Game& game, const SavedState& saved)
{
    StateReader in(saved.state);
    if (game.loadState(in))
        return std::nullopt;
    return in.problem();
}

// The new world is made by a game of its own without a window, begun as
// every run begins, and its state taken over whole.
bool renewWorld(Game& game, std::uint32_t seed)
{
    // Declared outside the block so that the bytes outlive the fresh game, which is destroyed
    // before its state is loaded into game.
    StateWriter state;
    {
        Game fresh(800, 600, "Cinderwell", game.grid->width, game.grid->height, game.framesPerStep, game.threadCount, seed,
                   Game::Display::None);
        fresh.beginRun();
        fresh.saveState(state);
    }
    StateReader in(state.written());
    game.stateLoaded = false;
    game.quit = false;
    return game.loadState(in);
}

WorldKeeper::WorldKeeper(std::optional<fs::path> path, std::string gameVersion, std::size_t largestState,
                         std::ostream& lines)
    : where(std::move(path)), version(std::move(gameVersion)), largest(largestState), lines(lines)
{
}

fs::path WorldKeeper::previousPath() const
{
    fs::path previous = where.value_or(fs::path());
    previous += ".previous";
    return previous;
}

std::optional<SavedState> WorldKeeper::takeUp()
{
    if (!where)
        return std::nullopt;
    std::string reason;
    std::uintmax_t size = 0;
    const Found found = whatIsAt(*where, reason, size);
    if (found == Found::Nothing)
        return std::nullopt;
    // A file larger than any save is no save.
    if (found == Found::File && size > largestSaveFile(largest)) {
        setAside("is not a Cinderwell save: it is larger than any save (" + std::to_string(size) + " bytes)");
        return std::nullopt;
    }
    // Only a regular file is read; anything else keeps a default FileText and takes the path of a
    // failed read. The limit is passed again because the file may have grown since it was looked
    // at.
    const FileText file = found == Found::File ? readRegularFile(*where, largestSaveFile(largest)) : FileText{};
    if (!file.read) {
        // What cannot be read at all is not the game's to move.
        lines << "cinderwell: " << where->string() << ": " << (found == Found::File ? file.reason : reason)
              << "; it is left as it is, a new world begins, and this run's world is not kept\n";
        where.reset();
        // With where empty, save returns false before it touches the disk, so what lies there is
        // not overwritten.
        return std::nullopt;
    }
    auto decoded = decodeSave(asBytes(file.text), largest);
    if (auto* problem = std::get_if<SaveProblem>(&decoded)) {
        setAside(problem->message);
        return std::nullopt;
    }
    return std::move(std::get<SavedState>(decoded));
}

// Only for use after takeUp returned a state: where is still set then, and setAside dereferences
// it without a check.
void WorldKeeper::refuse(const std::string& reason)
{
    setAside("is damaged: its world cannot be taken up (" + reason + ")");
}

void WorldKeeper::setAside(const std::string& problem)
{
    fs::path stem = *where;
    stem += ".damaged";
    const auto moved = moveToFreeName(*where, stem);
    if (const auto* kept = std::get_if<fs::path>(&moved)) {
        lines << "cinderwell: " << where->string() << ": " << problem << "; it is kept as " << kept->string()
              << " and a new world begins\n";
        // The move has left nothing at where, so keepPrevious normally has nothing to copy; the
        // flag covers a save that appears there in the meantime.
        beginNewWorld();
        return;
    }
    lines << "cinderwell: " << where->string() << ": " << problem << "; it cannot be moved aside ("
          << std::get<std::string>(moved) << "), so it is left as it is, a new world begins, and this run's world is not kept\n";
    where.reset();
}

// The save there is, copied whole to world.save.previous before a new
// world's first save replaces it.
bool WorldKeeper::keepPrevious()
{
    if (whatIsAt(*where) == Found::Nothing)
        return true;
    // The old save is copied, not moved, so it is still in place if writing the new one fails.
    const FileText old = readRegularFile(*where, largestSaveFile(largest));
    std::optional<std::string> problem;
    if (!old.read)
        problem = old.reason;
    else
        problem = writeFileAtomically(previousPath(), old.text);
    if (!problem)
        return true;
    lines << "cinderwell: " << previousPath().string() << ": the last world cannot be kept here (" << *problem
          << "); it stays in " << where->string() << " and this run's world is not saved\n";
    return false;
}

bool WorldKeeper::save(Game& game)
{
    if (!where)
        return false;
    std::error_code error;
    fs::create_directories(where->parent_path(), error);
    // Runs only before a new world's first save. On failure newWorldUnsaved stays set, so a later
    // save tries the copy again before it replaces anything.
    if (newWorldUnsaved && !keepPrevious())
        return false;
    const std::vector<std::uint8_t> file = saveFileOf(game, version);
    std::optional<std::string> problem;
    // A real save has at least its header, so no bytes can only mean that encodeSave failed.
    if (file.empty())
        problem = "no memory to compress it";
    else
        problem = writeFileAtomically(*where, asText(file));
    if (problem) {
        lines << "cinderwell: " << where->string() << ": the world cannot be saved (" << *problem
              << "); the last save stays as it was\n";
        return false;
    }
    // Cleared only once the new file is written. Left set, it would make the next save copy this
    // run's own world over world.save.previous.
    newWorldUnsaved = false;
    return true;
}
