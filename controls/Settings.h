#pragma once

#include "KeyBindings.h"
#include "WindowSize.h"

#include <cstdint>
#include <filesystem>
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

    friend bool operator==(const Settings&, const Settings&) = default;
};

// What was read, and a line for every problem: "line 7: unknown setting
// 'jmp'". Every line that was understood counts; the rest keep defaults.
struct SettingsRead {
    Settings settings;
    std::vector<std::string> problems;
};

SettingsRead readSettings(std::string_view text);

// The text to write for settings. The player's own text is kept where it
// can be: comments, order and spelling stay, a line whose value changed is
// rewritten, and a setting missing from it is added at the end.
std::string writeSettings(const Settings& settings, std::string_view previousText = {});

// $XDG_CONFIG_HOME/cinderwell/settings.ini, or ~/.config/cinderwell/settings.ini
// when XDG_CONFIG_HOME is unset, empty or relative. Nothing without HOME.
std::optional<std::filesystem::path> settingsPath(const char* xdgConfigHome, const char* home);

// The settings file of this run and whether the game may write it.
struct SettingsFile {
    std::optional<std::filesystem::path> path;
    Settings settings;
    bool found = false;  // a file was there (a first start has none)
    bool mayWrite = true; // false once it had a problem: the player's file stays as it is
    std::string text;     // its text as read, kept for the rewrite
    std::vector<std::string> messages; // for stderr, each naming the file

    static SettingsFile load(std::optional<std::filesystem::path> path);
    // Writes settings atomically (a temporary file beside it, then a rename)
    // unless the file may not be written; a message when that fails.
    std::optional<std::string> save(const Settings& settings);
};
