#pragma once

#include "CommandLine.h"
#include "Settings.h"

#include <cstddef>
#include <optional>
#include <ostream>

// What the entry point does before and around the Game, kept out of it.

// --help and --version are answered here, with no window and no display:
// the exit status, or nothing when the game is to start.
std::optional<int> answerWithoutWindow(const CommandLineOptions& options, std::ostream& out);

// Names each argument that was not understood, and each run option that
// stops the run, one line each.
void reportArgumentProblems(const CommandLineOptions& options, std::ostream& err);

// The settings file named by XDG_CONFIG_HOME or HOME, read, its first few
// problems named on err and then how many more.
inline constexpr std::size_t settingsProblemsTold = 3;
SettingsFile loadPlayerSettings(std::ostream& err);
