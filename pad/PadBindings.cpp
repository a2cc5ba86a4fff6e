#include "PadBindings.h"

#include "TextParsing.h"

#include <algorithm>

namespace {

constexpr std::array<std::string_view, padActionCount> actionNames{
    "walk_left", "walk_right", "jump", "down", "beam", "spray", "previous_material", "next_material",
    "pause",     "help",
};

std::vector<PadInput> named(std::initializer_list<std::string_view> names)
{
    std::vector<PadInput> inputs;
    for (std::string_view name : names)
        inputs.push_back(*padInputNamed(name));
    return inputs;
}

} // namespace

std::string_view padActionName(PadAction action)
{
    return actionNames[static_cast<std::size_t>(action)];
}

std::optional<PadAction> padActionNamed(std::string_view name)
{
    for (std::size_t i = 0; i < padActionCount; ++i)
        if (actionNames[i] == name)
            return static_cast<PadAction>(i);
    return std::nullopt;
}

PadBindings PadBindings::defaults()
{
    PadBindings bindings;
    bindings.of(PadAction::WalkLeft) = named({"LeftStickLeft", "DPadLeft"});
    bindings.of(PadAction::WalkRight) = named({"LeftStickRight", "DPadRight"});
    bindings.of(PadAction::Jump) = named({"A", "LeftStickUp", "DPadUp"});
    bindings.of(PadAction::Down) = named({"LeftStickDown", "DPadDown"});
    bindings.of(PadAction::Beam) = named({"RightTrigger"});
    bindings.of(PadAction::Spray) = named({"LeftTrigger"});
    bindings.of(PadAction::PreviousMaterial) = named({"LB"});
    bindings.of(PadAction::NextMaterial) = named({"RB"});
    bindings.of(PadAction::Pause) = named({"Start"});
    bindings.of(PadAction::Help) = named({"Back"});
    return bindings;
}

const std::vector<PadInput>& PadBindings::of(PadAction action) const
{
    return inputs[static_cast<std::size_t>(action)];
}

std::vector<PadInput>& PadBindings::of(PadAction action)
{
    return inputs[static_cast<std::size_t>(action)];
}

bool PadBindings::held(PadAction action, const PadState& pad) const
{
    const std::vector<PadInput>& bound = of(action);
    return std::any_of(bound.begin(), bound.end(), [&](PadInput input) { return isHeld(input, pad); });
}

std::string padInputListText(const std::vector<PadInput>& inputs)
{
    std::string text;
    for (PadInput input : inputs) {
        if (!text.empty())
            text += ", ";
        text += padInputName(input);
    }
    return text;
}

std::optional<std::vector<PadInput>> parsePadInputList(std::string_view text, std::string* unknownName)
{
    std::vector<PadInput> inputs;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view name = trimmed(text.substr(0, comma));
        const auto input = padInputNamed(name);
        if (!input) {
            if (unknownName != nullptr)
                *unknownName = std::string(name);
            return std::nullopt;
        }
        if (std::find(inputs.begin(), inputs.end(), *input) == inputs.end())
            inputs.push_back(*input);
        if (comma == std::string_view::npos)
            return inputs;
        text.remove_prefix(comma + 1);
    }
}

std::string padStickText(PadStick stick)
{
    return padAxisName(stick.across) + ", " + padAxisName(stick.down);
}

std::optional<PadStick> parsePadStick(std::string_view text)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const auto across = padAxisNamed(trimmed(text.substr(0, comma)));
    const auto down = padAxisNamed(trimmed(text.substr(comma + 1)));
    if (!across || !down || *across == *down)
        return std::nullopt;
    return PadStick{*across, *down};
}
