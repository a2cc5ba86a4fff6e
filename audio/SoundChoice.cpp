/*
 * Turns the state of one pass into a volume and pan for each voice, and judges from
 * before-and-after values whether a warning, a hurt or a burst is due. The functions keep no
 * state, so the same input gives the same plan. Amounts set loudness for fire and flow, distance
 * and direction for drills and bursts, and the rest are simply on or off in the centre.
 */
#include "SoundChoice.h"

#include <algorithm>
#include <cmath>

namespace {

float share(std::int32_t count, std::int32_t full)
{
    return std::min(1.0f, static_cast<float>(count) / static_cast<float>(full));
}

// Loudness follows the square root of how much there is: a little fire is
// already heard, a sea of it is not deafening.
Voice amountVoice(float fullVolume, std::int32_t count, std::int32_t full)
{
    // Four burning cells of a full 16 give a root of 0.5, so fire plays at 35 of its 70. Callers
    // pass only positive counts, which the root needs.
    return Voice{fullVolume * std::sqrt(share(count, full)), 0.0f};
}

Voice placedVoice(const SoundSource& source, float fullVolume, float hearing)
{
    return Voice{fullVolume * closeness(source.dx, source.dy, hearing), stereoPan(source.dx, source.dy)};
}

Voice centred(bool on, float volume) { return Voice{on ? volume : 0.0f, 0.0f}; }

} // namespace

float stereoPan(std::int32_t dx, std::int32_t dy)
{
    const float distance = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
    // The floor of 32 also avoids dividing by zero at the player: (0, 0) gives 0, (16, 0) gives
    // 0.5 and (30, 40) gives 0.6.
    return static_cast<float>(dx) / std::max(distance, centredReach);
}

float closeness(std::int32_t dx, std::int32_t dy, float hearing)
{
    const float distance = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
    // Without this exit the square below would grow again past the hearing range.
    if (distance >= hearing)
        return 0.0f;
    const float remaining = 1.0f - distance / hearing;
    return remaining * remaining;
}

SoundPlan chooseSounds(const SoundScene& scene)
{
    SoundPlan plan;
    // A default plan has volume 0 throughout, which asks running loops to stop.
    if (scene.muted)
        return plan;
    plan.loop(Loop::Beam) = centred(scene.digging, beamVolume);
    plan.loop(Loop::SprayLiquid) = centred(scene.spraying == SprayKind::Liquid, sprayVolume);
    plan.loop(Loop::SpraySolid) = centred(scene.spraying == SprayKind::Solid, sprayVolume);
    if (scene.fireNearby > 0)
        plan.loop(Loop::Fire) = amountVoice(fireVolume, scene.fireNearby, fullFire);
    if (scene.flowNearby >= leastFlow)
        plan.loop(Loop::Flow) = amountVoice(flowVolume, scene.flowNearby, fullFlow);
    for (std::size_t slot = 0; slot < SoundScene::enemySlots; ++slot) {
        if (scene.drills[slot].present)
            plan.drills[slot] = placedVoice(scene.drills[slot], drillVolume, drillHearing);
        if (scene.bursts[slot].present) {
            plan.bursts[slot] = placedVoice(scene.bursts[slot], burstVolume, burstHearing);
            // However far off, a burst keeps at least volume 20, while its pan still follows its
            // direction.
            plan.bursts[slot].volume = std::max(plan.bursts[slot].volume, burstVolume * quietestBurst);
        }
    }
    plan.hurt = centred(scene.hurt, hurtVolume);
    plan.airWarning = centred(scene.airWarning, airWarningVolume);
    return plan;
}

bool airWarningDue(std::int32_t airBefore, std::int32_t airAfter, std::int32_t maxAir)
{
    const std::int32_t levels[] = {maxAir / 4, maxAir / 10, 0};
    // Only the crossing counts: with maxAir 100, going from 26 to 25 warns, but 25 to 24 does not.
    for (std::int32_t level : levels)
        if (airBefore > level && airAfter <= level)
            return true;
    return false;
}

// Breathing takes one or two a pass from air; what it cannot take comes off
// health instead, so at most two once air has run out.
bool hurtBeyondBreath(std::int32_t healthBefore, std::int32_t healthAfter, std::int32_t airBefore,
                      std::int32_t airAfter)
{
    constexpr std::int32_t mostBreath = 2;
    const std::int32_t lost = healthBefore - healthAfter;
    // Air left in the last pass pays for part of the breath: from 1 to 0, one lost health is
    // breathing and two is a hurt.
    const std::int32_t breathless = airAfter > 0 ? 0 : std::max(0, mostBreath - airBefore);
    return lost > breathless;
}

bool burstThisPass(bool aliveBefore, bool aliveAfter, bool outsideWorld)
{
    return aliveBefore && !aliveAfter && !outsideWorld;
}

