#pragma once

#include <array>
#include <cstdint>

// What the spray is putting into the world this pass, as the ear hears it.
enum class SprayKind : std::uint8_t { None, Liquid, Solid };

// Where something sounds from: its centre less the player's body centre, in
// world cells (x right, y down).
struct SoundSource {
    bool present = false;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
};

// Everything the sounds of one pass depend on, read from the game after the
// pass: plain values, so that the choice of sounds needs no device.
struct SoundScene {
    static constexpr std::size_t enemySlots = 10;

    bool digging = false;                  // the beam fired this pass
    SprayKind spraying = SprayKind::None;  // the spray placed material this pass
    std::int32_t fireNearby = 0;           // burning cells among those sampled about the player
    std::int32_t flowNearby = 0;           // sampled cells that liquid entered or left since the last pass
    std::array<SoundSource, enemySlots> drills{}; // each live enemy, by slot
    std::array<SoundSource, enemySlots> bursts{}; // each enemy that burst this pass, by slot
    bool hurt = false;                     // the player lost more health than lack of air explains
    bool airWarning = false;               // air fell through one of the warning levels
    bool muted = false;
};
