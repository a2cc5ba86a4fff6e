#pragma once

#include "KeyBindings.h"
#include "PadBindings.h"
#include "WindowSize.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a player keeps between runs, in settings.ini: one "name = value" per
// line, "#" or ";" starts a comment line.
struct Settings {
    bool fullscreen = false;
    WindowSize window{800, 600}; // the window's size when not in full screen
    bool pauseOnFocusLoss = true;
    std::int32_t volume = 80; // of 100, the sound's master volume
    bool mute = false;
    KeyBindings keys = KeyBindings::defaults();
    PadBindings pad = PadBindings::defaults();

    friend bool operator==(const Settings&, const Settings&) = default;
};

// The largest settings file the game reads, and so the largest it writes.
inline constexpr std::size_t largestSettingsFile = 64 * 1024;

// What was read, and a line for every problem: "line 7: unknown setting
// 'jmp'". Every line that was understood counts; the rest keep defaults.
// A name written twice counts as its last line that reads.
struct SettingsRead {
    Settings settings;
    std::vector<std::string> problems;
};

SettingsRead readSettings(std::string_view text);

// The first howMany problems as they are, then one line for the rest, so
// that noise cannot flood a terminal: "...and 17 more problems".
std::vector<std::string> toldProblems(const std::vector<std::string>& problems, std::size_t howMany);

// Settings as the file spells them, by name: {"volume", "35"}.
using SettingsChanges = std::map<std::string, std::string>;

// The settings whose values differ between before and after, with after's.
SettingsChanges changedSettings(const Settings& before, const Settings& after);

// The text with changes made, and nothing else: for each changed name, the
// line the reader takes is given the new value (its spelling, spacing and
// comment kept); a name without such a line gains one at the end. Every
// other line, one the game does not know included, stays byte for byte. A
// text with no lines at all gets a few comment lines first, for the player.
std::string writeSettings(std::string_view text, const SettingsChanges& changes);

// $XDG_CONFIG_HOME/cinderwell/settings.ini, or ~/.config/cinderwell/settings.ini
// when XDG_CONFIG_HOME is unset, empty or relative. Nothing without HOME.
std::optional<std::filesystem::path> settingsPath(const char* xdgConfigHome, const char* home);

// The settings file of this run. Its problems read as they follow the
// file's name: "line 2: bad value 'loud' for volume: ...".
class SettingsFile {
public:
    static SettingsFile load(std::optional<std::filesystem::path> path);
    // Settings that no file keeps and nothing is wrong with: a game a test
    // makes.
    static SettingsFile unkept(const Settings& settings);

    // Writes what this run changed since its last save, and nothing else,
    // into the file as it is now: read again just before, so that what
    // another run or the player wrote meanwhile stays. All or nothing (see
    // writeFileAtomically). Nothing is written to a file that could not be
    // read at the start, or cannot be now; the problem comes back, and the
    // change holds for this run.
    std::optional<std::string> save(const Settings& wanted);

    // "cinderwell: PATH: problem", for the terminal.
    std::string terminalLine(const std::string& problem) const;
    // "settings.ini: problem", for the game's margin.
    std::string noticeLine(const std::string& problem) const;

    const std::optional<std::filesystem::path>& path() const { return filePath; }
    const Settings& settings() const { return lastSaved; }
    bool found() const { return wasFound; }
    bool mayWrite() const { return writable; }
    // What was wrong with the file on loading it, every line of it.
    const std::vector<std::string>& problems() const { return loadProblems; }

private:
    std::optional<std::string> writeChanges();

    std::optional<std::filesystem::path> filePath;
    Settings lastSaved;       // as read, then as this run last asked to save them
    SettingsChanges pending;  // this run's changes not written yet
    bool wasFound = false;    // a file was there (a first start has none)
    bool writable = true;     // false when it could not be read: it stays as it is
    std::vector<std::string> loadProblems;
};
