/*
 * Checks the rules for pausing, the clock that can be held, the offer of a new world and the key
 * names on the help page. A PauseState goes by value through functions for keys, window focus and
 * the pad; each returns the next state, and worldRuns and pauseScreen read what follows from it.
 * The clock tests share one made-up time, which each sets before it builds a clock and then moves
 * by hand, so no test sleeps. The help page tests change the bindings and compare the lines built
 * from them.
 */
#include "PausableClock.h"
#include "PauseLogic.h"
#include "PlayControls.h"

#include <gtest/gtest.h>

#include <vector>

using Key = sf::Keyboard::Key;

namespace {

sf::Time fakeNow;
// Given to PausableClock as its source of time, so a change to fakeNow is what the clock sees at
// its next reading.
sf::Time readFakeNow()
{
    return fakeNow;
}

// Looks up what the key is bound to and applies it to a copy of the state, so the caller has to
// keep the result. A key bound to neither pause nor help gives the state back unchanged.
PauseState press(PauseState state, Key key, const KeyBindings& keys = KeyBindings::defaults())
{
    const KeyCommands commands = commandsOf(key, keys);
    if (commands.pause)
        state = afterPauseKey(state);
    if (commands.help)
        state = afterHelpKey(state);
    return state;
}

} // namespace

TEST(Pause, TheWorldRunsOnlyWithoutAnyReasonToStop)
{
    // The three bits stand for the three fields of PauseState in order, so 0 to 7 covers every
    // combination. For example 6 gives {false, true, true}: the world stands still and the help is
    // shown, since it goes before the pause screen.
    for (int reasons = 0; reasons < 8; ++reasons) {
        const PauseState state{(reasons & 1) != 0, (reasons & 2) != 0, (reasons & 4) != 0};
        EXPECT_EQ(worldRuns(state), reasons == 0) << reasons;
        const PauseScreen expected = (reasons & 2) != 0 ? PauseScreen::Help
                                     : reasons != 0     ? PauseScreen::Paused
                                                        : PauseScreen::None;
        EXPECT_EQ(pauseScreen(state), expected) << reasons;
    }
}

TEST(Pause, KeysInTurn)
{
    struct Step {
        Key key;
        PauseState after;
    };
    // Esc pauses and goes on; P does the same; F1 shows the help over a
    // pause and hides it again; Esc with the help open only closes it.
    const Step steps[] = {
        {Key::Escape, {true, false, false}}, {Key::Escape, {false, false, false}},
        {Key::P, {true, false, false}},      {Key::F1, {true, true, false}},
        {Key::F1, {true, false, false}},     {Key::P, {false, false, false}},
        {Key::F1, {false, true, false}},     {Key::Escape, {false, false, false}},
        {Key::A, {false, false, false}},     {Key::F11, {false, false, false}},
    };
    // The state is carried from step to step, so the order of the rows matters: the second P ends
    // the pause only because the F1 before it had closed the help.
    PauseState state;
    for (const Step& step : steps) {
        state = press(state, step.key);
        EXPECT_EQ(state, step.after) << keyName(step.key);
    }
}

TEST(Pause, FocusPausesAndComesBackUnlessThePlayerPaused)
{
    PauseState state;
    // The second argument says whether the window has the focus, the third whether the setting to
    // pause on its loss is on.
    state = afterFocus(state, false, true);
    EXPECT_FALSE(worldRuns(state));
    state = afterFocus(state, true, true);
    EXPECT_TRUE(worldRuns(state)) << "goes on by itself";

    state = press(state, Key::Escape);
    // Focus coming back lifts the reason it caused and no other, so the pause made by key before
    // it went is still there.
    state = afterFocus(state, false, true);
    state = afterFocus(state, true, true);
    EXPECT_FALSE(worldRuns(state)) << "the player's pause holds";

    EXPECT_TRUE(worldRuns(afterFocus(PauseState{}, false, false))) << "the setting off: no pause";
}

TEST(Pause, RemappedKeysPause)
{
    KeyBindings keys = KeyBindings::defaults();
    keys.of(Action::Pause) = {Key::Space};
    EXPECT_FALSE(worldRuns(press({}, Key::Space, keys)));
    EXPECT_TRUE(worldRuns(press({}, Key::Escape, keys))) << "Esc is no longer bound";
}

TEST(PausableClock, TimeHeldDoesNotCount)
{
    fakeNow = sf::milliseconds(1000);
    PausableClock clock(readFakeNow);
    fakeNow += sf::milliseconds(4000);
    // The clock began at 1000 and is held at 5000, so it shows 4000 however long the hold lasts.
    // After resume the 500 ms that follow bring it to 4500.
    clock.hold();
    fakeNow += sf::milliseconds(60000); // a long pause
    EXPECT_EQ(clock.getElapsedTime(), sf::milliseconds(4000));
    clock.resume();
    fakeNow += sf::milliseconds(500);
    EXPECT_EQ(clock.getElapsedTime(), sf::milliseconds(4500));
    clock.hold();
    // The second hold must not move the moment the clock stopped at, nor the second resume take
    // the pause off twice.
    clock.hold(); // twice changes nothing
    fakeNow += sf::milliseconds(100);
    clock.resume();
    clock.resume();
    EXPECT_EQ(clock.getElapsedTime(), sf::milliseconds(4500));
}

TEST(PausableClock, RestartCountsFromZeroAndStaysHeld)
{
    fakeNow = sf::Time::Zero;
    PausableClock clock(readFakeNow);
    fakeNow += sf::milliseconds(300);
    clock.hold();
    // restart returns the time counted so far and goes back to zero without letting the clock run:
    // the next 700 ms are lost, and just the 20 ms after resume count.
    EXPECT_EQ(clock.restart(), sf::milliseconds(300));
    fakeNow += sf::milliseconds(700);
    EXPECT_EQ(clock.getElapsedTime(), sf::Time::Zero);
    clock.resume();
    fakeNow += sf::milliseconds(20);
    EXPECT_EQ(clock.getElapsedTime(), sf::milliseconds(20));
}

// A world taken up from the save: N asks, N again gives it up; any other key
// in between takes the question back. A world not taken up offers nothing.
TEST(NewWorld, TwoPressesGiveTheWorldUpAndAnyOtherKeyTakesTheQuestionBack)
{
    using Offer = NewWorldOffer;
    struct Case {
        Offer from;
        bool newWorldKey;
        Offer to;
    };
    // Another key turns Asked back into Offered but leaves Confirmed alone, so a world once given
    // up stays so.
    const Case cases[] = {
        {Offer::Offered, true, Offer::Asked},     {Offer::Asked, true, Offer::Confirmed},
        {Offer::Offered, false, Offer::Offered},  {Offer::Asked, false, Offer::Offered},
        {Offer::None, true, Offer::None},         {Offer::Confirmed, false, Offer::Confirmed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(afterKeyWhilePaused(c.from, c.newWorldKey), c.to)
            << static_cast<int>(c.from) << " with " << (c.newWorldKey ? "N" : "another key");
}

TEST(PausableClock, RestartAtCountsOnFromThereAndStaysHeldIfItWas)
{
    fakeNow = sf::seconds(50);
    PausableClock clock(readFakeNow);
    clock.hold();
    clock.restartAt(sf::milliseconds(12345));
    fakeNow += sf::seconds(3);
    EXPECT_EQ(clock.getElapsedTime(), sf::milliseconds(12345)) << "held";
    clock.resume();
    fakeNow += sf::seconds(2);
    EXPECT_EQ(clock.getElapsedTime(), sf::milliseconds(14345));
}

TEST(HelpPage, ShowsTheKeysThePlayerChose)
{
    KeyBindings keys = KeyBindings::defaults();
    EXPECT_EQ(controlLines(keys)[0].first, "A / D");
    EXPECT_EQ(pausedKeysLine(keys), "Esc or P: go on     F1: help     close the window: quit");
    keys.of(Action::WalkLeft) = {Key::Left};
    keys.of(Action::WalkRight) = {Key::Right};
    keys.of(Action::Pause).clear();
    EXPECT_EQ(controlLines(keys)[0].first, "Left / Right");
    // rfind with position 0 looks at the start of the text alone, so this asks whether the line
    // begins with these words.
    EXPECT_EQ(pausedKeysLine(keys).rfind("(no key): go on", 0), 0u);
}

TEST(HelpPage, WithAPadShowsThePadsControlsAsMapped)
{
    const KeyBindings keys = KeyBindings::defaults();
    PadBindings pad = PadBindings::defaults();
    // Full screen and sound are listed by their keys F11 and M even here, which is why the key
    // bindings are needed beside the pad's.
    const auto lines = padControlLines(pad, keys);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"LS, d-pad", "walk left / right"},
        {"A, LS/d-pad up", "jump; in a liquid, swim up"},
        {"LS/d-pad down", "in a liquid, swim down"},
        {"RS", "aim (the mouse aims too)"},
        {"RT", "dig with the beam"},
        {"LT", "spray the chosen material"},
        {"LB / RB", "previous / next material"},
        {"Start", "pause and go on"},
        {"Back", "this help"},
        {"F11", "full screen or window"},
        {"M", "sound off or on"},
        {"close the window", "quit"},
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(pausedKeysLine(keys, pad), "Esc or P or Start: go on     F1 or Back: help     close the window: quit");
    // Mapped by hand: a pad whose right stick is AxisZ and AxisR, X and B walking.
    pad.of(PadAction::WalkLeft) = *parsePadInputList("X");
    pad.of(PadAction::WalkRight) = *parsePadInputList("B");
    pad.of(PadAction::Beam).clear();
    // The order of the list is not the order shown: the button comes first, then stick directions
    // alike are joined, so LeftStickUp and RightStickUp become LS/RS up.
    pad.of(PadAction::Jump) = *parsePadInputList("LeftStickUp, Y, DPadDown, RightStickUp");
    EXPECT_EQ(padControlLines(pad, keys)[1].first, "Y, LS/RS up, d-pad down");
    // These two axes are shown under their other names, LeftTrigger and RightTrigger, in the aim
    // row below.
    pad.aim = *parsePadStick("AxisZ, AxisR");
    const auto mapped = padControlLines(pad, keys);
    EXPECT_EQ(mapped[0].first, "X, B");
    EXPECT_EQ(mapped[3].first, "LeftTrigger, RightTrigger");
    EXPECT_EQ(mapped[4].first, "(nothing)");
}

TEST(Pause, ThePadsStartAndBackAreThePauseAndHelpKeysAndUnpluggingPauses)
{
    struct Case {
        PauseState before;
        bool start, back, unplugged;
        PauseState after;
    };
    const PauseState running{};
    const PauseState paused{true, false, false};
    const PauseState help{false, true, false};
    const PauseState unfocused{false, false, true};
    // Unplugging sets the first field, the player's own pause, so the return of the focus does not
    // lift it. It sets and does not toggle: a paused game stays paused, while Start would let it
    // go on.
    const std::vector<Case> cases{
        {running, false, false, false, running},
        {running, true, false, false, paused},
        {paused, true, false, false, running},
        {running, false, true, false, help},
        {help, false, true, false, running},
        {help, true, false, false, running}, // Start closes the help, as the pause key does
        {running, false, false, true, paused},
        {paused, false, false, true, paused},
        {unfocused, false, false, true, {true, false, true}},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so no press is left over from the one before.
        PadReading pad;
        pad.inUse = !c.unplugged;
        pad.pressed[static_cast<std::size_t>(PadAction::Pause)] = c.start;
        pad.pressed[static_cast<std::size_t>(PadAction::Help)] = c.back;
        pad.unplugged = c.unplugged;
        EXPECT_EQ(afterPad(c.before, pad), c.after) << c.start << c.back << c.unplugged;
    }
}
