// Whole runs without a window: a scripted play recorded, then replayed with
// any number of workers, and a change made on purpose caught.
#include "Game.h"
#include "Recording.h"
#include "RecordingWriter.h"
#include "Replay.h"
#include "SaveFormat.h"
#include "StateChecksum.h"
#include "WorldKeeper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

// The version the recordings here are made and read by, as the entry point
// hands the game its own.
constexpr const char* version = "0.0.0-replay-test";
constexpr std::int32_t worldSize = 200;
constexpr std::int32_t playLength = 700;

std::unique_ptr<Game> headlessGame(std::uint32_t seed, std::int32_t workers = 2)
{
    return std::make_unique<Game>(800, 600, "Cinderwell", worldSize, worldSize, 1, workers, seed,
                                  Game::Display::None);
}

// The world area starts at (300, 50) for a 200-cell world; the player
// starts at its column 100, so its body centre is near (408, 84) on screen
// once it has landed.
PassRecord scriptedPass(std::int32_t i)
{
    PassRecord pass;
    InputState& input = pass.input;
    input.mouseX = 408 + (i % 120) - 60;
    input.mouseY = 200;
    if (i < 100) {
        input.dHeld = i >= 40; // land, then walk right
    } else if (i < 250) {
        input.leftButtonHeld = true; // dig down and around
        input.mouseY = 150 + i % 100;
    } else if (i < 330) {
        input.digitHeld[4] = i < 255; // oil
        input.rightButtonHeld = true;
    } else if (i < 450) {
        input.aHeld = true;
        input.wHeld = i % 30 == 0;
    } else {
        input.leftButtonHeld = i % 50 < 40;
        input.mouseX = 350;
        input.mouseY = 120;
    }
    // Enemies come in early, so that they meet the player and the beam.
    pass.spawnDue = i == 5 || i == 200 || i == 420;
    return pass;
}

std::filesystem::path temporaryFile(const std::string& name)
{
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".cwrec");
}

// Plays the script on a headless game with the given recorder file.
std::uint64_t recordScriptedPlay(const std::filesystem::path& path, std::uint32_t seed, std::int32_t passes,
                                 bool finish = true)
{
    const auto game = headlessGame(seed);
    game->recorder = std::make_unique<RecordingWriter>(game->recordingHeader(version));
    EXPECT_TRUE(game->recorder->addFile(path));
    game->beginRun();
    for (std::int32_t i = 0; i < passes; ++i)
        game->playAndRecord(scriptedPass(i));
    if (finish)
        game->finishRecording();
    return game->checksum();
}

Recording load(const std::filesystem::path& path)
{
    auto loaded = loadRecording(path, version);
    if (auto* problem = std::get_if<RecordingProblem>(&loaded))
        ADD_FAILURE() << problem->message;
    return std::get<Recording>(std::move(loaded));
}

class RecordedPlay : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        path = temporaryFile("scripted-play");
        // A seed whose first enemy is still about when the second comes in.
        finalChecksum = recordScriptedPlay(path, 71u, playLength);
    }
    static void TearDownTestSuite() { std::filesystem::remove(path); }

    static inline std::filesystem::path path;
    static inline std::uint64_t finalChecksum = 0;
};

} // namespace

TEST_F(RecordedPlay, ReplaysWithAnyNumberOfWorkersWithEveryChecksumMatching)
{
    const Recording recording = load(path);
    ASSERT_EQ(recording.passes.size(), static_cast<std::size_t>(playLength));
    ASSERT_EQ(recording.checks.size(), 3u) << "after passes 256 and 512, and at the end";
    for (std::int32_t workers : {1, 2, 12}) {
        const auto game = gameForReplay(recording.header, workers, Game::Display::None);
        const ReplayOutcome outcome = replay(*game, recording);
        EXPECT_EQ(outcome.status, 0) << workers << " workers: " << outcome.message;
        EXPECT_EQ(outcome.passes, playLength);
        EXPECT_EQ(outcome.checksum, finalChecksum) << workers << " workers";
    }
}

TEST_F(RecordedPlay, MetTheEnemiesItWasMeantTo)
{
    const Recording recording = load(path);
    const auto game = gameForReplay(recording.header, 2, Game::Display::None);
    std::int32_t mostLive = 0;
    ReplayHooks hooks;
    hooks.afterPass = [&mostLive](Game& played) {
        std::int32_t live = 0;
        for (const DrillEnemy& enemy : played.enemies)
            live += enemy.health > 0 ? 1 : 0;
        mostLive = std::max(mostLive, live);
    };
    EXPECT_EQ(replay(*game, recording, hooks).status, 0);
    EXPECT_GE(mostLive, 2) << "the spawns the recording names brought enemies in";
}

// One cell changed after pass 300 is caught at the first checksum after it,
// that of pass 512, and no earlier.
TEST_F(RecordedPlay, AChangedCellIsCaughtAtTheFirstChecksumAfterIt)
{
    const Recording recording = load(path);
    const auto game = gameForReplay(recording.header, 2, Game::Display::None);
    ReplayHooks hooks;
    hooks.afterPass = [](Game& played) {
        if (played.passesRun != 300)
            return;
        const Particle* cell = played.grid->getParticle(17, 190);
        const Material other = cell->material == Material::Stone ? Material::Sand : Material::Stone;
        played.grid->setParticle(Particle(other, 17, 190, 0, 0, 100));
    };
    const ReplayOutcome outcome = replay(*game, recording, hooks);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.passes, 512);
    EXPECT_EQ(outcome.message, "the replay differs from the recording: first at the checksum of pass 512 (it last "
                               "matched at pass 256)");
}

// A run stopped without its end (the process killed) replays up to its last
// complete pass.
TEST(CutShortRun, ReplaysUpToItsLastCompletePass)
{
    const auto path = temporaryFile("cut-short");
    const std::uint64_t reached = recordScriptedPlay(path, 78u, 300, false);
    const Recording recording = load(path);
    EXPECT_FALSE(recording.finished);
    const auto game = gameForReplay(recording.header, 2, Game::Display::None);
    const ReplayOutcome outcome = replay(*game, recording);
    EXPECT_EQ(outcome.status, 0) << outcome.message;
    EXPECT_EQ(outcome.passes, 300);
    EXPECT_EQ(outcome.checksum, reached);
    EXPECT_NE(outcome.message.find("cut short"), std::string::npos) << outcome.message;
    std::filesystem::remove(path);
}

// A run stopped while its last pass was being handed over leaves the first
// bytes of that pass: cut at every byte of it (and of the end record after
// it), the recording replays its complete passes, every checksum matching,
// and says it was cut short, as one cut between two passes does.
TEST(CutShortRun, CutAtAnyByteOfItsLastPassReplaysItsCompletePasses)
{
    // The 256th pass carries a checksum, so its frame is one of the longest.
    constexpr std::int32_t passes = 256;
    const auto before = temporaryFile("before-the-last-pass");
    const auto whole = temporaryFile("whole");
    const std::uint64_t reachedBefore = recordScriptedPlay(before, 79u, passes - 1, false);
    const std::uint64_t reached = recordScriptedPlay(whole, 79u, passes);
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::ifstream inBefore(before, std::ios::binary);
    const std::string bytesBefore{std::istreambuf_iterator<char>(inBefore), std::istreambuf_iterator<char>()};
    const std::size_t lastPassStart = bytesBefore.size();
    ASSERT_EQ(bytes.substr(0, lastPassStart), bytesBefore) << "the same run, one pass shorter";
    std::filesystem::remove(before);
    std::filesystem::remove(whole);
    ASSERT_GT(bytes.size(), lastPassStart + 14) << "the last pass and the end record after it";

    const auto cut = temporaryFile("cut");
    for (std::size_t length = lastPassStart; length < bytes.size(); ++length) {
        std::ofstream(cut, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(length));
        auto loaded = loadRecording(cut, version);
        ASSERT_TRUE(std::holds_alternative<Recording>(loaded))
            << "cut at byte " << length << ": " << std::get<RecordingProblem>(loaded).message;
        const Recording& recording = std::get<Recording>(loaded);
        const auto game = gameForReplay(recording.header, 2, Game::Display::None);
        const ReplayOutcome outcome = replay(*game, recording);
        const bool lastPassWhole = recording.passes.size() == static_cast<std::size_t>(passes);
        EXPECT_EQ(outcome.status, 0) << "cut at byte " << length << ": " << outcome.message;
        EXPECT_EQ(outcome.passes, lastPassWhole ? passes : passes - 1) << "cut at byte " << length;
        EXPECT_EQ(outcome.checksum, lastPassWhole ? reached : reachedBefore) << "cut at byte " << length;
        EXPECT_NE(outcome.message.find("; the recording stops there without its end record (the run was cut short)"),
                  std::string::npos)
            << "cut at byte " << length << ": " << outcome.message;
    }
    std::filesystem::remove(cut);
}

namespace {

// The request to end from outside, as the signal handler would note it.
bool endAsked = false;
bool endAskedNow() { return endAsked; }

} // namespace

// A replay ended from outside says so, and speaks of no window it never had.
TEST_F(RecordedPlay, ASignalEndsAReplayWithALineThatSaysSo)
{
    const Recording recording = load(path);
    const auto game = gameForReplay(recording.header, 2, Game::Display::None);
    game->endRequested = endAskedNow;
    endAsked = false;
    ReplayHooks hooks;
    hooks.afterPass = [](Game& played) {
        if (played.passesRun == 99)
            endAsked = true;
    };
    const ReplayOutcome outcome = replay(*game, recording, hooks);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.passes, 100) << "the pass under way when the signal came is played to its end";
    EXPECT_NE(outcome.message.find("; ended by a signal after pass 100 of 700"), std::string::npos) << outcome.message;
    EXPECT_EQ(outcome.message.find("window"), std::string::npos) << outcome.message;
}

// The same seed and the same input give the same world, every particle and
// every colour of the raster; another seed gives another.
TEST(SeededRuns, TheSameSeedAndInputGiveTheSameWorldAndAnotherSeedAnother)
{
    auto play = [](std::uint32_t seed, std::int32_t workers) {
        auto game = headlessGame(seed, workers);
        game->beginRun();
        for (std::int32_t i = 0; i < 400; ++i)
            game->playPass(scriptedPass(i));
        return game;
    };
    const auto first = play(5, 2);
    const auto again = play(5, 12);
    const auto other = play(6, 2);
    EXPECT_TRUE(first->grid->colors() == again->grid->colors()) << "the raster, colour by colour";
    EXPECT_EQ(first->checksum(), again->checksum());
    EXPECT_EQ(first->player->x, again->player->x);
    EXPECT_FALSE(first->grid->colors() == other->grid->colors());
    EXPECT_NE(first->checksum(), other->checksum());
}

// Whatever part of the state changes, the checksum does.
TEST(StateChecksum, ChangesWithACellThePlayerAndAnEnemySlot)
{
    const auto game = headlessGame(9);
    game->beginRun();
    const std::uint64_t start = game->checksum();
    EXPECT_EQ(game->checksum(), start) << "it reads, and changes nothing";
    Particle changed = *game->grid->getParticle(199, 199);
    changed.life += 1;
    game->grid->setParticle(changed);
    const std::uint64_t afterCell = game->checksum();
    EXPECT_NE(afterCell, start);
    game->player->air -= 1;
    const std::uint64_t afterPlayer = game->checksum();
    EXPECT_NE(afterPlayer, afterCell);
    game->enemies[9].heading += 0.001f;
    EXPECT_NE(game->checksum(), afterPlayer);
}

// A run that goes on with a kept world is recorded from where it was taken
// up: its recording carries that world, and replays on its own, with any
// number of workers, to the very state the run came to. A world it carries
// that cannot be taken up is the recording's fault, said as such.
TEST(ContinuedRun, ItsRecordingCarriesTheWorldItStartedFromAndReplaysOnItsOwn)
{
    const auto first = headlessGame(71u);
    first->beginRun();
    for (std::int32_t i = 0; i < 350; ++i)
        first->playPass(scriptedPass(i));
    const auto decoded = decodeSave(saveFileOf(*first, version), Game::largestStateFor(worldSize, worldSize));
    ASSERT_TRUE(std::holds_alternative<SavedState>(decoded));

    const auto path = temporaryFile("continued-run");
    const auto continued = headlessGame(5u);
    ASSERT_EQ(loadSavedState(*continued, std::get<SavedState>(decoded)), std::nullopt);
    RecordingHeader header = continued->recordingHeader(version);
    header.startState = saveFileOf(*continued, version);
    continued->recorder = std::make_unique<RecordingWriter>(header);
    ASSERT_TRUE(continued->recorder->addFile(path));
    continued->beginRun();
    for (std::int32_t i = 350; i < playLength; ++i)
        continued->playAndRecord(scriptedPass(i));
    continued->finishRecording();

    Recording recording = load(path);
    std::filesystem::remove(path);
    EXPECT_EQ(recording.passes.size(), static_cast<std::size_t>(playLength - 350));
    for (const std::int32_t workers : {1, 2, 12}) {
        const auto game = gameForReplay(recording.header, workers, Game::Display::None);
        const ReplayOutcome outcome = replay(*game, recording);
        EXPECT_EQ(outcome.status, 0) << workers << " workers: " << outcome.message;
        EXPECT_EQ(outcome.passes, playLength - 350) << workers << " workers";
        EXPECT_EQ(outcome.checksum, continued->checksum()) << workers << " workers";
    }

    recording.header.startState[recording.header.startState.size() / 2] ^= 0x10;
    const auto game = gameForReplay(recording.header, 2, Game::Display::None);
    const ReplayOutcome outcome = replay(*game, recording);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.message.find("the saved world the recording starts from cannot be taken up"), std::string::npos)
        << outcome.message;
    EXPECT_EQ(outcome.passes, 0);
}

// The recordings kept with the recording fuzzer were made by this game from
// real play, in the format before the one that carries a continued run's
// world, and replay in it with every checksum matching. When a seed comes
// to give another run, they stop matching here: the recording format is then
// raised (Recording.h), so that older recordings are refused by name, and
// these are made again.
TEST(KeptRecordings, ReplayInThisGameWithEveryChecksumMatching)
{
    for (const char* name : {"short_play.cwrec", "walk_dig_spray.cwrec"}) {
        auto loaded = loadRecording(std::filesystem::path(CINDERWELL_RECORDING_CORPUS) / name, "0.2.0");
        ASSERT_TRUE(std::holds_alternative<Recording>(loaded))
            << name << ": " << std::get<RecordingProblem>(loaded).message;
        const Recording& recording = std::get<Recording>(loaded);
        const auto game = gameForReplay(recording.header, 2, Game::Display::None);
        const ReplayOutcome outcome = replay(*game, recording);
        EXPECT_EQ(outcome.status, 0) << name << ": " << outcome.message;
        EXPECT_EQ(outcome.passes, static_cast<std::int64_t>(recording.passes.size())) << name;
    }
}
