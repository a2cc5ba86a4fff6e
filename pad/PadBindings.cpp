/*
 * Keeps the list of pad inputs that work each action and answers whether an action is held in a
 * given pad state. Lists are indexed by the value of PadAction. Defaults and settings text both
 * get their inputs from padInputNamed, and held leaves the thresholds to isHeld.
 */
#include "PadBindings.h"

#include "TextParsing.h"

#include <algorithm>

namespace {

std::vector<PadInput> named(std::initializer_list<std::string_view> names)
{
    std::vector<PadInput> inputs;
    // The result is dereferenced without a check, so a name passed here has to be one that
    // padInputNamed knows.
    for (std::string_view name : names)
        inputs.push_back(*padInputNamed(name));
    return inputs;
}

} // namespace

PadBindings PadBindings::defaults()
{
    PadBindings bindings;
    bindings.of(PadAction::WalkLeft) = named({"LeftStickLeft", "DPadLeft"});
    bindings.of(PadAction::WalkRight) = named({"LeftStickRight", "DPadRight"});
    bindings.of(PadAction::Jump) = named({"A", "LeftStickUp", "DPadUp"});
    bindings.of(PadAction::Down) = named({"LeftStickDown", "DPadDown"});
    // A bare axis name makes a Trigger input, which has its own threshold, and not a stick
    // direction.
    bindings.of(PadAction::Beam) = named({"RightTrigger"});
    bindings.of(PadAction::Spray) = named({"LeftTrigger"});
    bindings.of(PadAction::PreviousMaterial) = named({"LB"});
    bindings.of(PadAction::NextMaterial) = named({"RB"});
    bindings.of(PadAction::Pause) = named({"Start"});
    bindings.of(PadAction::Help) = named({"Back"});
    // aim is not assigned here, so it keeps the value a new PadBindings starts with.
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
    // One held input is enough; an empty list gives false.
    return std::any_of(bound.begin(), bound.end(), [&](PadInput input) { return isHeld(input, pad); });
}

std::string padInputListText(const std::vector<PadInput>& inputs)
{
    return listText(inputs, [](PadInput input) { return padInputName(input); });
}

std::optional<std::vector<PadInput>> parsePadInputList(std::string_view text, std::string* unknownName)
{
    return namedList<PadInput>(text, [](std::string_view name) { return padInputNamed(name); }, unknownName);
}
