#pragma once

#include "RunOptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A window size in device pixels, as given on the command line or kept in
// the settings.
struct WindowSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The smallest and largest window the game opens; the picture is stretched
// over whatever size it gets.
inline constexpr std::uint32_t minimumWindowSide = 100;
inline constexpr std::uint32_t maximumWindowSide = 16384;

// Each side within the limits above.
constexpr bool isOpenableWindowSize(WindowSize size)
{
    auto fits = [](std::uint32_t side) { return side >= minimumWindowSide && side <= maximumWindowSide; };
    return fits(size.width) && fits(size.height);
}

// "WIDTHxHEIGHT" in decimal, each side within the limits above.
std::optional<WindowSize> parseWindowSize(std::string_view text);
std::string formatWindowSize(WindowSize size);

// What the command line asks for. An option not given leaves its field at
// its default, and the settings file decides.
struct CommandLineOptions {
    bool showHelp = false;
    bool showVersion = false;
    bool showAuthor = false;
    bool fullscreen = false;
    std::optional<WindowSize> window;
    bool mute = false;
    // --seed, --record, --replay, --headless, --workers (see RunOptions.h).
    RunOptions run;
    // One line for each argument that was not understood; the game names
    // them and starts anyway, as it always ignored what it did not know.
    std::vector<std::string> problems;
};

// Reads argv[1] ... argv[argc - 1] through the table of options in
// CommandLine.cpp. Options take their value as the next argument or after
// "=" ("--window 1024x768", "--window=1024x768").
CommandLineOptions parseCommandLine(int argc, const char* const argv[]);

// The text of --help: options, controls, and where the settings are kept.
std::string usageText(const std::string& settingsLocation);
// The text of --version: name, version and licence.
std::string versionText();
