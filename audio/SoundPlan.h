#pragma once

#include "SoundScene.h"

#include <array>
#include <cstddef>

// One sound as a pass asks for it: volume 0 is silence (a loop stops, a
// one-shot is not started), 100 full; pan -1 is hard left, +1 hard right.
struct Voice {
    float volume = 0.0f;
    float pan = 0.0f;

    bool audible() const { return volume > 0.0f; }
};

// The loops that sound for as long as their cause lasts.
enum class Loop : std::size_t { Beam, SprayLiquid, SpraySolid, Fire, Flow, Count };
inline constexpr std::size_t loopCount = static_cast<std::size_t>(Loop::Count);

// What the speakers should carry after one pass.
struct SoundPlan {
    std::array<Voice, loopCount> loops{};
    std::array<Voice, SoundScene::enemySlots> drills{}; // a whine per live enemy, looping
    std::array<Voice, SoundScene::enemySlots> bursts{}; // one-shots, started this pass
    Voice hurt;                                         // one-shot
    Voice airWarning;                                   // one-shot

    Voice& loop(Loop which) { return loops[static_cast<std::size_t>(which)]; }
    const Voice& loop(Loop which) const { return loops[static_cast<std::size_t>(which)]; }
};
