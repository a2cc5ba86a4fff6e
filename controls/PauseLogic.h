#pragma once

#include "KeyBindings.h"
#include "PadReading.h"

#include <SFML/Window/Keyboard.hpp>

// Why the world stands still, if it does. Each reason is kept on its own, so
// that the focus coming back does not end a pause the player asked for.
struct PauseState {
    bool pausedByPlayer = false; // Esc or P
    bool helpShown = false;      // F1
    bool focusLost = false;      // the window lacks the focus, and the setting says pause

    friend bool operator==(const PauseState&, const PauseState&) = default;
};

// While any reason holds, no part of the game moves: no spawn (its clock is
// held), no world step, no player, no tools, no air drawn, no enemy.
bool worldRuns(const PauseState& state);

// What the frame shows over the dimmed world.
enum class PauseScreen { None, Paused, Help };
PauseScreen pauseScreen(const PauseState& state);

// The pause key toggles the pause; with the help shown it only closes the
// help. The help key shows or hides the help.
PauseState afterPauseKey(PauseState state);
PauseState afterHelpKey(PauseState state);

// The pad's Start does what the pause key does, Back what the help key does
// (the reading holds no press without the focus); the pad in use unplugged
// pauses the game, which goes on with the keyboard and mouse once the
// player says so.
PauseState afterPad(PauseState state, const PadReading& pad);

// Losing the focus pauses when pauseOnFocusLoss is on; getting it back goes
// on, unless the player paused or the help is open.
PauseState afterFocus(PauseState state, bool hasFocus, bool pauseOnFocusLoss);

// The commands a key press gives, from the bindings. A key bound to several
// commands gives each.
struct KeyCommands {
    bool pause = false;
    bool help = false;
    bool fullscreen = false;
    bool mute = false;
    bool screenshot = false;
    bool clip = false;
};
KeyCommands commandsOf(sf::Keyboard::Key pressed, const KeyBindings& keys);

// A world taken up from the save offers a new one on the pause screen: the
// new-world key asks, pressed again it gives the world up; any other key
// takes the question back.
enum class NewWorldOffer { None, Offered, Asked, Confirmed };
NewWorldOffer afterKeyWhilePaused(NewWorldOffer offer, bool newWorldKey);
// The key that asks for a new world, when no command of the settings has it.
inline constexpr sf::Keyboard::Key newWorldKey = sf::Keyboard::N;

// Seconds the "F1: help" hint shows on a first start.
inline constexpr float helpHintSeconds = 10.0f;
