/*
 * Checks what PadTracker makes of a sequence of readings, where the answer depends on what came
 * before: new presses against holds, the pad in use, and whether mouse or stick aims. Each test
 * feeds one tracker the pad slots, the pointer and the window focus pass by pass, through Feed.
 * The order of the reads is therefore part of each case, and reads whose result is dropped are
 * there to set the state for the next.
 */
#include "PadTracker.h"
#include "RestingPad.h"

#include <gtest/gtest.h>

namespace {

// The other slots are value-initialised and stand for places without a pad.
PadSlots onlyIn(std::size_t slot, const PadState& pad)
{
    PadSlots slots{};
    slots[slot] = pad;
    return slots;
}

// Gives a level, not an event: whether the button counts as pressed depends on the reading fed
// before this one.
PadState pressing(std::size_t button)
{
    PadState pad = restingPad();
    pad.buttons[button] = true;
    return pad;
}

// Pushes the stick that the default bindings aim with; a negative down points up.
PadState aiming(float across, float down)
{
    PadState pad = restingPad();
    pad.axes[rightX] = across;
    pad.axes[rightY] = down;
    return pad;
}

// A tracker fed one reading after another, the pointer resting at (600, 84).
struct Feed {
    // Keeps its memory between reads, so a test that needs a fresh start makes a new Feed.
    PadTracker tracker;
    PadBindings bindings = PadBindings::defaults();
    PadReading read(const PadSlots& slots, bool focus = true, std::int32_t mouseX = 600)
    {
        // The bindings go in with each call, so a test can change them before it reads. With
        // mouseX left at its default the pointer stays put and the mouse does not count as moved.
        return tracker.next(slots, mouseX, 84, focus, bindings);
    }
};

} // namespace

TEST(PadTracker, NoPadNoReading)
{
    Feed feed;
    const PadReading reading = feed.read(PadSlots{});
    EXPECT_FALSE(reading.inUse);
    EXPECT_FALSE(reading.unplugged);
    EXPECT_FALSE(reading.aim);
    EXPECT_EQ(reading.held, (std::array<bool, padActionCount>{}));
}

// The resting read comes first so that the pad is already in use; a button down on a pad just
// plugged in would not count as a press. Letting go in between makes the next push a press again.
TEST(PadTracker, APressCountsInThePassItComesAndTheHoldAfter)
{
    Feed feed;
    EXPECT_TRUE(feed.read(onlyIn(0, restingPad())).inUse);
    const PadReading first = feed.read(onlyIn(0, pressing(startButton)));
    EXPECT_TRUE(first.wasPressed(PadAction::Pause));
    EXPECT_TRUE(first.isHeld(PadAction::Pause));
    const PadReading second = feed.read(onlyIn(0, pressing(startButton)));
    EXPECT_FALSE(second.wasPressed(PadAction::Pause));
    EXPECT_TRUE(second.isHeld(PadAction::Pause));
    feed.read(onlyIn(0, restingPad()));
    EXPECT_TRUE(feed.read(onlyIn(0, pressing(startButton))).wasPressed(PadAction::Pause));
}

// The tracker still notes the buttons while the focus is away, though it reports none as held.
// That is why a button kept down until the focus returns is held but not pressed.
TEST(PadTracker, WithoutTheFocusNothingCountsAndNoPressIsKeptForLater)
{
    Feed feed;
    feed.read(onlyIn(0, restingPad()));
    const PadReading unfocused = feed.read(onlyIn(0, pressing(aButton)), false);
    EXPECT_TRUE(unfocused.inUse);
    EXPECT_FALSE(unfocused.isHeld(PadAction::Jump));
    EXPECT_FALSE(unfocused.wasPressed(PadAction::Jump));
    const PadReading back = feed.read(onlyIn(0, pressing(aButton)), true);
    EXPECT_TRUE(back.isHeld(PadAction::Jump));
    EXPECT_FALSE(back.wasPressed(PadAction::Jump));
}

TEST(PadTracker, APadPluggedInWorksAtOnceWhatItHoldsCountsAsHeldNotPressed)
{
    Feed feed;
    feed.read(PadSlots{});
    // Slot 3 shows that a pad is found in a later slot while the earlier ones are empty.
    const PadReading reading = feed.read(onlyIn(3, pressing(startButton)));
    EXPECT_TRUE(reading.inUse);
    EXPECT_FALSE(reading.unplugged);
    EXPECT_TRUE(reading.isHeld(PadAction::Pause));
    EXPECT_FALSE(reading.wasPressed(PadAction::Pause));
}

TEST(PadTracker, UnpluggedOnceThenTheMouseAimsAgain)
{
    Feed feed;
    feed.read(onlyIn(0, restingPad()));
    EXPECT_TRUE(feed.read(onlyIn(0, aiming(100, 0))).aim);
    const PadReading gone = feed.read(PadSlots{});
    EXPECT_TRUE(gone.unplugged);
    EXPECT_FALSE(gone.inUse);
    // Losing the pad also drops the stick's direction, which would otherwise be kept as it is when
    // the stick is let go.
    EXPECT_FALSE(gone.aim);
    EXPECT_FALSE(feed.read(PadSlots{}).unplugged); // told once
    // Plugged in again, its stick at rest: the mouse still aims.
    EXPECT_FALSE(feed.read(onlyIn(0, restingPad())).aim);
}

TEST(PadTracker, TheNextPadTakesOverWhenTheOneInUseGoes)
{
    Feed feed;
    PadSlots both{};
    both[0] = restingPad();
    both[1] = pressing(aButton);
    EXPECT_FALSE(feed.read(both).isHeld(PadAction::Jump)); // the first pad is in use
    // Slot 0 is now empty, so this one reading tells of the loss and already carries what the pad
    // in slot 1 holds.
    const PadReading reading = feed.read(onlyIn(1, pressing(aButton)));
    EXPECT_TRUE(reading.unplugged);
    EXPECT_TRUE(reading.inUse);
    EXPECT_TRUE(reading.isHeld(PadAction::Jump));
}

// The aim passes to the stick when it moves and to the mouse when the pointer moves; in a pass
// where neither does, it stays where it was.
TEST(PadTracker, TheStickAimsUntilTheMouseMovesAndKeepsItsDirectionWhenLetGo)
{
    Feed feed;
    feed.read(onlyIn(0, restingPad()));
    EXPECT_FALSE(feed.read(onlyIn(0, restingPad())).aim);
    const PadReading up = feed.read(onlyIn(0, aiming(0, -100)));
    ASSERT_TRUE(up.aim);
    EXPECT_EQ(*up.aim, (StickDirection{0.0f, -1.0f}));
    // Returning to the centre is not a movement of the stick, so it goes on ruling with its last
    // direction.
    const PadReading letGo = feed.read(onlyIn(0, restingPad()));
    ASSERT_TRUE(letGo.aim);
    EXPECT_EQ(*letGo.aim, (StickDirection{0.0f, -1.0f}));
    EXPECT_FALSE(feed.read(onlyIn(0, restingPad()), true, 610).aim); // the mouse moved
    // A stick held still while the mouse moves does not take the aim back...
    feed.read(onlyIn(0, aiming(100, 0)), true, 610);
    // The pointer goes from 610 to 620 while the stick stays at (100, 0), so only the mouse has
    // moved and it takes the aim.
    EXPECT_FALSE(feed.read(onlyIn(0, aiming(100, 0)), true, 620).aim);
    EXPECT_FALSE(feed.read(onlyIn(0, aiming(100, 0)), true, 620).aim);
    // ...turning it does.
    const PadReading down = feed.read(onlyIn(0, aiming(0, 100)), true, 620);
    ASSERT_TRUE(down.aim);
    EXPECT_EQ(*down.aim, (StickDirection{0.0f, 1.0f}));
}

// The push would take the aim from the mouse if the window had the focus.
TEST(PadTracker, AStickPushedWhileTheWindowLacksTheFocusAimsNothing)
{
    Feed feed;
    feed.read(onlyIn(0, restingPad()));
    EXPECT_FALSE(feed.read(onlyIn(0, aiming(100, 0)), false).aim);
}

TEST(PadTracker, TheBindingsChooseTheAimingStick)
{
    Feed feed;
    // Set before the first read, so the tracker never sees the default stick.
    feed.bindings.aim = PadStick{0, 1}; // the left stick
    feed.read(onlyIn(0, restingPad()));
    // This pushes the right stick, which no longer aims under these bindings.
    EXPECT_FALSE(feed.read(onlyIn(0, aiming(100, 0))).aim);
    PadState left = restingPad();
    left.axes[0] = -100.0f;
    const PadReading reading = feed.read(onlyIn(0, left));
    ASSERT_TRUE(reading.aim);
    EXPECT_EQ(*reading.aim, (StickDirection{-1.0f, 0.0f}));
}
