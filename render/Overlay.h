#pragma once

#include "Notice.h"

#include <string>
#include <utility>
#include <vector>

// What the frame shows over the game besides the original picture. The game
// fills it every pass; all off, the frame is exactly the original one.
struct Overlay {
    bool paused = false;   // the world dimmed, "Paused" and the keys that matter
    bool help = false;     // the world dimmed and the help page
    bool helpHint = false; // "F1: help" in the right margin, on a first start
    std::string pausedKeys;                                  // the line under "Paused"
    std::string seedLine;                                    // "Seed: N", under the keys
    std::string worldLine;                                   // a kept world's: continued, N for a new one
    std::string hintText;                                    // "F1: help"
    std::string closeHelp;                                   // "F1 or Esc: back to the game"
    std::vector<std::pair<std::string, std::string>> controls; // keys, what they do
    Notice notice; // a few lines in the top margin for a few seconds
    // A replay in the window: that it is one, then how it ended; in the
    // right margin, below where the help's hint goes.
    std::vector<std::string> replayLines;
};
