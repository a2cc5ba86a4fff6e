#pragma once

#include <optional>
#include <string>

// What an X display must offer before the graphics library can open the
// game's window on it. Without these the library crashes without a word
// (no GLX) or dies on an X error (a screen of fewer than 24 bits).
struct DisplayFacts {
    bool hasGlx = false;
    int screenDepth = 0;          // bits per pixel of the default screen
    bool hasTrueColorVisual = false; // a TrueColor visual at that depth
};

inline constexpr int leastScreenDepth = 24;

// The one line to print when the display lacks something the game needs to
// draw, nothing when it has all of it.
std::optional<std::string> drawingShortfall(const DisplayFacts& facts, const std::string& displayName);
