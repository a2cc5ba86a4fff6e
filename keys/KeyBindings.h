#pragma once

#include <SFML/Window/Keyboard.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a key can do. The material keys follow the order of the digit keys
// that choose them by default (1 nothing, 2 dirt, ... 9 sand).
enum class Action {
    WalkLeft,
    WalkRight,
    Jump,
    Down,
    Pause,
    Help,
    Fullscreen,
    Mute,
    Screenshot,
    Clip,
    ChooseNothing,
    ChooseDirt,
    ChooseWater,
    ChooseAcid,
    ChooseOil,
    ChooseFire,
    ChoosePlant,
    ChooseStone,
    ChooseSand,
};
inline constexpr std::size_t actionCount = 19;
inline constexpr std::size_t materialActionCount = 9;
inline constexpr Action firstMaterialAction = Action::ChooseNothing;

// The name of an action in the settings file, after "key_": "walk_left".
std::string_view actionName(Action action);
std::optional<Action> actionNamed(std::string_view name);

// Key names as the settings file spells them ("A", "Left", "Escape", "F1",
// "1", "Numpad1"); matched without regard to letter case.
std::optional<sf::Keyboard::Key> keyNamed(std::string_view name);
std::string_view keyName(sf::Keyboard::Key key);

// The keys of every action; an action may have several, any of them works.
struct KeyBindings {
    std::array<std::vector<sf::Keyboard::Key>, actionCount> keys;

    // A/D walk, W jumps, S sinks, Esc or P pauses, F1 help, F11 full
    // screen, M mute, F12 a screenshot, F10 a clip of the last seconds, 1 to
    // 9 choose the material.
    static KeyBindings defaults();

    const std::vector<sf::Keyboard::Key>& of(Action action) const;
    std::vector<sf::Keyboard::Key>& of(Action action);
    bool binds(Action action, sf::Keyboard::Key key) const;
    // Whether any key of the action is held now (the whole desktop's keyboard).
    bool held(Action action) const;

    friend bool operator==(const KeyBindings&, const KeyBindings&) = default;
};

// "Escape, P": the names of the keys, comma-separated.
std::string keyListText(const std::vector<sf::Keyboard::Key>& keys);
// The keys of "Escape, P"; nothing when a name is unknown or the list empty.
// unknownName receives the first name not understood.
std::optional<std::vector<sf::Keyboard::Key>> parseKeyList(std::string_view text, std::string* unknownName = nullptr);
