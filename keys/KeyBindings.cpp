/*
 * Ties actions to the keys that work them, and both to their spelling in the settings file. An
 * action's enum value is its index in the name table and in the key lists alike, so the order of
 * the enum holds everything together. Key names go through a single table, searched by name when
 * reading and by key when writing. The list functions at the end apply those lookups to a whole
 * comma-separated list.
 */
#include "KeyBindings.h"

#include "TextParsing.h"

#include <algorithm>
#include <utility>

namespace {

using Key = sf::Keyboard::Key;

// Must follow the order of Action, since the enum's value is the index. A name missing at the end
// would still compile and leave an empty view for the last action.
constexpr std::array<std::string_view, actionCount> actionNames{
    "walk_left",   "walk_right",  "jump",         "down",         "pause",       "help",
    "fullscreen",  "mute",        "screenshot",   "clip",
    "choose_nothing", "choose_dirt", "choose_water", "choose_acid", "choose_oil", "choose_fire",
    "choose_plant", "choose_stone", "choose_sand",
};

// One spelling of a key. Two entries may share a key, as Escape and Esc do, and then the earlier
// one is the spelling that keyName writes.
struct NamedKey {
    std::string_view name;
    Key key;
};

// Letters and F-keys are spelled as on the key; the digit row by its digit.
constexpr std::array<NamedKey, 100> keyNames{{
    {"A", Key::A},           {"B", Key::B},           {"C", Key::C},
    {"D", Key::D},           {"E", Key::E},           {"F", Key::F},
    {"G", Key::G},           {"H", Key::H},           {"I", Key::I},
    {"J", Key::J},           {"K", Key::K},           {"L", Key::L},
    {"M", Key::M},           {"N", Key::N},           {"O", Key::O},
    {"P", Key::P},           {"Q", Key::Q},           {"R", Key::R},
    {"S", Key::S},           {"T", Key::T},           {"U", Key::U},
    {"V", Key::V},           {"W", Key::W},           {"X", Key::X},
    {"Y", Key::Y},           {"Z", Key::Z},           {"0", Key::Num0},
    {"1", Key::Num1},        {"2", Key::Num2},        {"3", Key::Num3},
    {"4", Key::Num4},        {"5", Key::Num5},        {"6", Key::Num6},
    {"7", Key::Num7},        {"8", Key::Num8},        {"9", Key::Num9},
    {"Escape", Key::Escape}, {"LControl", Key::LControl}, {"LShift", Key::LShift},
    {"LAlt", Key::LAlt},     {"LSystem", Key::LSystem}, {"RControl", Key::RControl},
    {"RShift", Key::RShift}, {"RAlt", Key::RAlt},     {"RSystem", Key::RSystem},
    {"Menu", Key::Menu},     {"LBracket", Key::LBracket}, {"RBracket", Key::RBracket},
    {"Semicolon", Key::Semicolon}, {"Comma", Key::Comma}, {"Period", Key::Period},
    {"Quote", Key::Quote},   {"Slash", Key::Slash},   {"Backslash", Key::Backslash},
    {"Tilde", Key::Tilde},   {"Equal", Key::Equal},   {"Hyphen", Key::Hyphen},
    {"Space", Key::Space},   {"Enter", Key::Enter},   {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},       {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown},
    {"End", Key::End},       {"Home", Key::Home},     {"Insert", Key::Insert},
    {"Delete", Key::Delete}, {"Add", Key::Add},       {"Subtract", Key::Subtract},
    {"Multiply", Key::Multiply}, {"Divide", Key::Divide}, {"Left", Key::Left},
    {"Right", Key::Right},   {"Up", Key::Up},         {"Down", Key::Down},
    {"Numpad0", Key::Numpad0}, {"Numpad1", Key::Numpad1}, {"Numpad2", Key::Numpad2},
    {"Numpad3", Key::Numpad3}, {"Numpad4", Key::Numpad4}, {"Numpad5", Key::Numpad5},
    {"Numpad6", Key::Numpad6}, {"Numpad7", Key::Numpad7}, {"Numpad8", Key::Numpad8},
    {"Numpad9", Key::Numpad9}, {"F1", Key::F1},       {"F2", Key::F2},
    {"F3", Key::F3},         {"F4", Key::F4},         {"F5", Key::F5},
    {"F6", Key::F6},         {"F7", Key::F7},         {"F8", Key::F8},
    {"F9", Key::F9},         {"F10", Key::F10},       {"F11", Key::F11},
    {"F12", Key::F12},       {"Pause", Key::Pause},   {"Esc", Key::Escape},
    {"Return", Key::Enter},
}};

std::size_t indexOf(Action action)
{
    // No range check is made here, so the value has to be one of the declared actions.
    return static_cast<std::size_t>(action);
}

} // namespace

std::string_view actionName(Action action)
{
    return actionNames[indexOf(action)];
}

std::optional<Action> actionNamed(std::string_view name)
{
    // Compared exactly, unlike key names: "jump" is found, "Jump" is not.
    for (std::size_t i = 0; i < actionNames.size(); ++i)
        if (actionNames[i] == name)
            return static_cast<Action>(i);
    return std::nullopt;
}

std::optional<sf::Keyboard::Key> keyNamed(std::string_view name)
{
    for (const NamedKey& named : keyNames)
        if (sameLetters(named.name, name))
            return named.key;
    return std::nullopt;
}

std::string_view keyName(sf::Keyboard::Key key)
{
    // The first match wins, so Key::Escape is written "Escape" and Key::Enter "Enter". The aliases
    // "Esc" and "Return" have to stay behind those entries to be accepted on reading without being
    // written.
    for (const NamedKey& named : keyNames)
        if (named.key == key)
            return named.name;
    // This word is not in the table, so keyNamed does not turn it back into a key.
    return "Unknown";
}

KeyBindings KeyBindings::defaults()
{
    KeyBindings bindings;
    bindings.of(Action::WalkLeft) = {Key::A};
    bindings.of(Action::WalkRight) = {Key::D};
    bindings.of(Action::Jump) = {Key::W};
    bindings.of(Action::Down) = {Key::S};
    bindings.of(Action::Pause) = {Key::Escape, Key::P};
    bindings.of(Action::Help) = {Key::F1};
    bindings.of(Action::Fullscreen) = {Key::F11};
    bindings.of(Action::Mute) = {Key::M};
    bindings.of(Action::Screenshot) = {Key::F12};
    bindings.of(Action::Clip) = {Key::F10};
    const std::array<Key, materialActionCount> digits{Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5,
                                                      Key::Num6, Key::Num7, Key::Num8, Key::Num9};
    // Relies on the material actions standing together in digit order. ChooseNothing has index 10,
    // so i = 0 puts Num1 at index 10 and i = 8 puts Num9 at index 18, ChooseSand.
    for (std::size_t i = 0; i < digits.size(); ++i)
        bindings.keys[indexOf(firstMaterialAction) + i] = {digits[i]};
    return bindings;
}

const std::vector<sf::Keyboard::Key>& KeyBindings::of(Action action) const
{
    return keys[indexOf(action)];
}

std::vector<sf::Keyboard::Key>& KeyBindings::of(Action action)
{
    // Gives out the stored list itself, so assigning to the result rebinds the action, as defaults
    // does.
    return keys[indexOf(action)];
}

bool KeyBindings::binds(Action action, sf::Keyboard::Key key) const
{
    // Looks at the stored list and not at the keyboard, which is the difference from held. An
    // empty list gives false.
    const auto& bound = of(action);
    return std::find(bound.begin(), bound.end(), key) != bound.end();
}

bool KeyBindings::held(Action action) const
{
    const auto& bound = of(action);
    // Asks SFML key by key and stops at the first one that is down; an action without keys is not
    // held.
    return std::any_of(bound.begin(), bound.end(), [](Key key) { return sf::Keyboard::isKeyPressed(key); });
}

std::string keyListText(const std::vector<sf::Keyboard::Key>& keys)
{
    return listText(keys, [](Key key) { return keyName(key); });
}

std::optional<std::vector<sf::Keyboard::Key>> parseKeyList(std::string_view text, std::string* unknownName)
{
    // Because keyNamed judges each name, aliases and any letter case are accepted: "esc, RETURN"
    // gives Escape and Enter, which keyListText writes back as "Escape, Enter".
    return namedList<Key>(text, [](std::string_view name) { return keyNamed(name); }, unknownName);
}
