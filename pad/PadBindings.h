#pragma once

#include "PadInput.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a pad's buttons, directions and triggers can do.
enum class PadAction {
    WalkLeft,
    WalkRight,
    Jump,
    Down,
    Beam,
    Spray,
    PreviousMaterial,
    NextMaterial,
    Pause,
    Help,
};
inline constexpr std::size_t padActionCount = 10;

// The name of an action in the settings file, after "pad_": "walk_left".
std::string_view padActionName(PadAction action);
std::optional<PadAction> padActionNamed(std::string_view name);

// The two axes that aim: across (negative left) and down (negative up).
struct PadStick {
    std::uint8_t across = 4;
    std::uint8_t down = 5;

    friend bool operator==(const PadStick&, const PadStick&) = default;
};

// What each action is held by on the pad, and the stick that aims. An action
// may have several inputs; any of them works.
struct PadBindings {
    std::array<std::vector<PadInput>, padActionCount> inputs;
    PadStick aim;

    // The left stick or the d-pad walks, up jumps, down sinks; A jumps too;
    // the right trigger is the beam, the left one sprays; LB and RB step
    // through the materials; Start pauses, Back shows the help; the right
    // stick aims.
    static PadBindings defaults();

    const std::vector<PadInput>& of(PadAction action) const;
    std::vector<PadInput>& of(PadAction action);
    bool held(PadAction action, const PadState& pad) const;

    friend bool operator==(const PadBindings&, const PadBindings&) = default;
};

// "A, LeftStickUp": the inputs' names, comma-separated.
std::string padInputListText(const std::vector<PadInput>& inputs);
// The inputs of "A, LeftStickUp"; nothing when a name is unknown or the list
// empty. unknownName receives the first name not understood.
std::optional<std::vector<PadInput>> parsePadInputList(std::string_view text, std::string* unknownName = nullptr);

// "RightX, RightY": the aiming stick's two axes, across first.
std::string padStickText(PadStick stick);
std::optional<PadStick> parsePadStick(std::string_view text);
