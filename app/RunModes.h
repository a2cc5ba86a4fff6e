#pragma once

#include "ClipExport.h"
#include "CommandLine.h"
#include "RunOptions.h"

#include <cstdint>
#include <filesystem>
#include <optional>

// The kinds of run, each giving the process's exit status.

// A game played in the window, recorded to the last-run file and to
// --record's file. A file the game may not or cannot write is named on one
// line and left out; the run plays on.
int playRecorded(const RunOptions& options, const CommandLineOptions& commandLine);

// A recording played back in the window at the recorded pace; live input is
// ignored but for closing the window. 0 when every checksum matched, 1 at
// the first that differs or when the result's line cannot be written, 2
// for a file that is no recording this game can play (one line on the error
// stream).
int replayInWindow(const std::filesystem::path& path, std::optional<std::int32_t> workers,
                   const CommandLineOptions& commandLine);

// The same without a window, as fast as the machine goes.
int replayHeadless(const std::filesystem::path& path, std::optional<std::int32_t> workers);

// A recording drawn into a clip (ClipExport.h): 0 when it was written, 1
// when it could not be, 2 for a file that is no recording, as a replay.
int exportReplay(const std::filesystem::path& path, ClipExport asked, std::optional<std::int32_t> workers);
