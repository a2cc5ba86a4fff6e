#pragma once

#include "InputState.h"
#include "NearbyCells.h"
#include "SoundScene.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class Game;
class SoundBank;

// The game's ear: it looks at the game before and after each pass, tells
// from the difference what happened (an enemy burst, the player hurt, air
// running low), chooses the sounds from that (chooseSounds) and has the
// sound bank play them. It changes nothing in the game.
class GameSound {
public:
    static constexpr float defaultMasterVolume = 80.0f; // of 100

    struct Settings {
        bool muted = false; // --mute
        float masterVolume = defaultMasterVolume;
    };

    // Asks for the audio device; without one, says once on stderr why the
    // sound is off, and stays silent from then on.
    explicit GameSound(const Settings& settings);
    ~GameSound();
    GameSound(const GameSound&) = delete;
    GameSound& operator=(const GameSound&) = delete;

    // Around Game::runPass: what the pass starts from, then what it did.
    void beforePass(const Game& game);
    void afterPass(const Game& game, const InputState& input);

    bool on() const { return bank != nullptr; }
    // Bytes of samples the sounds hold (the audio library keeps a copy too).
    std::size_t sampleBytes() const;
    bool muted() const { return mutedNow; }
    void setMuted(bool muted);
    // Stops every sound now, as when the game stops passing (a pause).
    void silence();

    // The scene a pass sounds like, from the game after it and what it
    // started from (each call samples the cells about the player once).
    struct Start {
        std::array<bool, SoundScene::enemySlots> enemyAlive{};
        std::int32_t health = 0;
        std::int32_t air = 0;
    };
    static Start startOf(const Game& game);
    SoundScene sceneOf(const Game& game, const InputState& input, const Start& start);

private:
    std::unique_ptr<SoundBank> bank; // null: sound is off
    NearbyCells nearby;
    Start start;
    bool mutedNow = false;
};
