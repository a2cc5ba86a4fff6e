#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The options of a run that concern its seed and its recordings:
//   --seed N        start from seed N (0 to 4294967295) instead of the clock
//   --record FILE   write the run to FILE as well as to the last-run file
//   --replay FILE   play FILE back in the window, at the recorded pace
//   --headless      with --replay: no window, as fast as it goes
//   --workers N     world step workers (the world is the same for any)
// Other arguments are left to the rest of the command line.
struct RunOptions {
    std::optional<std::uint32_t> seed;
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> replay;
    bool headless = false;
    std::optional<std::int32_t> workers;
};

// Takes one option's value (empty for --headless) into options; a one-line
// reason when the value is malformed. The command line's table uses it too.
std::optional<std::string> applyRunOption(RunOptions& options, std::string_view name, std::string_view value);

// A one-line reason when an option is malformed or they do not go together.
std::variant<RunOptions, std::string> parseRunOptions(int argc, const char* const argv[]);

// The recording files named relative to callerFolder (the folder the
// launcher was started in, which is not the game's own), when one is given.
RunOptions fromCallerFolder(RunOptions options, const char* callerFolder);

// Where every run records itself: $XDG_STATE_HOME/cinderwell/last-run.cwrec,
// or ~/.local/state/... when that is unset or not an absolute path; none
// without a home either.
std::optional<std::filesystem::path> lastRunPath(const char* stateHome, const char* home);
