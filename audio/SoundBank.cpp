#include "SoundBank.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr SoundBank::Clip loopClips[loopCount] = {SoundBank::Beam, SoundBank::SprayLiquid, SoundBank::SpraySolid,
                                                   SoundBank::Fire, SoundBank::Flow};

// Changes smaller than this are not worth a call into the library.
constexpr float volumeStep = 0.5f;
constexpr float panStep = 0.02f;

// Each drill a little apart in pitch and phase, so that several sound as
// several machines rather than one louder one.
float drillPitch(std::size_t slot) { return 0.9f + 0.025f * static_cast<float>(slot); }
float drillOffset(std::size_t slot) { return 0.083f * static_cast<float>(slot); }

// The sounds are mono and set beside the listener on a circle of radius 1,
// at the angle their pan names; the library's own fading with distance is
// off, since the plan's volume carries the distance already.
void place(sf::Sound& sound, float pan)
{
    sound.setPosition(pan, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - pan * pan)));
}

void prepare(sf::Sound& sound, const sf::SoundBuffer& buffer, bool looping)
{
    sound.setBuffer(buffer);
    sound.setRelativeToListener(true);
    sound.setAttenuation(0.0f);
    sound.setLoop(looping);
    place(sound, 0.0f);
}

} // namespace

const char* SoundBank::fileOf(Clip clip)
{
    static constexpr const char* files[ClipCount] = {
        "Sounds/beam.wav", "Sounds/spray-liquid.wav", "Sounds/spray-solid.wav", "Sounds/fire.wav", "Sounds/flow.wav",
        "Sounds/drill.wav", "Sounds/burst.wav", "Sounds/hurt.wav", "Sounds/air-warning.wav",
    };
    return files[clip];
}

SoundBank::SoundBank()
{
    for (std::size_t which = 0; which < loopCount; ++which)
        prepare(loops[which].sound, buffers[loopClips[which]], true);
    for (Looping& drill : drills)
        prepare(drill.sound, buffers[Drill], true);
    for (sf::Sound& burst : bursts)
        prepare(burst, buffers[Burst], false);
    prepare(hurt, buffers[Hurt], false);
    prepare(airWarning, buffers[AirWarning], false);
}

bool SoundBank::load(Clip clip, const std::string& fileContents)
{
    loaded[clip] = !fileContents.empty() && buffers[clip].loadFromMemory(fileContents.data(), fileContents.size());
    return loaded[clip];
}

std::size_t SoundBank::sampleBytes() const
{
    std::size_t bytes = 0;
    for (const sf::SoundBuffer& buffer : buffers)
        bytes += static_cast<std::size_t>(buffer.getSampleCount()) * sizeof(sf::Int16);
    return bytes;
}

void SoundBank::play(const SoundPlan& plan)
{
    for (std::size_t which = 0; which < loopCount; ++which)
        if (loaded[loopClips[which]])
            keepLooping(loops[which], plan.loops[which], 1.0f, 0.0f);
    if (loaded[Drill])
        for (std::size_t slot = 0; slot < drills.size(); ++slot)
            keepLooping(drills[slot], plan.drills[slot], drillPitch(slot), drillOffset(slot));
    if (loaded[Burst])
        for (const Voice& burst : plan.bursts)
            if (burst.audible())
                startOnce(freeBurstVoice(), burst);
    // A hurt that goes on is heard again once the last cry has ended, not
    // restarted every pass.
    if (loaded[Hurt] && plan.hurt.audible() && hurt.getStatus() != sf::Sound::Playing)
        startOnce(hurt, plan.hurt);
    if (loaded[AirWarning] && plan.airWarning.audible())
        startOnce(airWarning, plan.airWarning);
}

void SoundBank::keepLooping(Looping& loop, const Voice& voice, float pitch, float offsetSeconds)
{
    if (!voice.audible()) {
        if (loop.playing)
            loop.sound.stop();
        loop.playing = false;
        loop.volume = 0.0f;
        return;
    }
    if (std::fabs(voice.volume - loop.volume) >= volumeStep) {
        loop.sound.setVolume(voice.volume);
        loop.volume = voice.volume;
    }
    if (std::fabs(voice.pan - loop.pan) >= panStep) {
        place(loop.sound, voice.pan);
        loop.pan = voice.pan;
    }
    if (!loop.playing) {
        loop.sound.setPitch(pitch);
        loop.sound.play();
        if (offsetSeconds > 0.0f)
            loop.sound.setPlayingOffset(sf::seconds(offsetSeconds));
        loop.playing = true;
    }
}

void SoundBank::startOnce(sf::Sound& sound, const Voice& voice)
{
    sound.setVolume(voice.volume);
    place(sound, voice.pan);
    sound.play();
}

// A voice that has finished, or else the one started longest ago.
sf::Sound& SoundBank::freeBurstVoice()
{
    for (sf::Sound& burst : bursts)
        if (burst.getStatus() != sf::Sound::Playing)
            return burst;
    sf::Sound& oldest = bursts[nextBurst];
    nextBurst = (nextBurst + 1) % bursts.size();
    return oldest;
}

void SoundBank::silence()
{
    for (Looping& loop : loops)
        keepLooping(loop, Voice{}, 1.0f, 0.0f);
    for (Looping& drill : drills)
        keepLooping(drill, Voice{}, 1.0f, 0.0f);
    for (sf::Sound& burst : bursts)
        burst.stop();
    hurt.stop();
    airWarning.stop();
}
