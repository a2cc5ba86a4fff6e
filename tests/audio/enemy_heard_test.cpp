// How a drill enemy is heard, through the real mixer: the game is built in a
// window under a virtual X server, its sound mixed by OpenAL Soft into a WAV
// file instead of a speaker, and one enemy held still at a few places about
// the player while the game runs. The file is then read back channel by
// channel. Run from the staged asset folder.

#include "Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t frameBytes = 4; // stereo, 16 bits
constexpr double settleSeconds = 0.25;  // the mixer runs a little behind the file's end

struct Loudness {
    double left = 0.0;
    double right = 0.0;
};

// A stretch of the recording, in bytes of the file as it grew.
struct Stretch {
    std::uintmax_t from = 0;
    std::uintmax_t to = 0;
};

fs::path recordingPath() { return fs::temp_directory_path() / ("cinderwell-enemy-heard-" + std::to_string(getpid()) + ".wav"); }

// OpenAL Soft reads its configuration when it first opens a device.
void mixIntoFile(const fs::path& recording)
{
    const fs::path conf = recording.string() + ".conf";
    std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
                        << "[wave]\nfile = " << recording.string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    unsetenv("ALSOFT_DRIVERS");
}

std::vector<char> bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Root mean square of each channel over the stretch, less its settling time.
Loudness loudnessOf(const std::vector<char>& wav, Stretch stretch)
{
    const std::string_view whole(wav.data(), wav.size());
    const std::size_t data = whole.find("data") + 8;
    const std::size_t settle = static_cast<std::size_t>(settleSeconds * 44100) * frameBytes;
    std::size_t first = std::max<std::size_t>(stretch.from + settle, data);
    first -= (first - data) % frameBytes;
    const std::size_t end = std::min<std::size_t>(stretch.to, wav.size());
    double left = 0.0, right = 0.0;
    std::size_t frames = 0;
    for (std::size_t at = first; at + frameBytes <= end; at += frameBytes, ++frames) {
        std::int16_t l = 0, r = 0;
        std::memcpy(&l, &wav[at], 2);
        std::memcpy(&r, &wav[at + 2], 2);
        left += double(l) * l;
        right += double(r) * r;
    }
    if (frames == 0)
        return {};
    return {std::sqrt(left / double(frames)) / 32768.0, std::sqrt(right / double(frames)) / 32768.0};
}

// The game run at its own pace for a while, the recording marked around it.
Stretch play(Game& game, const fs::path& recording, double seconds)
{
    Stretch stretch;
    stretch.from = fs::exists(recording) ? fs::file_size(recording) : 0;
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
        game.runPass(InputState{});
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    stretch.to = fs::file_size(recording);
    return stretch;
}

// One enemy that stays where it is put (speed 0) and cannot be worn down,
// its centre dx cells right of the player's centre, level with it.
void holdEnemy(Game& game, std::int32_t dx)
{
    const std::int32_t x = game.player->x + Player::halfWidth + dx - DrillEnemy::halfSize;
    const std::int32_t y = game.player->y + Player::halfHeight - DrillEnemy::halfSize;
    game.enemies[0] = DrillEnemy(x, y, 0.0f, 0.0f, 0.0f, std::numeric_limits<std::int32_t>::max() / 2, false);
}

TEST(EnemyHeard, OnItsOwnSideAndLouderAsItComesCloser)
{
    const fs::path recording = recordingPath();
    mixIntoFile(recording);
    Stretch quiet, farLeft, nearLeft, nearRight;
    {
        Game game(800, 600, "Cinderwell", 500, 500, 1, 2);
        game.beginRun();
        game.spawnInterval = std::numeric_limits<std::int32_t>::max(); // no other enemy comes
        game.sound = std::make_unique<GameSound>(GameSound::Settings{});
        ASSERT_TRUE(game.sound->on()) << "the wave output did not open";
        play(game, recording, 1.5); // the player lands on the ground
        quiet = play(game, recording, 0.8);
        holdEnemy(game, -240);
        farLeft = play(game, recording, 0.8);
        holdEnemy(game, -60);
        nearLeft = play(game, recording, 0.8);
        holdEnemy(game, 60);
        nearRight = play(game, recording, 0.8);
    } // the output closes with the game's sound, which completes the file
    const std::vector<char> wav = bytesOf(recording);
    fs::remove(recording);
    fs::remove(recording.string() + ".conf");

    const Loudness none = loudnessOf(wav, quiet);
    const Loudness far = loudnessOf(wav, farLeft);
    const Loudness nearL = loudnessOf(wav, nearLeft);
    const Loudness nearR = loudnessOf(wav, nearRight);
    std::printf("RMS left/right: no enemy %.4f/%.4f, 240 left %.4f/%.4f, 60 left %.4f/%.4f, 60 right %.4f/%.4f\n",
                none.left, none.right, far.left, far.right, nearL.left, nearL.right, nearR.left, nearR.right);
    EXPECT_LT(std::max(none.left, none.right), 0.001) << "no enemy, nothing heard";
    EXPECT_GT(far.left, 0.005) << "an enemy 240 cells away is heard";
    EXPECT_GT(far.left, 2.0 * far.right) << "an enemy to the left is heard on the left";
    EXPECT_GT(nearL.left, 2.0 * nearL.right);
    EXPECT_GT(nearL.left, 1.5 * far.left) << "a closer enemy is louder";
    EXPECT_GT(nearR.right, 2.0 * nearR.left) << "an enemy to the right is heard on the right";
}

} // namespace
