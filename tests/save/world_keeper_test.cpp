// The world kept between runs, in a folder of the test's own: found, taken
// up, set aside when damaged, kept as .previous when a new world replaces it,
// and never lost when it cannot be written.
#include "TemporaryFolder.h"
#include "WorldKeeper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t worldSize = 64;
const std::string version = "0.0.0-keeper-test";

std::unique_ptr<Game> smallGame(std::uint32_t seed, std::int32_t height = worldSize)
{
    return std::make_unique<Game>(800, 600, "Cinderwell", worldSize, height, 1, 2, seed, Game::Display::None);
}

std::size_t largest() { return Game::largestStateFor(worldSize, worldSize); }

// Passes of a little play: water sprayed, an enemy in. The checksum after
// each.
std::vector<std::uint64_t> playPasses(Game& game, std::int32_t passes)
{
    std::vector<std::uint64_t> checksums;
    for (std::int32_t i = 0; i < passes; ++i) {
        PassRecord pass;
        pass.input.digitHeld[2] = i == 0;
        pass.input.rightButtonHeld = true;
        pass.input.mouseX = 400 + i % 30;
        pass.input.mouseY = 300;
        pass.spawnDue = i == 3;
        game.playPass(pass);
        checksums.push_back(game.checksum());
    }
    return checksums;
}

// A game that has run a little.
void playSome(Game& game, std::int32_t passes)
{
    game.beginRun();
    playPasses(game, passes);
}

std::string savedBytes(std::uint32_t seed, std::int32_t passes, std::int32_t height = worldSize)
{
    const auto game = smallGame(seed, height);
    playSome(*game, passes);
    const std::vector<std::uint8_t> file = saveFileOf(*game, version);
    return std::string(file.begin(), file.end());
}

std::size_t lineCount(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

struct Keeping {
    TemporaryFolder folder;
    fs::path save = folder / "world.save";
    std::ostringstream lines;
    WorldKeeper keeper{save, version, largest(), lines};
};

TEST(WorldKeeper, NoSaveIsANewWorldWithNothingSaid)
{
    Keeping keeping;
    EXPECT_FALSE(keeping.keeper.takeUp());
    EXPECT_EQ(keeping.lines.str(), "");
    EXPECT_FALSE(fs::exists(keeping.save));
}

TEST(WorldKeeper, ASavedWorldIsTakenUpAsItWasLeft)
{
    Keeping keeping;
    std::uint64_t checksum = 0;
    {
        const auto game = smallGame(11);
        playSome(*game, 40);
        ASSERT_TRUE(keeping.keeper.save(*game)) << keeping.lines.str();
        checksum = game->checksum();
    }
    WorldKeeper again(keeping.save, version, largest(), keeping.lines);
    const auto saved = again.takeUp();
    ASSERT_TRUE(saved) << keeping.lines.str();
    EXPECT_EQ(saved->gameVersion, version);
    const auto game = smallGame(99);
    EXPECT_EQ(loadSavedState(*game, *saved), std::nullopt);
    EXPECT_EQ(game->checksum(), checksum);
    EXPECT_EQ(keeping.lines.str(), "");
}

// Each damaged save is named on one line with what is wrong, kept aside byte
// for byte as world.save.damaged, and no world is taken up.
TEST(WorldKeeper, ADamagedSaveIsNamedAndKeptAsideByteForByte)
{
    const std::string good = savedBytes(12, 20);
    std::string newer = good;
    newer[saveTag.size()] = static_cast<char>(saveFormat + 1);
    const std::size_t headerSumAt = saveTag.size() + 3 + version.size() + 16;
    const std::uint64_t sum =
        fnv1a64(std::span(reinterpret_cast<const std::uint8_t*>(newer.data()), headerSumAt));
    for (std::size_t i = 0; i < 8; ++i)
        newer[headerSumAt + i] = static_cast<char>(sum >> (8 * i));
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    std::string flipped = good;
    flipped[good.size() * 2 / 3] = static_cast<char>(flipped[good.size() * 2 / 3] ^ 0x20);
    const std::vector<Case> cases = {
        {"cut in the header", good.substr(0, 20), "cut short"},
        {"cut after the header", good.substr(0, good.size() / 10), "cut short"},
        {"cut just before the end", good.substr(0, good.size() - 3), "cut short"},
        {"a flipped byte", flipped, "is damaged"},
        {"empty", "", "is empty"},
        {"foreign", "[General]\nname = other game\n", "is not a Cinderwell save (it starts \"[General]\\x0aname ="},
        {"larger than any save", std::string(largestSaveFile(largest()) + 1, 'x'), "larger than any save"},
        {"newer", newer, "was saved by a newer Cinderwell (0.0.0-keeper-test, save format 2)"},
    };
    for (const Case& c : cases) {
        Keeping keeping;
        TemporaryFolder::write(keeping.save, c.bytes);
        EXPECT_FALSE(keeping.keeper.takeUp()) << c.name;
        const std::string said = keeping.lines.str();
        EXPECT_EQ(lineCount(said), 1u) << c.name << ": " << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << c.name << ": " << said;
        EXPECT_NE(said.find(keeping.save.string() + ".damaged and a new world begins"), std::string::npos)
            << c.name << ": " << said;
        EXPECT_FALSE(fs::exists(keeping.save)) << c.name;
        EXPECT_EQ(TemporaryFolder::read(keeping.folder / "world.save.damaged"), c.bytes) << c.name;
    }
}

// A later damaged save takes the next free name; none is overwritten.
TEST(WorldKeeper, ALaterDamagedSaveTakesTheNextName)
{
    Keeping keeping;
    TemporaryFolder::write(keeping.folder / "world.save.damaged", "first");
    TemporaryFolder::write(keeping.folder / "world.save.damaged.2", "second");
    TemporaryFolder::write(keeping.save, "third");
    EXPECT_FALSE(keeping.keeper.takeUp());
    EXPECT_EQ(TemporaryFolder::read(keeping.folder / "world.save.damaged"), "first");
    EXPECT_EQ(TemporaryFolder::read(keeping.folder / "world.save.damaged.2"), "second");
    EXPECT_EQ(TemporaryFolder::read(keeping.folder / "world.save.damaged.3"), "third");
    EXPECT_NE(keeping.lines.str().find("world.save.damaged.3"), std::string::npos) << keeping.lines.str();
}

// A save whose file is whole but whose world this game cannot take (here a
// world of another size) is set aside the same way.
TEST(WorldKeeper, ASaveWhoseWorldCannotBeTakenUpIsSetAside)
{
    Keeping keeping;
    const std::string otherWorld = savedBytes(13, 5, worldSize + 8);
    TemporaryFolder::write(keeping.save, otherWorld);
    const auto saved = keeping.keeper.takeUp();
    ASSERT_TRUE(saved) << "the file itself is whole";
    const auto game = smallGame(13);
    const auto problem = loadSavedState(*game, *saved);
    ASSERT_TRUE(problem);
    keeping.keeper.refuse(*problem);
    EXPECT_NE(keeping.lines.str().find("its world cannot be taken up (the world is 64 x 72 cells, not 64 x 64)"),
              std::string::npos)
        << keeping.lines.str();
    EXPECT_EQ(TemporaryFolder::read(keeping.folder / "world.save.damaged"), otherWorld);
}

// A new world's first save keeps the save it replaces as .previous; its later
// saves leave that alone.
TEST(WorldKeeper, ANewWorldsFirstSaveKeepsTheOldOneAsPrevious)
{
    Keeping keeping;
    const std::string old = savedBytes(14, 10);
    TemporaryFolder::write(keeping.save, old);
    const auto game = smallGame(15);
    playSome(*game, 10);
    keeping.keeper.beginNewWorld();
    ASSERT_TRUE(keeping.keeper.save(*game)) << keeping.lines.str();
    EXPECT_EQ(TemporaryFolder::read(keeping.folder / "world.save.previous"), old);
    const std::string first = TemporaryFolder::read(keeping.save);
    EXPECT_NE(first, old);
    playSome(*game, 5);
    ASSERT_TRUE(keeping.keeper.save(*game));
    EXPECT_EQ(TemporaryFolder::read(keeping.folder / "world.save.previous"), old);
    EXPECT_NE(TemporaryFolder::read(keeping.save), first);
    EXPECT_EQ(keeping.lines.str(), "");
}

// Makes a folder that even root cannot add a file to; false where that
// cannot be done here.
bool makeUnwritable(const fs::path& folder)
{
    if (::geteuid() != 0) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        return true;
    }
    return std::system(("chattr +i '" + folder.string() + "' 2>/dev/null").c_str()) == 0;
}

void makeWritable(const fs::path& folder)
{
    if (::geteuid() == 0)
        (void)std::system(("chattr -i '" + folder.string() + "' 2>/dev/null").c_str());
}

TEST(WorldKeeper, AFolderThatCannotBeWrittenLeavesTheLastSaveAsItWas)
{
    Keeping keeping;
    const std::string old = savedBytes(16, 10);
    TemporaryFolder::write(keeping.save, old);
    if (!makeUnwritable(keeping.folder.path))
        GTEST_SKIP() << "no way to make a folder that cannot be written here";
    const auto game = smallGame(17);
    playSome(*game, 10);
    const bool saved = keeping.keeper.save(*game);
    makeWritable(keeping.folder.path);
    EXPECT_FALSE(saved);
    const std::string said = keeping.lines.str();
    EXPECT_EQ(lineCount(said), 1u) << said;
    EXPECT_NE(said.find("the world cannot be saved"), std::string::npos) << said;
    EXPECT_NE(said.find("the last save stays as it was"), std::string::npos) << said;
    EXPECT_EQ(TemporaryFolder::read(keeping.save), old);
}

// What cannot be a save of the game's own is named, left alone, and not
// written over at the end.
TEST(WorldKeeper, AFolderWhereTheSaveShouldBeIsLeftAlone)
{
    Keeping keeping;
    fs::create_directory(keeping.save);
    EXPECT_FALSE(keeping.keeper.takeUp());
    EXPECT_NE(keeping.lines.str().find("is a folder"), std::string::npos) << keeping.lines.str();
    const auto game = smallGame(18);
    playSome(*game, 3);
    EXPECT_FALSE(keeping.keeper.save(*game));
    EXPECT_TRUE(fs::is_directory(keeping.save));
    EXPECT_FALSE(fs::exists(keeping.folder / "world.save.damaged"));
    EXPECT_EQ(lineCount(keeping.lines.str()), 1u) << keeping.lines.str();
}

// A save kept elsewhere through a symbolic link stays so.
TEST(WorldKeeper, ASymbolicLinkStaysALink)
{
    Keeping keeping;
    fs::create_directory(keeping.folder / "elsewhere");
    fs::create_symlink(keeping.folder / "elsewhere" / "mine.save", keeping.save);
    const auto game = smallGame(19);
    playSome(*game, 3);
    ASSERT_TRUE(keeping.keeper.save(*game)) << keeping.lines.str();
    EXPECT_TRUE(fs::is_symlink(keeping.save));
    EXPECT_TRUE(fs::is_regular_file(keeping.folder / "elsewhere" / "mine.save"));
    WorldKeeper again(keeping.save, version, largest(), keeping.lines);
    EXPECT_TRUE(again.takeUp());
}

// A world renewed in a game that has played another is the world a game
// started from that seed plays: the same checksum after every pass.
TEST(RenewWorld, ANewWorldInPlaceIsTheWorldAFreshStartFromItsSeedPlays)
{
    std::vector<std::uint64_t> fresh;
    {
        const auto game = smallGame(21);
        game->beginRun();
        fresh = playPasses(*game, 40);
    }
    const auto game = smallGame(22);
    playSome(*game, 25);
    game->quit = true;
    ASSERT_TRUE(renewWorld(*game, 21));
    EXPECT_FALSE(game->quit) << "the renewed world runs";
    EXPECT_EQ(game->seed, 21u);
    EXPECT_EQ(game->passesRun, 0);
    game->beginRun();
    EXPECT_EQ(playPasses(*game, 40), fresh);
}

TEST(WorldKeeper, TheWorldIsKeptInTheStateFolder)
{
    EXPECT_EQ(worldSavePath("/state", "/home/me"), fs::path("/state/cinderwell/world.save"));
    EXPECT_EQ(worldSavePath(nullptr, "/home/me"), fs::path("/home/me/.local/state/cinderwell/world.save"));
    EXPECT_EQ(worldSavePath("relative", "/home/me"), fs::path("/home/me/.local/state/cinderwell/world.save"));
    EXPECT_EQ(worldSavePath(nullptr, nullptr), std::nullopt);
}

} // namespace
