// Writes the game's sounds as 16-bit mono WAV files under Sounds/: every one
// synthesised here from tones and filtered noise, none recorded. Loops are
// made seamless by fading their own continuation into their start.
//
// Usage: make_sounds [output-directory]   (default: current directory)
// The noise comes from fixed seeds, so the files come out the same each time.

#include "AssetToolMain.h"

#include <SFML/Audio/OutputSoundFile.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr unsigned sampleRate = 22050;
constexpr double pi = std::numbers::pi;
constexpr double loopFade = 0.08; // seconds of a loop's continuation faded into its start

using Samples = std::vector<double>;

std::size_t samplesIn(double seconds) { return static_cast<std::size_t>(seconds * sampleRate); }
double timeOf(std::size_t i) { return static_cast<double>(i) / sampleRate; }

// Uniform noise in [-1, 1] from a fixed seed.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : rng(seed) {}
    double operator()() { return spread(rng); }
    double uniform(double low, double high) { return low + (high - low) * (spread(rng) + 1.0) / 2.0; }

private:
    std::mt19937 rng;
    std::uniform_real_distribution<double> spread{-1.0, 1.0};
};

// One-pole low-pass: follows its input with the given corner frequency.
class LowPass {
public:
    explicit LowPass(double corner) : share(1.0 - std::exp(-2.0 * pi * corner / sampleRate)) {}
    double operator()(double x) { return state += share * (x - state); }

private:
    double share;
    double state = 0.0;
};

class HighPass {
public:
    explicit HighPass(double corner) : low(corner) {}
    double operator()(double x) { return x - low(x); }

private:
    LowPass low;
};

// A short event added into a sound at a time: a click, a pop, a bubble.
void addAt(Samples& sound, double start, double length, const std::function<double(double)>& shape)
{
    const std::size_t first = samplesIn(start);
    for (std::size_t i = 0; i < samplesIn(length) && first + i < sound.size(); ++i)
        sound[first + i] += shape(timeOf(i));
}

// Renders seconds + loopFade of a sound and folds the tail over the head, so
// that the last sample runs on into the first.
Samples seamless(double seconds, const std::function<double(double)>& at)
{
    Samples rendered(samplesIn(seconds + loopFade));
    for (std::size_t i = 0; i < rendered.size(); ++i)
        rendered[i] = at(timeOf(i));
    return rendered;
}

Samples foldLoop(Samples rendered, double seconds)
{
    const std::size_t length = samplesIn(seconds);
    const std::size_t fade = rendered.size() - length;
    for (std::size_t i = 0; i < fade; ++i) {
        const double in = static_cast<double>(i) / static_cast<double>(fade);
        rendered[i] = rendered[i] * in + rendered[length + i] * (1.0 - in);
    }
    rendered.resize(length);
    return rendered;
}

// Soft edges for a one-shot, so that it neither clicks in nor out.
Samples withEdges(Samples sound, double attack, double release)
{
    const std::size_t in = samplesIn(attack);
    const std::size_t out = samplesIn(release);
    for (std::size_t i = 0; i < in && i < sound.size(); ++i)
        sound[i] *= static_cast<double>(i) / static_cast<double>(in);
    for (std::size_t i = 0; i < out && i < sound.size(); ++i)
        sound[sound.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
    return sound;
}

Samples scaledToPeak(Samples sound, double peak)
{
    double loudest = 0.0;
    for (double s : sound)
        loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0.0)
        for (double& s : sound)
            s *= peak / loudest;
    return sound;
}

// ----------------------------------------------------------------- loops ---

// The beam: a low electric buzz with a bright shimmer over it.
Samples beam()
{
    Noise noise(11);
    HighPass crackle(3000.0);
    auto at = [&](double t) {
        double buzz = 0.0;
        for (int k = 1; k <= 8; ++k)
            buzz += std::sin(2.0 * pi * 90.0 * k * t) / k;
        const double shimmer = std::sin(2.0 * pi * 1320.0 * t) * (0.6 + 0.4 * std::sin(2.0 * pi * 12.0 * t));
        return 0.5 * buzz + 0.25 * shimmer + 0.15 * crackle(noise());
    };
    return scaledToPeak(foldLoop(seamless(1.0, at), 1.0), 0.7);
}

// Bubbles: short chirps rising in pitch, at random times over the whole sound.
struct Bubbles {
    std::uint32_t seed;
    int count;
    double within;              // seconds of the sound they fall in
    double lowPitch, highPitch; // Hz at the start of a chirp
    double length;              // seconds of each chirp
    double loudness;
    double rise;                // how fast the pitch climbs
    double fade;                // seconds for a chirp to fall to 1/e
};

void addBubbles(Samples& sound, const Bubbles& bubbles)
{
    Noise when(bubbles.seed);
    for (int bubble = 0; bubble < bubbles.count; ++bubble) {
        const double pitch = when.uniform(bubbles.lowPitch, bubbles.highPitch);
        addAt(sound, when.uniform(0.0, bubbles.within), bubbles.length, [&bubbles, pitch](double t) {
            return bubbles.loudness * std::sin(2.0 * pi * pitch * (1.0 + bubbles.rise * t) * t) *
                   std::exp(-t / bubbles.fade);
        });
    }
}

// Liquid leaving the nozzle: a hiss with small bubbles in it.
Samples sprayLiquid()
{
    Noise noise(21);
    HighPass high(1500.0);
    LowPass low(6000.0);
    Samples sound = seamless(1.0, [&](double) { return 0.5 * low(high(noise())); });
    addBubbles(sound, {.seed = 22, .count = 16, .within = 1.0, .lowPitch = 400.0, .highPitch = 900.0, .length = 0.04,
                       .loudness = 0.3, .rise = 4.0, .fade = 0.012});
    return scaledToPeak(foldLoop(sound, 1.0), 0.6);
}

// Grains leaving the nozzle: a dense dry rattle over a low rumble.
Samples spraySolid()
{
    Noise noise(31);
    LowPass rumble(180.0);
    Samples sound = seamless(1.0, [&](double) { return 0.6 * rumble(noise()); });
    Noise grains(32);
    for (int grain = 0; grain < 130; ++grain) {
        const double strength = grains.uniform(0.2, 1.0);
        LowPass dull(grains.uniform(1200.0, 2600.0));
        Noise grit(static_cast<std::uint32_t>(100 + grain));
        addAt(sound, grains.uniform(0.0, 1.0), 0.02,
              [&, strength](double t) { return strength * dull(grit()) * std::exp(-t / 0.004); });
    }
    return scaledToPeak(foldLoop(sound, 1.0), 0.6);
}

// Fire: a low roar that wavers, and pops and snaps at random.
Samples fire()
{
    Noise noise(41);
    LowPass roar(300.0);
    Samples sound = seamless(2.0, [&](double t) {
        return 1.6 * roar(noise()) * (0.7 + 0.3 * std::sin(2.0 * pi * 1.5 * t) * std::sin(2.0 * pi * 0.5 * t));
    });
    Noise pops(42);
    for (int pop = 0; pop < 55; ++pop) {
        const double size = std::pow(pops.uniform(0.0, 1.0), 3.0); // mostly small, now and then a snap
        const double length = 0.002 + 0.008 * size;
        HighPass bright(800.0);
        Noise grit(static_cast<std::uint32_t>(200 + pop));
        addAt(sound, pops.uniform(0.0, 2.0), length * 4.0, [&, size, length](double t) {
            return (0.15 + 0.6 * size) * bright(grit()) * std::exp(-t / length);
        });
    }
    return scaledToPeak(foldLoop(sound, 2.0), 0.7);
}

// Liquid on the move: a soft rush with a slow swell and a few bubbles.
Samples flow()
{
    Noise noise(51);
    LowPass soft(800.0);
    LowPass softer(500.0);
    Samples sound = seamless(2.0, [&](double t) {
        return 0.8 * softer(soft(noise())) * (0.75 + 0.25 * std::sin(2.0 * pi * 0.5 * t));
    });
    addBubbles(sound, {.seed = 52, .count = 14, .within = 2.0, .lowPitch = 300.0, .highPitch = 700.0, .length = 0.06,
                       .loudness = 0.12, .rise = 6.0, .fade = 0.02});
    return scaledToPeak(foldLoop(sound, 2.0), 0.6);
}

// A drill: a motor's whine with the judder of its teeth biting, and grit.
Samples drill()
{
    Noise noise(61);
    LowPass grind(3000.0);
    auto at = [&](double t) {
        const double wobble = 1.0 + 0.01 * std::sin(2.0 * pi * 6.0 * t);
        const double phase = 2.0 * pi * 440.0 * t * wobble;
        const double whine = std::sin(phase) + 0.5 * std::sin(2.0 * phase) + 0.25 * std::sin(3.0 * phase);
        const double teeth = 0.65 + 0.35 * std::sin(2.0 * pi * 30.0 * t);
        return teeth * (0.55 * whine + 0.45 * grind(noise()));
    };
    return scaledToPeak(foldLoop(seamless(1.0, at), 1.0), 0.7);
}

// ------------------------------------------------------------- one-shots ---

// An enemy bursting: a falling thump, a rush of noise closing down, a crackle.
Samples burst()
{
    Noise noise(71);
    Samples sound(samplesIn(0.9));
    double phase = 0.0;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const double t = timeOf(i);
        const double pitch = 35.0 + 75.0 * std::exp(-t / 0.12);
        phase += 2.0 * pi * pitch / sampleRate;
        sound[i] = std::sin(phase) * std::exp(-t / 0.25);
    }
    // Noise through a low-pass whose corner falls from 4000 to 300 Hz.
    Noise grit(72);
    double closing = 0.0;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const double t = timeOf(i);
        const double corner = 300.0 + 3700.0 * std::exp(-t / 0.1);
        closing += (1.0 - std::exp(-2.0 * pi * corner / sampleRate)) * (grit() - closing);
        sound[i] += 0.8 * closing * std::exp(-t / 0.15);
    }
    Noise pops(73);
    for (int pop = 0; pop < 25; ++pop) {
        const double strength = pops.uniform(0.05, 0.3);
        addAt(sound, pops.uniform(0.05, 0.8), 0.01,
              [&, strength](double t) { return strength * noise() * std::exp(-t / 0.002); });
    }
    return scaledToPeak(withEdges(sound, 0.002, 0.1), 0.9);
}

// The player hit: a short, falling, rough tone.
Samples hurt()
{
    Samples sound(samplesIn(0.25));
    double phase = 0.0;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const double t = timeOf(i);
        phase += 2.0 * pi * (140.0 + 80.0 * std::exp(-t / 0.06)) / sampleRate;
        const double rough = std::tanh(3.0 * std::sin(phase)); // squared-off: a buzz
        sound[i] = rough * std::exp(-t / 0.08);
    }
    return scaledToPeak(withEdges(sound, 0.003, 0.03), 0.8);
}

// Air running low: two short falling beeps.
Samples airWarning()
{
    Samples sound(samplesIn(0.42));
    auto beep = [](double pitch) {
        return [pitch](double t) {
            const double tone = std::sin(2.0 * pi * pitch * t) + 0.2 * std::sin(2.0 * pi * 3.0 * pitch * t);
            const double edges = std::min({1.0, t / 0.005, (0.14 - t) / 0.01});
            return tone * std::max(0.0, edges);
        };
    };
    addAt(sound, 0.0, 0.14, beep(988.0));
    addAt(sound, 0.22, 0.14, beep(784.0));
    return scaledToPeak(sound, 0.6);
}

// ----------------------------------------------------------------- files ---

void save(const Samples& sound, const std::filesystem::path& file)
{
    std::vector<std::int16_t> pcm(sound.size());
    std::transform(sound.begin(), sound.end(), pcm.begin(), [](double s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
    });
    std::filesystem::create_directories(file.parent_path());
    sf::OutputSoundFile out;
    if (!out.openFromFile(file.string(), sampleRate, 1))
        throw std::runtime_error("could not write " + file.string());
    out.write(pcm.data(), pcm.size());
}

void writeAll(const std::filesystem::path& root)
{
    const std::filesystem::path sounds = root / "Sounds";
    save(beam(), sounds / "beam.wav");
    save(sprayLiquid(), sounds / "spray-liquid.wav");
    save(spraySolid(), sounds / "spray-solid.wav");
    save(fire(), sounds / "fire.wav");
    save(flow(), sounds / "flow.wav");
    save(drill(), sounds / "drill.wav");
    save(burst(), sounds / "burst.wav");
    save(hurt(), sounds / "hurt.wav");
    save(airWarning(), sounds / "air-warning.wav");
}

} // namespace

int main(int argc, char* argv[]) { return runAssetTool("make_sounds", argc, argv, writeAll); }
