#pragma once

#include "PadAction.h"
#include "PadInput.h"
#include "PadStick.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

