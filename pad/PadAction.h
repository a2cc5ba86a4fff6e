#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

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
