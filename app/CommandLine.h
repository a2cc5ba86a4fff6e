#pragma once

#include "RunOptions.h"
#include "WindowSize.h"

#include <optional>
#include <string>
#include <vector>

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
    // One line for each run option that could not be read, or for options
    // that do not go together: a recording that cannot be made or read as
    // asked is no run to start.
    std::vector<std::string> runProblems;
};

// Reads argv[1] ... argv[argc - 1] once, through the table of options in
// CommandLine.cpp; the program name, argv[0], counts for -showauthor too, as
// it always has. Options take their value as the next argument or after "="
// ("--window 1024x768", "--window=1024x768"). An option of the table is never
// taken for another's value: "--window --seed 5" names the value --window
// lacks and starts from seed 5. What could not be read is named once, in
// problems or runProblems, and is not used.
CommandLineOptions parseCommandLine(int argc, const char* const argv[]);

// The text of --help: options, controls, and where the settings are kept.
std::string usageText(const std::string& settingsLocation);
// The text of --version: name, version and licence.
std::string versionText();
