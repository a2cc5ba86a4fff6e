#pragma once

#include "PadState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One thing on a pad that can be held: a button, a stick's axis pushed one
// way past half-way, or an axis that rests at its far negative end (a
// trigger) pulled past half-way.
struct PadInput {
    enum class Kind : std::uint8_t { Button, AxisLow, AxisHigh, Trigger };
    Kind kind = Kind::Button;
    std::uint8_t index = 0; // the button, or the axis in SFML's order

    friend bool operator==(const PadInput&, const PadInput&) = default;
};

// A stick resting within this share of its travel aims nothing (its dead
// zone, a circle about the centre).
inline constexpr float padDeadZone = 25.0f;
// A stick's direction counts pushed past half-way: walking right with the
// stick a little high does not jump.
inline constexpr float padDirectionThreshold = 50.0f;
// A trigger counts past half-way: it travels from -100 to 100.
inline constexpr float padTriggerThreshold = 0.0f;

bool isHeld(PadInput input, const PadState& pad);

// The names the settings file gives them, after the layout of the common
// Linux pad driver (xpad): buttons A, B, X, Y, LB, RB, Back, Start, Guide,
// LS, RS; directions LeftStickLeft ... DPadDown; triggers LeftTrigger and
// RightTrigger. Any pad by number: Button0 to Button31, an axis by SFML's
// name (AxisX, AxisY, AxisZ, AxisR, AxisU, AxisV, AxisPovX, AxisPovY) or its
// layout name (LeftX, LeftY, LeftTrigger, RightX, RightY, RightTrigger,
// DPadX, DPadY) followed by - or + for a direction, alone for a trigger.
// Matched without regard to letter case.
std::optional<PadInput> padInputNamed(std::string_view name);
std::string padInputName(PadInput input);

// How the help page names it, short: "A", "LS up", "d-pad left", "RT",
// "RS" (the direction left out), "AxisZ+".
std::string padInputLabel(PadInput input, bool withDirection = true);

// An axis by name (LeftX, AxisU ...), in SFML's order.
std::optional<std::uint8_t> padAxisNamed(std::string_view name);
std::string padAxisName(std::uint8_t axis);
