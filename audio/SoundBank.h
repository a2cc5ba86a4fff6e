#pragma once

#include "SoundPlan.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <array>
#include <cstddef>
#include <string>

// The game's sounds on the audio device: every buffer filled once at
// start-up, every voice made then too, and each pass's plan applied to them
// without making anything new. Loops are started, moved and stopped as the plan
// says; one-shots are started when it asks.
//
// Build one only when the device is known to work (see soundOffReason): each
// buffer and voice opens the audio library's device.
class SoundBank {
public:
    enum Clip : std::size_t { Beam, SprayLiquid, SpraySolid, Fire, Flow, Drill, Burst, Hurt, AirWarning, ClipCount };

    // The file of each clip under the Sounds/ folder.
    static const char* fileOf(Clip clip);

    // Every voice made; every clip silent until it is loaded.
    SoundBank();
    // Gives a clip its samples from the whole contents of its file; false
    // (and the clip stays silent) when they are no sound the library reads.
    bool load(Clip clip, const std::string& fileContents);
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    void play(const SoundPlan& plan);
    // Stops everything at once (muting).
    void silence();

    // Memory the samples take, in bytes (the library keeps a copy of its own).
    std::size_t sampleBytes() const;

private:
    static constexpr std::size_t burstVoices = 4;

    struct Looping {
        sf::Sound sound;
        float volume = 0.0f; // as last set; 0 when stopped
        float pan = 0.0f;
        bool playing = false;
    };

    void keepLooping(Looping& loop, const Voice& voice, float pitch, float offsetSeconds);
    void startOnce(sf::Sound& sound, const Voice& voice);
    sf::Sound& freeBurstVoice();

    std::array<sf::SoundBuffer, ClipCount> buffers;
    std::array<bool, ClipCount> loaded{};
    std::array<Looping, loopCount> loops;
    std::array<Looping, SoundScene::enemySlots> drills;
    std::array<sf::Sound, burstVoices> bursts;
    std::size_t nextBurst = 0;
    sf::Sound hurt;
    sf::Sound airWarning;
};
