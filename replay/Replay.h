#pragma once

#include "Game.h"
#include "Recording.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

// Playing a recording back: the game built as the recording says, its
// recorded passes run one by one, every recorded checksum compared.

struct ReplayOutcome {
    int status = 0;          // 0: every checksum matched; 1: the state differs
    std::int64_t passes = 0; // passes run
    std::uint64_t checksum = 0;
    std::string message;     // one line for the player
};

struct ReplayHooks {
    // After every pass, before its checksum is compared (a test changes the
    // world here on purpose).
    std::function<void(Game&)> afterPass;
    // Between passes: the window's pace.
    std::function<void()> betweenPasses;
};

// The whole file, read and checked as a recording of the game of version
// gameVersion. Only a regular file of at most largestRecording bytes is
// read: a folder, a device, a pipe (never waited on), a socket, a larger file
// or one that cannot be read is a problem too.
std::variant<Recording, RecordingProblem> loadRecording(const std::filesystem::path& path,
                                                        std::string_view gameVersion);

// A game as the recording's header describes it, seeded as the recorded run
// was; the worker count is free, since the world is the same for any.
std::unique_ptr<Game> gameForReplay(const RecordingHeader& header, std::int32_t workers, Game::Display display);

// Starts the run (from the saved world the recording carries, if any: status
// 2 when it cannot be taken up) and plays every recorded pass; stops early only when the
// window asks to close or a signal asks the run to end, which the line says.
ReplayOutcome replay(Game& game, const Recording& recording, const ReplayHooks& hooks = {});
