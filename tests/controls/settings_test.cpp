#include "Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using Key = sf::Keyboard::Key;

namespace {

std::string problemsOf(const SettingsRead& read)
{
    std::string all;
    for (const std::string& problem : read.problems)
        all += problem + "\n";
    return all;
}

std::string contentsOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A folder of its own for each test, gone afterwards.
class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        folder = fs::temp_directory_path() / ("cinderwell-settings-test-" + std::to_string(stamp));
        file = folder / "cinderwell" / "settings.ini";
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    fs::path file;
};

} // namespace

TEST(SettingsText, NoTextMeansTheDefaults)
{
    const SettingsRead read = readSettings("");
    EXPECT_EQ(read.settings, Settings{});
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(read.settings.keys.of(Action::WalkLeft), std::vector<Key>{Key::A});
    EXPECT_EQ(read.settings.keys.of(Action::Pause), (std::vector<Key>{Key::Escape, Key::P}));
    EXPECT_TRUE(read.settings.pauseOnFocusLoss);
}

TEST(SettingsText, AGoodFileSetsEverything)
{
    const SettingsRead read = readSettings("\xEF\xBB\xBF# mine\r\n"
                                           "fullscreen = yes\r\n"
                                           "window=1024x768\n"
                                           "  pause_on_focus_loss   =   off  \n"
                                           "; another comment\n"
                                           "\n"
                                           "volume = 35  # quiet at night\n"
                                           "mute = true\n"
                                           "key_walk_left = left\n"
                                           "key_walk_right = Right, D\n"
                                           "key_jump = Up, Space\n"
                                           "key_choose_sand = Numpad9");
    EXPECT_EQ(problemsOf(read), "");
    const Settings& s = read.settings;
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.window, (WindowSize{1024, 768}));
    EXPECT_FALSE(s.pauseOnFocusLoss);
    EXPECT_EQ(s.volume, 35);
    EXPECT_TRUE(s.mute);
    EXPECT_EQ(s.keys.of(Action::WalkLeft), std::vector<Key>{Key::Left});
    EXPECT_EQ(s.keys.of(Action::WalkRight), (std::vector<Key>{Key::Right, Key::D}));
    EXPECT_EQ(s.keys.of(Action::Jump), (std::vector<Key>{Key::Up, Key::Space}));
    EXPECT_EQ(s.keys.of(Action::ChooseSand), std::vector<Key>{Key::Numpad9});
    EXPECT_EQ(s.keys.of(Action::Down), std::vector<Key>{Key::S}) << "not named: the default";
}

TEST(SettingsText, EachBadLineIsNamedWithItsNumberAndTheRestCounts)
{
    struct Case {
        const char* line;
        const char* named; // what the report must hold
    };
    const Case cases[] = {
        {"jmp = W", "unknown setting 'jmp'"},
        {"fullscreen = maybe", "bad value 'maybe' for fullscreen"},
        {"window = 800 x 600", "bad value '800 x 600' for window"},
        {"window = 20x20", "bad value '20x20' for window"},
        {"volume = 101", "bad value '101' for volume"},
        {"volume = -1", "bad value '-1' for volume"},
        {"volume =", "bad value '' for volume"},
        {"key_jump = Hyperspace", "unknown key name 'Hyperspace' for key_jump"},
        {"key_jump = W,", "unknown key name '' for key_jump"},
        {"key_fly = W", "unknown setting 'key_fly'"},
        {"just some words", "expected 'name = value'"},
        {"[keys]", "expected 'name = value'"},
        {"mute = yes\x01", "not a line of text"},
    };
    for (const Case& c : cases) {
        const SettingsRead read = readSettings(std::string("volume = 20\n") + c.line + "\nmute = yes\n");
        ASSERT_EQ(read.problems.size(), 1u) << c.line << "\n" << problemsOf(read);
        EXPECT_EQ(read.problems[0].rfind("line 2: ", 0), 0u) << read.problems[0];
        EXPECT_NE(read.problems[0].find(c.named), std::string::npos) << read.problems[0];
        EXPECT_EQ(read.settings.volume, 20) << c.line;
        EXPECT_TRUE(read.settings.mute) << c.line;
    }
}

TEST(SettingsText, AHostileFileIsReportedSafely)
{
    // Binary noise, an escape sequence meant for the terminal and an endless line.
    std::string text("\x1b]0;owned\x07=\x1b[2J\n");
    text += std::string(1, '\0') + "\xff\xfe\n";
    text += "name" + std::string(100000, 'a') + " = 1\n";
    text += "key_pause = " + std::string(5000, ',') + "\n";
    const SettingsRead read = readSettings(text);
    EXPECT_EQ(read.settings, Settings{});
    EXPECT_EQ(read.problems.size(), 4u) << problemsOf(read);
    for (const std::string& problem : read.problems) {
        EXPECT_LT(problem.size(), 200u) << "long names are cut short";
        for (char c : problem)
            EXPECT_FALSE(c != '\t' && std::iscntrl(static_cast<unsigned char>(c))) << "no control characters";
    }
}

TEST(SettingsText, WrittenSettingsReadBackTheSame)
{
    Settings settings;
    settings.fullscreen = true;
    settings.window = {1920, 1080};
    settings.pauseOnFocusLoss = false;
    settings.volume = 0;
    settings.mute = true;
    settings.keys.of(Action::WalkLeft) = {Key::Left, Key::Numpad4};
    settings.keys.of(Action::Help) = {Key::H};
    const SettingsRead read = readSettings(writeSettings(settings));
    EXPECT_EQ(problemsOf(read), "");
    EXPECT_EQ(read.settings, settings);
}

TEST(SettingsText, ARewriteKeepsThePlayersLinesAndChangesOnlyWhatChanged)
{
    const std::string mine = "# my keys\n"
                             "key_walk_left = left   # the arrows\n"
                             "fullscreen = no\n"
                             "volume = 40\n";
    Settings settings = readSettings(mine).settings;
    settings.fullscreen = true;
    const std::string written = writeSettings(settings, mine);
    EXPECT_EQ(written.rfind("# my keys\n"
                            "key_walk_left = left   # the arrows\n"
                            "fullscreen = yes\n"
                            "volume = 40\n",
                            0),
              0u)
        << written;
    EXPECT_NE(written.find("\nkey_walk_right = D\n"), std::string::npos) << "the rest is added";
    EXPECT_EQ(readSettings(written).settings, settings);
    EXPECT_EQ(writeSettings(settings, written), written) << "nothing changed, nothing rewritten";
}

TEST(SettingsPath, FromXdgConfigHomeElseHome)
{
    EXPECT_EQ(settingsPath("/x/config", "/home/p"), fs::path("/x/config/cinderwell/settings.ini"));
    EXPECT_EQ(settingsPath(nullptr, "/home/p"), fs::path("/home/p/.config/cinderwell/settings.ini"));
    EXPECT_EQ(settingsPath("", "/home/p"), fs::path("/home/p/.config/cinderwell/settings.ini"));
    EXPECT_EQ(settingsPath("relative/dir", "/home/p"), fs::path("/home/p/.config/cinderwell/settings.ini"));
    EXPECT_FALSE(settingsPath(nullptr, nullptr));
    EXPECT_FALSE(settingsPath(nullptr, ""));
}

TEST_F(SettingsFolder, AMissingFileMeansDefaultsAndAFirstStart)
{
    SettingsFile settings = SettingsFile::load(file);
    EXPECT_FALSE(settings.found);
    EXPECT_TRUE(settings.mayWrite);
    EXPECT_TRUE(settings.messages.empty());
    EXPECT_EQ(settings.settings, Settings{});
    EXPECT_FALSE(fs::exists(file)) << "nothing written by reading";
}

TEST_F(SettingsFolder, SavedAtomicallyAndReadBack)
{
    SettingsFile first = SettingsFile::load(file);
    Settings changed;
    changed.fullscreen = true;
    EXPECT_EQ(first.save(changed), std::nullopt);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
        << "no temporary file left";
    const SettingsFile second = SettingsFile::load(file);
    EXPECT_TRUE(second.found);
    EXPECT_TRUE(second.messages.empty());
    EXPECT_EQ(second.settings, changed);
}

TEST_F(SettingsFolder, AFileWithAProblemIsUsedButNeverWritten)
{
    const std::string mine = "key_walk_left = Left\nvolume = loud\n";
    write(file, mine);
    SettingsFile settings = SettingsFile::load(file);
    EXPECT_TRUE(settings.found);
    EXPECT_FALSE(settings.mayWrite);
    ASSERT_EQ(settings.messages.size(), 2u);
    EXPECT_NE(settings.messages[0].find(file.string() + ": line 2: bad value 'loud' for volume"), std::string::npos)
        << settings.messages[0];
    EXPECT_EQ(settings.settings.keys.of(Action::WalkLeft), std::vector<Key>{Key::Left}) << "the rest is used";
    Settings changed = settings.settings;
    changed.fullscreen = true;
    EXPECT_EQ(settings.save(changed), std::nullopt);
    EXPECT_EQ(contentsOf(file), mine) << "left byte for byte";
}

TEST_F(SettingsFolder, SomethingThatIsNotAFileIsLeftAlone)
{
    fs::create_directories(file); // a folder where the file should be
    SettingsFile settings = SettingsFile::load(file);
    EXPECT_TRUE(settings.found);
    EXPECT_FALSE(settings.mayWrite);
    ASSERT_EQ(settings.messages.size(), 1u);
    EXPECT_NE(settings.messages[0].find("not a regular file"), std::string::npos);
    EXPECT_EQ(settings.save(Settings{}), std::nullopt);
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(SettingsFolder, AHugeFileIsNotRead)
{
    write(file, std::string(1 << 20, '#'));
    SettingsFile settings = SettingsFile::load(file);
    EXPECT_FALSE(settings.mayWrite);
    EXPECT_EQ(settings.settings, Settings{});
    EXPECT_EQ(fs::file_size(file), 1u << 20);
}

TEST_F(SettingsFolder, ALinkedFileStaysALink)
{
    const fs::path real = folder / "dotfiles" / "cinderwell.ini";
    write(real, "volume = 10\n");
    fs::create_directories(file.parent_path());
    fs::create_symlink(real, file);
    SettingsFile settings = SettingsFile::load(file);
    Settings changed = settings.settings;
    changed.mute = true;
    EXPECT_EQ(settings.save(changed), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(readSettings(contentsOf(real)).settings, changed);
}

TEST_F(SettingsFolder, AFolderThatCannotBeMadeKeepsTheChangeForTheRun)
{
    write(folder / "cinderwell", "a file where the folder should be");
    SettingsFile settings = SettingsFile::load(file);
    EXPECT_FALSE(settings.found);
    Settings changed;
    changed.mute = true;
    const auto problem = settings.save(changed);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("the change holds for this run only"), std::string::npos) << *problem;
    EXPECT_EQ(contentsOf(folder / "cinderwell"), "a file where the folder should be");
}
