/*
 * Checks the way from a raw pad state to the game's InputState, one function at a time and mostly
 * with tables of cases. A PadState goes through isHeld and the bindings to give held actions, a
 * stick's two axes go through stickDirection to give a direction, and withPad lays a PadReading
 * over the keyboard and mouse input. The names of inputs, sticks and actions are checked as they
 * are read and as they are written. The tests build their readings by hand, so no case depends on
 * an earlier pass.
 */
#include "PadBindings.h"
#include "PadInput.h"
#include "PadMapping.h"
#include "RestingPad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Kind = PadInput::Kind;

// Starts from the resting pad, not a zeroed one, so that a trigger the case does not name stays at
// -100. Whatever the bindings then report comes from the one axis that was set.
PadState withAxis(std::uint8_t axis, float value)
{
    PadState pad = restingPad();
    pad.axes[axis] = value;
    return pad;
}

// Fills held but leaves pressed and aim as they start, so a test of material steps or of aiming
// sets those itself. An empty list gives a pad that is in use and holds nothing.
PadReading holding(std::initializer_list<PadAction> actions)
{
    PadReading reading;
    reading.inUse = true;
    for (PadAction action : actions)
        reading.held[static_cast<std::size_t>(action)] = true;
    return reading;
}

} // namespace

// Half-way depends on the kind of input. A stick is pushed out from 0, so its bound lies at 50 on
// either side; a trigger travels from -100 to 100, so its bound is 0. The bound itself does not
// count: 50 on a stick and 0 on a trigger are not held, 50.5 and 0.5 are.
TEST(PadInputs, DirectionsAndTriggersCountPastHalfWay)
{
    struct Case {
        PadInput input;
        std::uint8_t axis;
        float value;
        bool held;
    };
    const std::vector<Case> cases{
        {{Kind::AxisHigh, leftX}, leftX, 0.0f, false},
        {{Kind::AxisHigh, leftX}, leftX, 30.0f, false}, // out of the dead zone, a stick walking a little high
        {{Kind::AxisHigh, leftX}, leftX, 50.0f, false},
        {{Kind::AxisHigh, leftX}, leftX, 50.5f, true},
        {{Kind::AxisHigh, leftX}, leftX, 100.0f, true},
        {{Kind::AxisHigh, leftX}, leftX, -100.0f, false},
        {{Kind::AxisLow, leftX}, leftX, -50.5f, true},
        {{Kind::AxisLow, leftX}, leftX, -40.0f, false},
        {{Kind::AxisLow, leftX}, leftX, 100.0f, false},
        {{Kind::AxisLow, dpadY}, dpadY, -100.0f, true},
        // A trigger at rest, a quarter and just short of half-way, then past it.
        {{Kind::Trigger, rightTrigger}, rightTrigger, -100.0f, false},
        {{Kind::Trigger, rightTrigger}, rightTrigger, -50.0f, false},
        {{Kind::Trigger, rightTrigger}, rightTrigger, 0.0f, false},
        {{Kind::Trigger, rightTrigger}, rightTrigger, 0.5f, true},
        {{Kind::Trigger, rightTrigger}, rightTrigger, 100.0f, true},
        // Another axis moving does not hold it.
        {{Kind::Trigger, rightTrigger}, leftTrigger, 100.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isHeld(c.input, withAxis(c.axis, c.value)), c.held)
            << padInputName(c.input) << " with axis " << int(c.axis) << " at " << c.value;
}

TEST(PadInputs, ButtonsAreHeldByTheirOwnNumber)
{
    PadState pad = restingPad();
    pad.buttons[7] = true;
    EXPECT_TRUE(isHeld({Kind::Button, 7}, pad));
    EXPECT_FALSE(isHeld({Kind::Button, 6}, pad));
    EXPECT_FALSE(isHeld({Kind::Button, 200}, pad)); // past the last button: never held
    // The same rule covers axis numbers: one past the last axis answers not held.
    EXPECT_FALSE(isHeld({Kind::AxisHigh, 200}, pad));
}

// Names are read without regard to case, and one input can have several: RightTrigger and AxisR
// both mean the trigger on axis 3. A sign after an axis name picks a side, so AxisU+ is the high
// side of axis 4, while AxisZ without a sign reads as a trigger.
TEST(PadInputs, NamesOfTheLayoutAndByNumber)
{
    struct Case {
        std::string name;
        PadInput input;
    };
    const std::vector<Case> cases{
        {"A", {Kind::Button, 0}},
        {"b", {Kind::Button, 1}},
        {"LB", {Kind::Button, 4}},
        {"RB", {Kind::Button, 5}},
        {"Back", {Kind::Button, 6}},
        {"START", {Kind::Button, 7}},
        {"Guide", {Kind::Button, 8}},
        {"RS", {Kind::Button, 10}},
        {"Button0", {Kind::Button, 0}},
        {"Button31", {Kind::Button, 31}},
        {"LeftStickLeft", {Kind::AxisLow, 0}},
        {"LeftStickUp", {Kind::AxisLow, 1}},
        {"RightStickRight", {Kind::AxisHigh, 4}},
        {"DPadDown", {Kind::AxisHigh, 7}},
        {"LeftTrigger", {Kind::Trigger, 2}},
        {"RightTrigger", {Kind::Trigger, 3}},
        {"AxisR", {Kind::Trigger, 3}},
        {"AxisU+", {Kind::AxisHigh, 4}},
        {"rightx-", {Kind::AxisLow, 4}},
        {"AxisPovY-", {Kind::AxisLow, 7}},
        {"AxisZ", {Kind::Trigger, 2}},
    };
    for (const Case& c : cases) {
        const auto input = padInputNamed(c.name);
        // Ends the test at a name that is not known, since the checks below take the value out of
        // the optional.
        ASSERT_TRUE(input) << c.name;
        EXPECT_EQ(*input, c.input) << c.name;
        // The name written back reads as the same input.
        EXPECT_EQ(padInputNamed(padInputName(*input)), c.input) << c.name << " written as " << padInputName(*input);
    }
    // Button31 is accepted above, so Button32 is the first number too high. A sign belongs to an
    // axis and not to a button, which rules out A+, and LeftStick without a direction names no
    // single input.
    for (const char* unknown : {"", "Button", "Button32", "Button-1", "Trigger", "LeftStick", "AxisW", "A+", "+",
                                "LeftX*", "Start Back"})
        EXPECT_FALSE(padInputNamed(unknown)) << unknown;
}

TEST(PadBindings, ListsReadAsTheSettingsWriteThem)
{
    std::string unknown;
    // Spaces on either side of a comma do not matter, and the inputs keep the order in which they
    // are written.
    EXPECT_EQ(parsePadInputList("A, LeftStickUp ,DPadUp", &unknown),
              (std::vector<PadInput>{{Kind::Button, 0}, {Kind::AxisLow, 1}, {Kind::AxisLow, 7}}));
    // An input named twice is kept once. The second argument may be left out when the unknown name
    // is not wanted.
    EXPECT_EQ(parsePadInputList("A, A"), (std::vector<PadInput>{{Kind::Button, 0}}));
    // One unknown name refuses the whole list, although the A before it is known, and the name
    // comes back through the pointer.
    EXPECT_FALSE(parsePadInputList("A, Jump", &unknown));
    EXPECT_EQ(unknown, "Jump");
    // An empty text is refused; it does not read as a list without inputs.
    EXPECT_FALSE(parsePadInputList("", &unknown));
    const PadBindings defaults = PadBindings::defaults();
    // The text written for a default list must read back as the same inputs in the same order.
    for (std::size_t i = 0; i < padActionCount; ++i) {
        const auto& inputs = defaults.inputs[i];
        EXPECT_EQ(parsePadInputList(padInputListText(inputs)), inputs) << padInputListText(inputs);
    }
    // The round trip above would also pass with other names for the same inputs, so the exact text
    // is fixed here.
    EXPECT_EQ(padInputListText(defaults.of(PadAction::Jump)), "A, LeftStickUp, DPadUp");
    EXPECT_EQ(padInputListText(defaults.of(PadAction::Beam)), "RightTrigger");
}

// A stick is a pair of axes, across first and down second, written without signs. A single axis,
// the same axis twice or an unknown second name gives no stick at all.
TEST(PadBindings, TheAimingStickIsTwoDifferentAxes)
{
    EXPECT_EQ(parsePadStick("RightX, RightY"), (PadStick{rightX, rightY}));
    // Any two different axes will do, even the two that the layout uses for triggers.
    EXPECT_EQ(parsePadStick("AxisZ,AxisR"), (PadStick{2, 3}));
    EXPECT_EQ(padStickText(PadBindings::defaults().aim), "RightX, RightY");
    for (const char* bad : {"RightX", "RightX, RightX", "RightX, Up", "", ","})
        EXPECT_FALSE(parsePadStick(bad)) << bad;
}

TEST(PadBindings, ActionNamesGoBothWays)
{
    // Reaches the actions by number, which relies on them counting up from 0 without gaps to
    // padActionCount - 1.
    for (std::size_t i = 0; i < padActionCount; ++i) {
        const auto action = static_cast<PadAction>(i);
        EXPECT_EQ(padActionNamed(padActionName(action)), action);
    }
    EXPECT_FALSE(padActionNamed("walk"));
}

// Each state in the table must hold its own action and no other, so a binding that is missing
// fails the test just as one that answers to too much does.
TEST(PadBindings, TheDefaultLayoutDoesWhatTheControlsSay)
{
    const PadBindings pad = PadBindings::defaults();
    struct Case {
        PadState state;
        PadAction action;
    };
    PadState a = restingPad();
    a.buttons[0] = true;
    PadState start = restingPad();
    start.buttons[7] = true;
    PadState back = restingPad();
    back.buttons[6] = true;
    PadState rb = restingPad();
    rb.buttons[5] = true;
    // The axes are judged one by one: 90 across is past 50 and walks, while -35 upward falls short
    // of it.
    PadState walkingHigh = withAxis(leftX, 90.0f);
    walkingHigh.axes[1] = -35.0f; // the stick a little high: no jump
    // Here both axes are at -70, past the bound of 50, so two actions are held at once. It stays
    // out of the table, which allows one action for each state.
    PadState diagonal = withAxis(leftX, -70.0f);
    diagonal.axes[1] = -70.0f;
    const std::vector<Case> cases{
        {withAxis(leftX, -80.0f), PadAction::WalkLeft},     {withAxis(leftX, 80.0f), PadAction::WalkRight},
        {withAxis(6, -100.0f), PadAction::WalkLeft},        {withAxis(1, -90.0f), PadAction::Jump},
        {withAxis(dpadY, 100.0f), PadAction::Down},         {a, PadAction::Jump},
        {withAxis(rightTrigger, 60.0f), PadAction::Beam},   {withAxis(leftTrigger, 60.0f), PadAction::Spray},
        {start, PadAction::Pause},                          {back, PadAction::Help},
        {rb, PadAction::NextMaterial},                      {walkingHigh, PadAction::WalkRight},
    };
    for (const Case& c : cases)
        for (std::size_t i = 0; i < padActionCount; ++i) {
            const auto action = static_cast<PadAction>(i);
            // Compares for equality over all the actions, so the action of the case must be held
            // and the others must not.
            EXPECT_EQ(pad.held(action, c.state), action == c.action)
                << padActionName(action) << " for the case of " << padActionName(c.action);
        }
    // Pushed up and left at once, it walks and jumps.
    EXPECT_TRUE(pad.held(PadAction::WalkLeft, diagonal));
    EXPECT_TRUE(pad.held(PadAction::Jump, diagonal));
    // At rest, nothing: the triggers' far negative end included.
    for (std::size_t i = 0; i < padActionCount; ++i)
        EXPECT_FALSE(pad.held(static_cast<PadAction>(i), restingPad()));
}

// The dead zone is a circle, measured by the distance from the centre: (20, 15) is 25 away and
// still rests, while (24, 24) is about 34 away and points. The result has length 1 however far the
// stick is pushed, so 30 and 100 across would give the same direction. Down is positive, as on the
// screen.
TEST(PadAim, TheStickPointsOnlyOutOfItsDeadZone)
{
    struct Case {
        float across, down;
        std::optional<StickDirection> direction;
    };
    // Each part of a direction of length 1 along a diagonal, about 0.7071.
    const float half = std::sqrt(0.5f);
    const std::vector<Case> cases{
        {0.0f, 0.0f, std::nullopt},
        {20.0f, 15.0f, std::nullopt}, // 25 from the centre: still resting
        {-10.0f, 10.0f, std::nullopt},
        {100.0f, 0.0f, StickDirection{1.0f, 0.0f}},
        {30.0f, 0.0f, StickDirection{1.0f, 0.0f}},
        {0.0f, -100.0f, StickDirection{0.0f, -1.0f}},
        {-50.0f, 50.0f, StickDirection{-half, half}},
        {24.0f, 24.0f, StickDirection{half, half}}, // a diagonal push counts as early as a straight one
    };
    for (const Case& c : cases) {
        const auto direction = stickDirection(c.across, c.down);
        // Must hold before the values are compared, because the expected direction is read
        // whenever there is an actual one.
        ASSERT_EQ(direction.has_value(), c.direction.has_value()) << c.across << ", " << c.down;
        if (direction) {
            EXPECT_NEAR(direction->across, c.direction->across, 1e-5f) << c.across << ", " << c.down;
            EXPECT_NEAR(direction->down, c.direction->down, 1e-5f) << c.across << ", " << c.down;
        }
    }
}

// The aim point is the body centre, here (408, 84), plus padAimRadius times the direction. On a
// diagonal each part is the radius times about 0.7071, which comes to 42 in whole pixels.
TEST(PadAim, TheAimPointSitsAroundTheBodyCentreInTheStickDirection)
{
    struct Case {
        StickDirection direction;
        std::int32_t x, y;
    };
    const float half = std::sqrt(0.5f);
    const std::vector<Case> cases{
        {{1.0f, 0.0f}, 408 + padAimRadius, 84},
        {{-1.0f, 0.0f}, 408 - padAimRadius, 84},
        {{0.0f, -1.0f}, 408, 84 - padAimRadius},
        {{0.0f, 1.0f}, 408, 84 + padAimRadius},
        {{half, half}, 408 + 42, 84 + 42},
    };
    // The pointer starts at a place across that no case expects, so a result left at 600 shows
    // that the stick's aim was not applied.
    InputState mouse;
    mouse.mouseX = 600;
    mouse.mouseY = 84;
    for (const Case& c : cases) {
        PadReading reading = holding({});
        reading.aim = c.direction;
        const InputState input = withPad(mouse, reading, 0, 408, 84);
        EXPECT_EQ(input.mouseX, c.x) << c.direction.across << ", " << c.direction.down;
        EXPECT_EQ(input.mouseY, c.y) << c.direction.across << ", " << c.direction.down;
    }
    // While the mouse rules, its pointer stays as it is.
    const InputState kept = withPad(mouse, holding({}), 0, 408, 84);
    EXPECT_EQ(kept, mouse);
}

// With no movement the ruler stays, and when both moved in the same pass the stick wins, whoever
// ruled before.
TEST(PadAim, WhicheverMovedLastRules)
{
    struct Case {
        AimRuler ruler;
        bool mouseMoved, stickMoved;
        AimRuler next;
    };
    const std::vector<Case> cases{
        {AimRuler::Mouse, false, false, AimRuler::Mouse}, {AimRuler::Stick, false, false, AimRuler::Stick},
        {AimRuler::Mouse, false, true, AimRuler::Stick},  {AimRuler::Stick, true, false, AimRuler::Mouse},
        {AimRuler::Mouse, true, true, AimRuler::Stick},   {AimRuler::Stick, true, true, AimRuler::Stick},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextAimRuler(c.ruler, c.mouseMoved, c.stickMoved), c.next)
            << int(c.ruler) << " " << c.mouseMoved << " " << c.stickMoved;
}

// Small changes are taken as jitter: from (80, 0) to (82, 1) is a distance of about 2.2 and does
// not count, while 4 further out does. A stick that ends inside the dead zone has not moved, so
// letting go from (80, 0) to (0, 0) does not count.
TEST(PadAim, AStickMovesWhenItLeavesTheDeadZoneOrTurnsOutOfIt)
{
    struct Case {
        float beforeAcross, beforeDown, nowAcross, nowDown;
        bool moved;
    };
    const std::vector<Case> cases{
        {0, 0, 0, 0, false},     {0, 0, 10, 10, false},   {0, 0, 80, 0, true},    {80, 0, 80, 0, false},
        {80, 0, 82, 1, false},   {80, 0, 84, 0, true},    {80, 0, 80, -20, true}, {80, 0, 0, 0, false},
        {10, 0, 26, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stickMoved(c.beforeAcross, c.beforeDown, c.nowAcross, c.nowDown), c.moved)
            << c.beforeAcross << "," << c.beforeDown << " -> " << c.nowAcross << "," << c.nowDown;
}

// Digits are counted from 0 to 8 and wrap at both ends: 8 and one up gives 0, 0 and one down gives
// 8.
TEST(PadMaterials, LbAndRbStepThroughTheNineOnARound)
{
    struct Case {
        std::size_t from;
        int step;
        std::size_t to;
    };
    const std::vector<Case> cases{{0, 1, 1}, {7, 1, 8}, {8, 1, 0}, {0, -1, 8}, {4, -1, 3}, {3, 0, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(steppedDigit(c.from, c.step), c.to) << c.from << " " << c.step;

    // The step is taken from pressed, not held. The third argument of withPad is the digit chosen
    // so far, so from 8 the step wraps round to the first key.
    PadReading rb = holding({});
    rb.pressed[static_cast<std::size_t>(PadAction::NextMaterial)] = true;
    InputState input = withPad({}, rb, 8, 0, 0);
    EXPECT_EQ(input.digitHeld, (std::array<bool, 9>{true, false, false, false, false, false, false, false, false}));
    PadReading lb = holding({});
    lb.pressed[static_cast<std::size_t>(PadAction::PreviousMaterial)] = true;
    input = withPad({}, lb, 0, 0, 0);
    EXPECT_EQ(input.digitHeld, (std::array<bool, 9>{false, false, false, false, false, false, false, false, true}));
    // Both in one pass step nowhere.
    lb.pressed[static_cast<std::size_t>(PadAction::NextMaterial)] = true;
    // With the two steps cancelling out, no digit key is held at all, not even that of the current
    // digit 4.
    EXPECT_EQ(withPad({}, lb, 4, 0, 0).digitHeld, (std::array<bool, 9>{}));
    // Held, not pressed again: no step in the passes after.
    EXPECT_EQ(withPad({}, holding({PadAction::NextMaterial}), 4, 0, 0).digitHeld, (std::array<bool, 9>{}));
}

// Compares whole input records, so an action that also set a second field would fail. The member
// pointer names the one field expected to be true.
TEST(PadMapping, WhatThePadHoldsFillsTheKeysAndButtonsItStandsFor)
{
    struct Case {
        PadAction action;
        bool InputState::*field;
    };
    const std::vector<Case> cases{
        {PadAction::WalkLeft, &InputState::aHeld},         {PadAction::WalkRight, &InputState::dHeld},
        {PadAction::Jump, &InputState::wHeld},             {PadAction::Down, &InputState::sHeld},
        {PadAction::Beam, &InputState::leftButtonHeld},    {PadAction::Spray, &InputState::rightButtonHeld},
    };
    for (const Case& c : cases) {
        InputState expected;
        expected.*c.field = true;
        EXPECT_EQ(withPad({}, holding({c.action}), 0, 0, 0), expected) << padActionName(c.action);
    }
    // The keyboard's keys still count beside the pad's.
    InputState keys;
    // Held keys are joined, not replaced: the pad holds only the beam here, and the walk from the
    // keyboard must survive.
    keys.dHeld = true;
    const InputState both = withPad(keys, holding({PadAction::Beam}), 0, 0, 0);
    EXPECT_TRUE(both.dHeld);
    EXPECT_TRUE(both.leftButtonHeld);
    // Pause and help are commands, not part of the record.
    EXPECT_EQ(withPad({}, holding({PadAction::Pause, PadAction::Help}), 0, 0, 0), InputState{});
}

// Without the direction a stick or d-pad input shrinks to the name of its control, so LeftStickUp
// becomes LS, while a trigger reads the same way as before. AxisZ+ is one side of the axis and not
// the trigger, so it keeps its sign and is not shortened to LT.
TEST(PadInputs, TheHelpNamesThemShort)
{
    struct Case {
        const char* name;
        bool withDirection;
        const char* label;
    };
    const std::vector<Case> cases{
        {"A", true, "A"},           {"Start", true, "Start"},        {"Button20", true, "Button20"},
        {"LeftStickUp", true, "LS up"}, {"LeftStickUp", false, "LS"}, {"DPadLeft", true, "d-pad left"},
        {"DPadRight", false, "d-pad"}, {"RightStickDown", true, "RS down"}, {"RightTrigger", true, "RT"},
        {"LeftTrigger", false, "LT"}, {"AxisZ+", true, "LeftTrigger+"}, {"AxisX", true, "LeftX"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(padInputLabel(*padInputNamed(c.name), c.withDirection), c.label) << c.name;
}
