#pragma once

#include "PassControls.h"
#include "PauseLogic.h"
#include "Settings.h"
#include "WindowSize.h"

#include <SFML/System/Clock.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Game;
class GameCapture;

// Problems with the settings file show in the game's top margin this long,
// the first two of them and how many more.
inline constexpr std::chrono::seconds settingsNoticeTime{10};
inline constexpr std::size_t settingsNoticeProblems = 2;

class PausableClock;
class Renderer;
struct Overlay;

// The player's commands around the game itself: pause, help, full screen,
// mute, and the settings kept between runs. Made by the entry point after
// the Game, which it fits out with the player's keys, window and sound; a
// Game without one plays exactly as it always has.
class PlayControls final : public PassControls {
public:
    // The window asked for on starting the game (the command line): for this
    // run it goes before the settings.
    struct StartWindow {
        bool fullscreen = false;
        std::optional<WindowSize> size;
    };

    // The sound starts off when the settings say so or the Game was told to
    // start muted.
    PlayControls(Game& game, SettingsFile settingsFile, const StartWindow& asked);
    PlayControls(Game& game, SettingsFile settingsFile);
    // Keeps a window size the player chose by resizing.
    ~PlayControls();
    PlayControls(const PlayControls&) = delete;
    PlayControls& operator=(const PlayControls&) = delete;

    // Once a pass, before anything moves: acts on the keys pressed since the
    // last pass and on the focus, holds or resumes the spawn clock, and says
    // whether the world runs in this pass.
    bool update(Renderer& renderer, PausableClock& spawnClock) override;

    const PauseState& pauseState() const { return pause; }

    // The run goes on with the world kept from the last run, depthFeet
    // deep: it starts paused, the pause screen says so, and the new-world
    // key, pressed twice there, gives the world up and ends the run for a
    // new one (newWorldAsked).
    void offerNewWorld(std::uint64_t depthFeet);
    bool newWorldAsked() const { return offer == NewWorldOffer::Confirmed; }
    // A new world took the old one's place: it runs at once, and offers none.
    void worldRenewed();
    // The screenshot and clip keys save through `capture` (none: they do
    // nothing); it is told every pass whether the world runs.
    void takePicturesWith(GameCapture* capture) { pictures = capture; }

private:
    void toggleFullscreen(Renderer& renderer);
    void toggleMute();
    void save();
    // Shows problems with the settings file in the game for a few seconds.
    void notify(const std::vector<std::string>& problems);
    void showOverlay(Renderer& renderer) const;
    void writeOverlayTexts(Overlay& overlay) const;

    Game& game;
    GameCapture* pictures = nullptr;
    SettingsFile file;
    Settings settings; // as they are now, changes of this run included
    PauseState pause;
    NewWorldOffer offer = NewWorldOffer::None;
    std::string continuedText; // "This world was continued at N ft."
    bool mute = false; // as the player last chose it
    bool firstStart = false;
    bool padShown = false; // the help and the pause show the pad's controls
    sf::Clock sinceStart;
    WindowSize windowAtStart;
    WindowSize lastWindowedSize; // as the player last had it, not in full screen
};

// The help page's lines for the controls: the keys, and what they do.
std::vector<std::pair<std::string, std::string>> controlLines(const KeyBindings& keys);
// The same with a pad in use: its controls, and the keys the pad has none for.
std::vector<std::pair<std::string, std::string>> padControlLines(const PadBindings& pad, const KeyBindings& keys);
// "Esc or P: go on    F1: help    close the window: quit"
std::string pausedKeysLine(const KeyBindings& keys);
// "Esc or P or Start: go on    F1 or Back: help    close the window: quit"
std::string pausedKeysLine(const KeyBindings& keys, const PadBindings& pad);
