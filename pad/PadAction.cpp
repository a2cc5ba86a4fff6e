/*
 * Translates between pad actions and their settings names through one table in the order of
 * PadAction, whose values serve as the index both ways.
 */
#include "PadAction.h"

#include <array>

namespace {

constexpr std::array<std::string_view, padActionCount> actionNames{
    "walk_left", "walk_right", "jump", "down", "beam", "spray", "previous_material", "next_material",
    "pause",     "help",
};

} // namespace

std::string_view padActionName(PadAction action)
{
    return actionNames[static_cast<std::size_t>(action)];
}

std::optional<PadAction> padActionNamed(std::string_view name)
{
    // The match is exact, letter case included.
    for (std::size_t i = 0; i < padActionCount; ++i)
        if (actionNames[i] == name)
            return static_cast<PadAction>(i);
    return std::nullopt;
}
