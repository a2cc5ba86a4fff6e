#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The options of a run that concern its seed and its recordings, read by the
// command line's table (CommandLine.cpp):
//   --seed N        start from seed N (0 to 4294967295) instead of the clock
//   --record FILE   write the run to FILE as well as to the last-run file
//   --replay FILE   play FILE back in the window, at the recorded pace
//   --headless      with --replay: no window, as fast as it goes
//   --workers N     world step workers (the world is the same for any)
//   --new           a new world, not the one kept from the last run
//   --export CLIP   with --replay: the recording drawn into a GIF, no window shown
//   --from SECONDS, --to SECONDS  with --export: the stretch of the run it shows
struct RunOptions {
    std::optional<std::uint32_t> seed;
    bool newWorld = false;
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> replay;
    bool headless = false;
    std::optional<std::int32_t> workers;
    std::optional<std::filesystem::path> exportClip;
    std::optional<double> from;
    std::optional<double> to;
};

inline constexpr std::int32_t mostWorkers = 256;

// A one-line reason when options that were each read well do not go together.
std::optional<std::string> conflictOf(const RunOptions& options);

// The recording files named relative to callerFolder (the folder the
// launcher was started in, which is not the game's own), when one is given.
RunOptions fromCallerFolder(RunOptions options, const char* callerFolder);

// Where every run records itself: $XDG_STATE_HOME/cinderwell/last-run.cwrec,
// or ~/.local/state/... when that is unset or not an absolute path; none
// without a home either.
std::optional<std::filesystem::path> lastRunPath(const char* stateHome, const char* home);
