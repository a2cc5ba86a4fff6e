/*
 * Names pad inputs, reads those names back and tests an input against a pad's state. An input is a
 * kind and an index: the index picks a button or an axis, and the kind tells how that is read.
 * Positions in the name tables are the indexes themselves, so parsing and writing both depend on
 * the tables' order. padInputLabel gives a looser text, naming the stick and its way, that is not
 * meant for the parser's tables.
 */
#include "PadInput.h"

#include "TextParsing.h"

#include <array>

namespace {

using Kind = PadInput::Kind;

// The buttons as xpad numbers them.
constexpr std::array<std::string_view, 11> buttonNames{"A",    "B",     "X",     "Y",  "LB", "RB",
                                                       "Back", "Start", "Guide", "LS", "RS"};
// The axes in SFML's order, with the layout's names: xpad's right stick
// reaches SFML as U and V, its right trigger as R.
constexpr std::array<std::string_view, padAxisCount> axisLayoutNames{"LeftX",        "LeftY",  "LeftTrigger",
                                                                     "RightTrigger", "RightX", "RightY",
                                                                     "DPadX",        "DPadY"};
// A second name for each axis, at the same index as in axisLayoutNames. Both are accepted on
// reading, but padAxisName writes the layout name.
constexpr std::array<std::string_view, padAxisCount> axisNumberNames{"AxisX", "AxisY", "AxisZ",    "AxisR",
                                                                     "AxisU", "AxisV", "AxisPovX", "AxisPovY"};
constexpr std::string_view buttonPrefix = "Button";

// A direction of a stick or the d-pad by its plain name.
struct DirectionName {
    std::string_view name;
    PadInput input;
};
// The number is the axis's place in axisLayoutNames: 4 is RightX, so RightStickLeft is the low
// side of axis 4. Up is the low side of a vertical axis.
constexpr std::array<DirectionName, 12> directionNames{{
    {"LeftStickLeft", {Kind::AxisLow, 0}},   {"LeftStickRight", {Kind::AxisHigh, 0}},
    {"LeftStickUp", {Kind::AxisLow, 1}},     {"LeftStickDown", {Kind::AxisHigh, 1}},
    {"RightStickLeft", {Kind::AxisLow, 4}},  {"RightStickRight", {Kind::AxisHigh, 4}},
    {"RightStickUp", {Kind::AxisLow, 5}},    {"RightStickDown", {Kind::AxisHigh, 5}},
    {"DPadLeft", {Kind::AxisLow, 6}},        {"DPadRight", {Kind::AxisHigh, 6}},
    {"DPadUp", {Kind::AxisLow, 7}},          {"DPadDown", {Kind::AxisHigh, 7}},
}};

std::optional<std::uint8_t> buttonNamed(std::string_view name)
{
    for (std::size_t i = 0; i < buttonNames.size(); ++i)
        if (sameLetters(name, buttonNames[i]))
            return static_cast<std::uint8_t>(i);
    // The name has to be longer than the prefix, so a bare "Button" is refused here.
    if (name.size() <= buttonPrefix.size() || !sameLetters(name.substr(0, buttonPrefix.size()), buttonPrefix))
        return std::nullopt;
    // "Button12" gives 12. The upper bound keeps the index inside PadState's buttons.
    return wholeNumber<std::uint8_t>(name.substr(buttonPrefix.size()), 0, static_cast<std::uint8_t>(padButtonCount - 1));
}

} // namespace

bool isHeld(PadInput input, const PadState& pad)
{
    switch (input.kind) {
    // In each case the index is checked before it is used, so an input with an index out of range
    // counts as not held.
    case Kind::Button: return input.index < padButtonCount && pad.buttons[input.index];
    // The comparison is strict: an axis exactly on the threshold is not held, and between the two
    // thresholds neither direction is.
    case Kind::AxisLow: return input.index < padAxisCount && pad.axes[input.index] < -padDirectionThreshold;
    case Kind::AxisHigh: return input.index < padAxisCount && pad.axes[input.index] > padDirectionThreshold;
    case Kind::Trigger: return input.index < padAxisCount && pad.axes[input.index] > padTriggerThreshold;
    }
    return false;
}

std::optional<std::uint8_t> padAxisNamed(std::string_view name)
{
    for (std::size_t i = 0; i < padAxisCount; ++i)
        if (sameLetters(name, axisLayoutNames[i]) || sameLetters(name, axisNumberNames[i]))
            return static_cast<std::uint8_t>(i);
    return std::nullopt;
}

std::string padAxisName(std::uint8_t axis)
{
    // An axis out of range gives an empty string.
    return axis < padAxisCount ? std::string(axisLayoutNames[axis]) : std::string();
}

std::optional<PadInput> padInputNamed(std::string_view name)
{
    if (const auto button = buttonNamed(name))
        return PadInput{Kind::Button, *button};
    for (const DirectionName& direction : directionNames)
        if (sameLetters(name, direction.name))
            return direction.input;
    // Without a sign an axis is read as a trigger, even a stick's: "LeftX" gives Trigger on axis
    // 0, "LeftX-" gives AxisLow.
    if (const auto axis = padAxisNamed(name))
        return PadInput{Kind::Trigger, *axis};
    // The size test comes first, which keeps back() from being called on an empty name.
    if (name.size() < 2 || (name.back() != '-' && name.back() != '+'))
        return std::nullopt;
    const auto axis = padAxisNamed(name.substr(0, name.size() - 1));
    if (!axis)
        return std::nullopt;
    // "LeftX-" gives the same input as "LeftStickLeft", so padInputName writes it back under the
    // latter name.
    return PadInput{name.back() == '-' ? Kind::AxisLow : Kind::AxisHigh, *axis};
}

std::string padInputName(PadInput input)
{
    switch (input.kind) {
    case Kind::Button:
        // Buttons 0 to 10 have names of their own; 11 becomes "Button11", a form buttonNamed reads
        // back.
        if (input.index < buttonNames.size())
            return std::string(buttonNames[input.index]);
        return std::string(buttonPrefix) + std::to_string(input.index);
    case Kind::AxisLow:
    case Kind::AxisHigh:
        // The table covers every axis but the triggers, 2 and 3. Those fall through to the signed
        // form, so AxisHigh on axis 2 gives "LeftTrigger+".
        for (const DirectionName& direction : directionNames)
            if (direction.input == input)
                return std::string(direction.name);
        return padAxisName(input.index) + (input.kind == Kind::AxisLow ? "-" : "+");
    case Kind::Trigger: return padAxisName(input.index);
    }
    return {};
}

namespace {

// The stick or pad an axis belongs to in the layout, and its two ways.
struct AxisLabel {
    std::string_view stick;
    std::string_view low;
    std::string_view high;
};
// In the order of axisLayoutNames. Empty ways mark a trigger, and padInputLabel tests low for
// that.
constexpr std::array<AxisLabel, padAxisCount> axisLabels{{
    {"LS", "left", "right"},
    {"LS", "up", "down"},
    {"LT", "", ""},
    {"RT", "", ""},
    {"RS", "left", "right"},
    {"RS", "up", "down"},
    {"d-pad", "left", "right"},
    {"d-pad", "up", "down"},
}};

} // namespace

std::string padInputLabel(PadInput input, bool withDirection)
{
    // An axis out of range has to leave here, before the index is used on axisLabels.
    if (input.kind == Kind::Button || input.index >= padAxisCount)
        return padInputName(input);
    const AxisLabel& label = axisLabels[input.index];
    // Trigger on axis 2 gives "LT"; on axis 0, a stick's, it falls back to "LeftX".
    if (input.kind == Kind::Trigger)
        return label.low.empty() ? std::string(label.stick) : padInputName(input);
    if (label.low.empty())
        return padInputName(input); // a trigger used as a direction: its axis name and sign
    if (!withDirection)
        return std::string(label.stick);
    // AxisHigh on axis 5 gives "RS down"; without the direction it would have been "RS" above.
    return std::string(label.stick) + " " + std::string(input.kind == Kind::AxisLow ? label.low : label.high);
}
