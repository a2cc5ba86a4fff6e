/*
 * Checks the decisions behind the game's sound as plain values, with no audio device involved. The
 * first group fills a SoundScene, passes it through chooseSounds and reads which voices of the
 * resulting SoundPlan are audible. The second looks at pan and volume of single voices. The last
 * group calls the small functions that compare the state before and after a pass and decide
 * whether a warning, a hurt sound or a burst is due. Tests share no state: each scene is built
 * afresh.
 */
#include "SoundChoice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A source that is present, offset from the player in cells. Negative dx is to the left and
// positive dy is below.
SoundSource at(std::int32_t dx, std::int32_t dy) { return SoundSource{true, dx, dy}; }

// Every voice of the plan that would sound, by name: "beam", "drill 3",
// "burst 0", "hurt" and so on.
std::vector<std::string> audibleVoices(const SoundPlan& plan)
{
    // Indexed by loop number, so the names have to stand in the order of the plan's loops.
    static const char* const loopNames[loopCount] = {"beam", "spray liquid", "spray solid", "fire", "flow"};
    std::vector<std::string> names;
    for (std::size_t i = 0; i < loopCount; ++i)
        if (plan.loops[i].audible())
            names.emplace_back(loopNames[i]);
    // The order of names matters, because the lists are compared as whole vectors: loops first,
    // then slot by slot with the drill before the burst, then hurt and air. Expected lists have to
    // follow it.
    for (std::size_t slot = 0; slot < SoundScene::enemySlots; ++slot) {
        if (plan.drills[slot].audible())
            names.push_back("drill " + std::to_string(slot));
        if (plan.bursts[slot].audible())
            names.push_back("burst " + std::to_string(slot));
    }
    if (plan.hurt.audible())
        names.emplace_back("hurt");
    if (plan.airWarning.audible())
        names.emplace_back("air");
    return names;
}

// The drill and the burst sit in different slots, so a mix-up of slots would show in the names.
// spraying holds a single kind, which is why the full list has the liquid spray but no solid one.
SoundScene everythingAtOnce()
{
    SoundScene scene;
    scene.digging = true;
    scene.spraying = SprayKind::Liquid;
    scene.fireNearby = 30;
    scene.flowNearby = 30;
    scene.drills[0] = at(-100, 0);
    scene.bursts[1] = at(50, 50);
    scene.hurt = true;
    scene.airWarning = true;
    return scene;
}

// ---- which sounds a pass asks for ----------------------------------------

TEST(SoundChoice, EachHappeningSoundsItsOwnVoiceAndNothingElse)
{
    struct Case {
        const char* what;
        SoundScene scene;
        std::vector<std::string> heard;
    };
    // Starts from a default scene and applies one change, so a case's result can come only from
    // what it names.
    auto with = [](auto change) {
        SoundScene scene;
        change(scene);
        return scene;
    };
    // Some cases mark limits. A single changed cell is below leastFlow and stays silent, while a
    // single burning cell is already heard. An enemy 401 cells away is out of hearing, yet a burst
    // 5000 cells away still sounds.
    const Case cases[] = {
        {"nothing happens", SoundScene{}, {}},
        {"the beam digs", with([](SoundScene& s) { s.digging = true; }), {"beam"}},
        {"water is sprayed", with([](SoundScene& s) { s.spraying = SprayKind::Liquid; }), {"spray liquid"}},
        {"sand is sprayed", with([](SoundScene& s) { s.spraying = SprayKind::Solid; }), {"spray solid"}},
        {"one burning cell", with([](SoundScene& s) { s.fireNearby = 1; }), {"fire"}},
        {"a trickle of one changed cell", with([](SoundScene& s) { s.flowNearby = 1; }), {}},
        {"liquid on the move", with([](SoundScene& s) { s.flowNearby = leastFlow; }), {"flow"}},
        {"an enemy in slot 4", with([](SoundScene& s) { s.drills[4] = at(120, -30); }), {"drill 4"}},
        {"an enemy beyond hearing", with([](SoundScene& s) { s.drills[2] = at(0, 401); }), {}},
        {"a burst in slot 7", with([](SoundScene& s) { s.bursts[7] = at(-10, 5); }), {"burst 7"}},
        {"a burst across the world", with([](SoundScene& s) { s.bursts[0] = at(5000, 0); }), {"burst 0"}},
        {"the player hurt", with([](SoundScene& s) { s.hurt = true; }), {"hurt"}},
        {"air running low", with([](SoundScene& s) { s.airWarning = true; }), {"air"}},
        {"everything at once",
         everythingAtOnce(),
         {"beam", "spray liquid", "fire", "flow", "drill 0", "burst 1", "hurt", "air"}},
        {"everything at once, muted", with([](SoundScene& s) {
             // The assignment replaces the whole scene, so muted has to be set after it or it
             // would be lost.
             s = everythingAtOnce();
             s.muted = true;
         }),
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(audibleVoices(chooseSounds(c.scene)), c.heard) << c.what;
}

// ---- where and how loud ---------------------------------------------------

TEST(SoundChoice, AnEnemyIsHeardOnItsOwnSideAndLouderWhenCloser)
{
    struct Case {
        const char* what;
        std::int32_t dx, dy;
        float lowestPan, highestPan;
    };
    // Pan runs from -1 at the left to 1 at the right. The diagonal cases fit the sideways share of
    // the distance: 150 of about 212 cells gives 0.71. Eight cells to the left that share would be
    // a full -1, but the expected range is only -0.3 to -0.2, so a touching enemy must not jump to
    // one side.
    const Case cases[] = {
        {"far left", -300, 0, -1.0f, -0.99f},
        {"left and below", -150, 150, -0.75f, -0.65f},
        {"straight below", 0, 200, -0.01f, 0.01f},
        {"straight above", 0, -200, -0.01f, 0.01f},
        {"right and above", 150, -150, 0.65f, 0.75f},
        {"far right", 300, 0, 0.99f, 1.0f},
        {"touching, a little left: near the centre", -8, 0, -0.3f, -0.2f},
    };
    for (const Case& c : cases) {
        SoundScene scene;
        scene.drills[0] = at(c.dx, c.dy);
        const Voice drill = chooseSounds(scene).drills[0];
        EXPECT_GE(drill.pan, c.lowestPan) << c.what;
        EXPECT_LE(drill.pan, c.highestPan) << c.what;
    }

    // Walks inward from 390 cells, just within hearing, and each volume must beat the one before.
    // Starting at zero also demands that the farthest enemy is audible. After the loop, before
    // holds the volume at distance 0.
    float before = 0.0f;
    for (std::int32_t distance : {390, 300, 200, 100, 30, 0}) {
        SoundScene scene;
        scene.drills[3] = at(-distance, 0);
        const float volume = chooseSounds(scene).drills[3].volume;
        EXPECT_GT(volume, before) << "an enemy " << distance << " cells away is louder than one farther";
        before = volume;
    }
    EXPECT_FLOAT_EQ(before, drillVolume) << "at the player, full volume";
}

TEST(SoundChoice, FireAndFlowGrowLouderWithTheirAmountUpToAFullLevel)
{
    auto fireAt = [](std::int32_t cells) {
        SoundScene scene;
        scene.fireNearby = cells;
        return chooseSounds(scene).loop(Loop::Fire).volume;
    };
    auto flowAt = [](std::int32_t cells) {
        SoundScene scene;
        scene.flowNearby = cells;
        return chooseSounds(scene).loop(Loop::Flow).volume;
    };
    EXPECT_LT(fireAt(1), fireAt(10));
    EXPECT_LT(fireAt(10), fireAt(fullFire));
    EXPECT_FLOAT_EQ(fireAt(fullFire), fireVolume);
    // Ten times the full amount gives the same volume as the full amount, so the level is capped
    // and does not grow with the fire.
    EXPECT_FLOAT_EQ(fireAt(10 * fullFire), fireVolume);
    EXPECT_LT(flowAt(leastFlow), flowAt(fullFlow));
    EXPECT_FLOAT_EQ(flowAt(10 * fullFlow), flowVolume);
}

// The second burst is 450 cells away, farther than the distance at which an enemy falls silent.
// Its volume may not drop below the quietestBurst share of burstVolume, and its pan still points
// fully left.
TEST(SoundChoice, ABurstFarAwayIsQuieterYetStillHeardOnItsSide)
{
    SoundScene scene;
    scene.bursts[0] = at(20, 0);
    scene.bursts[1] = at(-450, 0);
    const SoundPlan plan = chooseSounds(scene);
    EXPECT_GT(plan.bursts[0].volume, plan.bursts[1].volume);
    EXPECT_GE(plan.bursts[1].volume, burstVolume * quietestBurst);
    EXPECT_LT(plan.bursts[1].pan, -0.99f);
    EXPECT_GT(plan.bursts[0].pan, 0.5f);
}

// ---- what happened in a pass ----------------------------------------------

TEST(SoundEvents, AirWarnsAtAQuarterATenthAndWhenGone)
{
    struct Case {
        std::int32_t before, after;
        bool warns;
    };
    // With a capacity of 10000 the marks are 2500, 1000 and 0. A warning is due when air was above
    // a mark and is now at or below it. So 2502 to 2500 warns although two units went at once, but
    // 2500 to 2499 does not, and neither does staying at 0.
    const Case cases[] = {
        {2501, 2500, true}, {2502, 2500, true}, {2500, 2499, false}, {2600, 2550, false},
        {1001, 1000, true}, {1001, 999, true},  {1, 0, true},        {2, 0, true},
        {0, 0, false},      {5000, 4999, false}, {10000, 9999, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(airWarningDue(c.before, c.after, 10000), c.warns) << c.before << " -> " << c.after;
}

TEST(SoundEvents, HurtIsHealthLostBeyondWhatBreathingWithoutAirTakes)
{
    struct Case {
        const char* what;
        std::int32_t healthBefore, healthAfter, airBefore, airAfter;
        bool hurt;
    };
    // Without air, breathing may take up to 2 health, the loss in liquid, so only a loss of 3
    // counts as a hit. In liquid a pass uses 2 air: with 1 left, the missing unit excuses 1 health
    // and a loss of 2 is hurt. Going from 2 air to 0 pays for the breath in full, so even 1 health
    // lost is hurt.
    const Case cases[] = {
        {"breathing with air left", 100, 100, 50, 49, false},
        {"fire while air is left", 100, 80, 50, 49, true},
        {"one acid cell while air is left", 100, 99, 50, 48, true},
        {"no air, on land", 100, 99, 0, 0, false},
        {"no air, in liquid", 100, 98, 0, 0, false},
        {"no air, and a hit", 100, 97, 0, 0, true},
        {"the last air, in liquid", 100, 99, 1, 0, false},
        {"the last air, in liquid, and acid", 100, 98, 1, 0, true},
        {"air runs out exactly, and acid", 100, 99, 2, 0, true},
        {"no health left to lose", 0, 0, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hurtBeyondBreath(c.healthBefore, c.healthAfter, c.airBefore, c.airAfter), c.hurt) << c.what;
}

// The arguments are alive before the pass, alive after it, and outside the world. Only the change
// from alive to dead, inside the world, is a burst.
TEST(SoundEvents, AnEnemyBurstsWhenItDiesInsideTheWorld)
{
    EXPECT_TRUE(burstThisPass(true, false, false));
    EXPECT_FALSE(burstThisPass(true, false, true)) << "wandered out of the world: gone without a burst";
    EXPECT_FALSE(burstThisPass(false, false, false)) << "a free slot stays free";
    EXPECT_FALSE(burstThisPass(true, true, false)) << "still alive";
    EXPECT_FALSE(burstThisPass(false, true, false)) << "just spawned";
}

} // namespace
