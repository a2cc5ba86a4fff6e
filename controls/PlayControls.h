#pragma once

#include "CommandLine.h"
#include "PauseLogic.h"
#include "Settings.h"

#include <SFML/System/Clock.hpp>

#include <string>
#include <utility>
#include <vector>

class Game;
class PausableClock;
class Renderer;
struct Overlay;

// The player's commands around the game itself: pause, help, full screen,
// mute, and the settings kept between runs. Made by the entry point after
// the Game, which it fits out with the player's keys and window; a Game
// without one plays exactly as it always has.
class PlayControls {
public:
    PlayControls(Game& game, SettingsFile settingsFile, const CommandLineOptions& options);
    // Keeps a window size the player chose by resizing.
    ~PlayControls();
    PlayControls(const PlayControls&) = delete;
    PlayControls& operator=(const PlayControls&) = delete;

    // Once a pass, before anything moves: acts on the keys pressed since the
    // last pass and on the focus, holds or resumes the spawn clock, and says
    // whether the world runs in this pass.
    bool update(Renderer& renderer, PausableClock& spawnClock);

    const PauseState& pauseState() const { return pause; }

private:
    void toggleFullscreen(Renderer& renderer);
    void toggleMute();
    void save();
    void showOverlay(Renderer& renderer) const;
    void writeOverlayTexts(Overlay& overlay) const;

    Game& game;
    SettingsFile file;
    Settings settings; // as they are now, changes of this run included
    PauseState pause;
    bool mute = false; // as the player last chose it
    bool firstStart = false;
    sf::Clock sinceStart;
    WindowSize windowAtStart;
    WindowSize lastWindowedSize; // as the player last had it, not in full screen
};

// The help page's lines for the controls: the keys, and what they do.
std::vector<std::pair<std::string, std::string>> controlLines(const KeyBindings& keys);
// "Esc or P: go on    F1: help    close the window: quit"
std::string pausedKeysLine(const KeyBindings& keys);
