#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

// When a frame was shown, on the game's own clock: only differences between
// times matter, so any steady clock with any start will do.
using ClipTime = std::chrono::microseconds;

// One picture of a clip held whole in memory: width × height RGBA records of
// 4 bytes, rows from the top, each row left to right. Alpha is not looked
// at: what the player saw is opaque.
struct ClipFrame {
    ClipTime time{0};
    std::vector<std::uint8_t> rgba;
};
