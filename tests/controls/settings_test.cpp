/*
 * Checks the settings from their text up to the file on disk. The text tests pass strings through
 * readSettings, which returns the settings with a list of problems, and through changedSettings
 * and writeSettings, which find what differs and edit it into a text. The SettingsFolder tests do
 * the same on real files: load a SettingsFile, change a copy of its settings, save it, then look
 * at the bytes on disk. An empty result from save means there is nothing new to tell; it does not
 * prove that a file was written.
 */
#include "Settings.h"
#include "SettingsRoundTrip.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Key = sf::Keyboard::Key;

namespace {

// Puts each problem on a line of its own. No problems give an empty string, so a comparison with
// "" shows the reports themselves when it fails.
std::string problemsOf(const SettingsRead& read)
{
    std::string all;
    for (const std::string& problem : read.problems)
        all += problem + "\n";
    return all;
}

// Read in binary, so that line breaks, nul bytes and noise compare byte for byte. A file that
// cannot be opened gives an empty string.
std::string contentsOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the folders above the file first, so a test can write to a path of which nothing exists
// yet. The stream closes at the end of its statement, before the test loads the file.
void write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A folder of its own for each test, gone afterwards.
class SettingsFolder : public ::testing::Test {
protected:
    // Has to stay the first member: members are initialised in the order they are declared, and
    // both paths below are built from this one.
    TemporaryFolder temporary;
    fs::path folder = temporary.path;
    // Only the path is set here. A test that needs the file, or the folder it lies in, makes it.
    fs::path file = folder / "cinderwell" / "settings.ini";
};

} // namespace

TEST(SettingsText, NoTextMeansTheDefaults)
{
    const SettingsRead read = readSettings("");
    EXPECT_EQ(read.settings, Settings{});
    EXPECT_TRUE(read.problems.empty());
    // Some defaults are spelled out as well, since a comparison with Settings{} would hold
    // whatever the defaults were.
    EXPECT_EQ(read.settings.keys.of(Action::WalkLeft), std::vector<Key>{Key::A});
    EXPECT_EQ(read.settings.keys.of(Action::Pause), (std::vector<Key>{Key::Escape, Key::P}));
    EXPECT_TRUE(read.settings.pauseOnFocusLoss);
}

TEST(SettingsText, AGoodFileSetsEverything)
{
    // One text holds much of what the reader has to accept: a byte order mark, both kinds of line
    // break, blanks around names and values, both comment signs, a comment after a value, a key
    // name in small letters and a last line without a break.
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
    // Some rows stand at an edge. Volume 101 is one past the top of the range and -1 one below its
    // end; the comma after W opens a second, empty key name; Button32 is one past the last of
    // SFML's 32 buttons, which count from 0; and an aim needs two axes that differ.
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
        {"pad_jump = Z", "unknown pad input 'Z' for pad_jump"},
        {"pad_beam = RightTrigger, Button32", "unknown pad input 'Button32' for pad_beam"},
        {"pad_jump =", "unknown pad input '' for pad_jump"},
        {"pad_fly = A", "unknown setting 'pad_fly'"},
        {"pad_aim = RightX", "bad value 'RightX' for pad_aim"},
        {"pad_aim = RightX, RightX", "bad value 'RightX, RightX' for pad_aim"},
    };
    for (const Case& c : cases) {
        const SettingsRead read = readSettings(std::string("volume = 20\n") + c.line + "\nmute = yes\n");
        // The test stops here on any other count, since the checks below read problems[0].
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
    // The nul byte is added as a std::string of length one, because a literal starting with it
    // would be taken as empty when appended.
    text += std::string(1, '\0') + "\xff\xfe\n";
    text += "name" + std::string(100000, 'a') + " = 1\n";
    text += "key_pause = " + std::string(5000, ',') + "\n";
    const SettingsRead read = readSettings(text);
    EXPECT_EQ(read.settings, Settings{});
    // One report for each of the four lines: the 5000 commas leave thousands of empty key names,
    // yet their line is told once.
    EXPECT_EQ(read.problems.size(), 4u) << problemsOf(read);
    for (const std::string& problem : read.problems) {
        EXPECT_LT(problem.size(), 200u) << "long names are cut short";
        // The cast is needed because iscntrl is defined for the values of unsigned char and EOF,
        // while a plain char may be negative. A tab is let through.
        for (char c : problem)
            EXPECT_FALSE(c != '\t' && std::iscntrl(static_cast<unsigned char>(c))) << "no control characters";
    }
}

TEST(SettingsText, ThePadIsMappedByHandAsKeysAre)
{
    const SettingsRead read = readSettings("pad_jump = B, DPadUp\n"
                                           "pad_beam = rightTrigger\n"
                                           "pad_spray = Button9\n"
                                           "pad_walk_left = AxisZ-\n"
                                           "pad_pause = Start, Guide\n"
                                           "pad_aim = AxisZ, AxisR\n");
    EXPECT_EQ(problemsOf(read), "");
    const PadBindings& pad = read.settings.pad;
    // The inputs are compared by the text written for them, which has one name for each. Small
    // letters in rightTrigger do not matter, Button9 comes back as LS and AxisZ- as LeftTrigger-.
    EXPECT_EQ(padInputListText(pad.of(PadAction::Jump)), "B, DPadUp");
    EXPECT_EQ(padInputListText(pad.of(PadAction::Beam)), "RightTrigger");
    EXPECT_EQ(padInputListText(pad.of(PadAction::Spray)), "LS");
    EXPECT_EQ(padInputListText(pad.of(PadAction::WalkLeft)), "LeftTrigger-");
    EXPECT_EQ(padInputListText(pad.of(PadAction::Pause)), "Start, Guide");
    // The two numbers are SFML's axis numbers, which count X, Y, Z, R from 0, so AxisZ and AxisR
    // are 2 and 3.
    EXPECT_EQ(pad.aim, (PadStick{2, 3}));
    EXPECT_EQ(pad.of(PadAction::WalkRight), PadBindings::defaults().of(PadAction::WalkRight)) << "not named: the default";
}

TEST(SettingsText, ANameWrittenTwiceCountsByItsLastLineThatReads)
{
    EXPECT_EQ(readSettings("volume = 10\nvolume = 20\n").settings.volume, 20);
    // The second line does not read, so it neither sets the volume nor takes it back to the
    // default; the 10 from the first line holds.
    const SettingsRead read = readSettings("volume = 10\nvolume = loud\n");
    EXPECT_EQ(read.settings.volume, 10);
    EXPECT_EQ(problemsOf(read).rfind("line 2: bad value 'loud'", 0), 0u) << problemsOf(read);
}

TEST(SettingsText, EverySettingWrittenReadsBackTheSame)
{
    // changedSettings leaves out what equals the default, so a setting added to this test has to
    // get another value, or it never passes through the text.
    Settings settings;
    settings.fullscreen = true;
    settings.window = {1920, 1080};
    settings.pauseOnFocusLoss = false;
    settings.volume = 0;
    settings.mute = true;
    settings.keys.of(Action::WalkLeft) = {Key::Left, Key::Numpad4};
    settings.keys.of(Action::Help) = {Key::H};
    settings.pad.of(PadAction::Jump) = *parsePadInputList("Y, Button20, AxisV+");
    settings.pad.of(PadAction::Help) = *parsePadInputList("AxisPovX");
    settings.pad.aim = PadStick{0, 1};
    // The whole way round: the difference from the defaults is written into an empty text, and
    // that text is read again.
    const SettingsRead read = readSettings(writeSettings("", changedSettings(Settings{}, settings)));
    EXPECT_EQ(problemsOf(read), "");
    EXPECT_EQ(read.settings, settings);
}

TEST(SettingsText, OnlyWhatChangedIsAChange)
{
    Settings settings;
    EXPECT_TRUE(changedSettings(settings, settings).empty());
    settings.mute = true;
    settings.keys.of(Action::Jump) = {Key::Up};
    // Mute was set first and yet comes second, so the list does not follow the order of the
    // assignments. A true value is written as yes, whatever spelling a player may use.
    EXPECT_EQ(changedSettings(Settings{}, settings), (SettingsChanges{{"key_jump", "Up"}, {"mute", "yes"}}));
}

// The writer on texts a player, another version of the game or noise may
// leave: each change goes to the line the reader takes, and nothing else of
// the text moves.
TEST(SettingsText, AChangeGoesToTheLineTheReaderTakesAndNothingElseMoves)
{
    struct Case {
        const char* what;
        std::string before;
        SettingsChanges changes;
        std::string after;
    };
    // A line that is added takes the line break the text already uses, and a last line without a
    // break gets one first. The noise holds a nul byte, so its length is given: 7 bytes before,
    // and 19 after with a break, the ten characters of volume = 7 and a break.
    const Case cases[] = {
        {"no change, no text", "", {}, ""},
        {"a file without the setting gains its line alone", "volume = 40\n", {{"mute", "yes"}},
         "volume = 40\nmute = yes\n"},
        {"a name written twice: the last line, which the reader takes", "mute = no\nvolume = 40\nmute = no\n",
         {{"mute", "yes"}}, "mute = no\nvolume = 40\nmute = yes\n"},
        {"a name written twice, last with a bad value: the line that reads", "mute = no\nmute = maybe\n",
         {{"mute", "yes"}}, "mute = yes\nmute = maybe\n"},
        {"only a bad value: the change takes its place", "mute = maybe\n", {{"mute", "yes"}}, "mute = yes\n"},
        {"an empty value", "mute =\n", {{"mute", "yes"}}, "mute = yes\n"},
        {"a newer version's setting stays", "jump_height = 3\nmute = no\n", {{"mute", "yes"}},
         "jump_height = 3\nmute = yes\n"},
        {"spacing and comment stay", "  mute   =  no   # for the night\n", {{"mute", "yes"}},
         "  mute   =  yes   # for the night\n"},
        {"the same value in the player's spelling stays", "mute = on\n", {{"mute", "yes"}}, "mute = on\n"},
        {"line breaks of another system", "volume = 40\r\nmute = no\r\n", {{"mute", "yes"}, {"fullscreen", "yes"}},
         "volume = 40\r\nmute = yes\r\nfullscreen = yes\r\n"},
        {"a last line without its break", "volume = 40", {{"mute", "yes"}}, "volume = 40\nmute = yes\n"},
        {"a byte order mark", "\xEF\xBB\xBFmute = no\n", {{"mute", "yes"}}, "\xEF\xBB\xBFmute = yes\n"},
        {"a commented-out line is a comment", "# mute = no\n", {{"mute", "yes"}}, "# mute = no\nmute = yes\n"},
        {"a name in other letters is another name", "Mute = no\n", {{"mute", "yes"}}, "Mute = no\nmute = yes\n"},
        {"a line of noise naming it is not its line", std::string("mute = no\x01\n"), {{"mute", "yes"}},
         std::string("mute = no\x01\nmute = yes\n")},
        {"noise stays byte for byte", std::string("\x1b[2J\0\xff\xfe", 7), {{"volume", "7"}},
         std::string("\x1b[2J\0\xff\xfe\nvolume = 7\n", 19)},
        {"a key list", "key_jump = W # jump\n", {{"key_jump", "Up, Space"}}, "key_jump = Up, Space # jump\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(writeSettings(c.before, c.changes), c.after) << c.what;
        // What the text says with the changes as its last lines.
        std::string changedLast = c.before + "\n";
        // The reader takes the last line that reads, so changes put at the end are sure to win.
        // The break added before them keeps the first from running into a last line that has none.
        for (const auto& [name, value] : c.changes)
            changedLast += name + " = " + value + "\n";
        // The edited text may differ in form from the one with the changes at its end, but both
        // have to read as the same settings.
        EXPECT_EQ(readSettings(c.after).settings, readSettings(changedLast).settings) << c.what;
        // A second run with the same changes finds them in place and must not add or alter a line.
        EXPECT_EQ(writeSettings(c.after, c.changes), c.after) << c.what << ": written twice";
    }
}

// The first change of a first start writes that one setting, under a few
// comment lines: not today's defaults, which would hold for good.
TEST(SettingsText, ANewFileHoldsTheOneChangeUnderItsComments)
{
    const std::string written = writeSettings("", {{"mute", "yes"}});
    std::istringstream lines(written);
    std::vector<std::string> settingLines;
    // Every line that does not begin with # is collected, a blank one too, so the text above the
    // setting has to be comment lines throughout.
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with('#'))
            settingLines.push_back(line);
    EXPECT_EQ(settingLines, std::vector<std::string>{"mute = yes"}) << written;
    Settings muted;
    muted.mute = true;
    EXPECT_EQ(problemsOf(readSettings(written)), "");
    EXPECT_EQ(readSettings(written).settings, muted);
}

TEST(SettingsPath, FromXdgConfigHomeElseHome)
{
    // A config folder that is null, empty or relative is passed over for .config under the home.
    // With no usable home either there is no path at all, and loading without a path is checked
    // further down.
    EXPECT_EQ(settingsPath("/x/config", "/home/p"), fs::path("/x/config/cinderwell/settings.ini"));
    EXPECT_EQ(settingsPath(nullptr, "/home/p"), fs::path("/home/p/.config/cinderwell/settings.ini"));
    EXPECT_EQ(settingsPath("", "/home/p"), fs::path("/home/p/.config/cinderwell/settings.ini"));
    EXPECT_EQ(settingsPath("relative/dir", "/home/p"), fs::path("/home/p/.config/cinderwell/settings.ini"));
    EXPECT_FALSE(settingsPath(nullptr, nullptr));
    EXPECT_FALSE(settingsPath(nullptr, ""));
}

TEST(SettingsProblems, TheFirstFewAreToldThenHowManyMore)
{
    const std::vector<std::string> four{"a", "b", "c", "d"};
    // The limit counts the problems told, and the line about the rest comes on top: four problems
    // with a limit of 3 give four lines. When all fit, that line is left out.
    EXPECT_EQ(toldProblems(four, 4), four);
    EXPECT_EQ(toldProblems(four, 3), (std::vector<std::string>{"a", "b", "c", "...and 1 more problem"}));
    EXPECT_EQ(toldProblems(four, 2), (std::vector<std::string>{"a", "b", "...and 2 more problems"}));
    EXPECT_TRUE(toldProblems({}, 3).empty());
}

TEST_F(SettingsFolder, AMissingFileMeansDefaultsAndAFirstStart)
{
    SettingsFile settings = SettingsFile::load(file);
    EXPECT_FALSE(settings.found());
    // A missing file may be written, unlike one that is there and cannot be read; found() alone
    // does not tell whether a save will reach the disk.
    EXPECT_TRUE(settings.mayWrite());
    EXPECT_TRUE(settings.problems().empty());
    EXPECT_EQ(settings.settings(), Settings{});
    EXPECT_FALSE(fs::exists(file)) << "nothing written by reading";
}

TEST_F(SettingsFolder, TheFirstChangeWritesThatSettingAloneAtomically)
{
    SettingsFile first = SettingsFile::load(file);
    Settings changed;
    changed.fullscreen = true;
    EXPECT_EQ(first.save(changed), std::nullopt);
    // Counts the entries of the folder: the settings file has to be the only one once the save is
    // done.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
        << "no temporary file left";
    const std::string written = contentsOf(file);
    // The break in front shows that the setting begins a line and is not the first one, since
    // comment lines stand above it.
    EXPECT_NE(written.find("\nfullscreen = yes\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("volume"), std::string::npos) << "no default is written: " << written;
    const SettingsFile second = SettingsFile::load(file);
    EXPECT_TRUE(second.found());
    EXPECT_TRUE(second.problems().empty());
    EXPECT_EQ(second.settings(), changed);
}

TEST_F(SettingsFolder, NothingChangedNothingWritten)
{
    SettingsFile settings = SettingsFile::load(file);
    EXPECT_EQ(settings.save(Settings{}), std::nullopt);
    EXPECT_FALSE(fs::exists(file));
}

// A name written twice: the change made in the game is the one read next time.
TEST_F(SettingsFolder, AChangeOutlivesANameWrittenTwice)
{
    write(file, "mute = no\nvolume = 30\nmute = no\n");
    SettingsFile settings = SettingsFile::load(file);
    // Begins as a copy of what was loaded, so that mute is the one difference save finds.
    Settings changed = settings.settings();
    changed.mute = true;
    EXPECT_EQ(settings.save(changed), std::nullopt);
    EXPECT_TRUE(SettingsFile::load(file).settings().mute) << contentsOf(file);
    EXPECT_EQ(contentsOf(file), "mute = no\nvolume = 30\nmute = yes\n");
}

// Lines the game does not read (a newer version's setting, a typing error)
// are told, and kept as they are when the file is written.
TEST_F(SettingsFolder, AFileWithProblemsIsUsedAndWrittenWithTheLinesKept)
{
    const std::string mine = "key_walk_left = Left\nvolume = loud\njump_height = 3\n";
    write(file, mine);
    SettingsFile settings = SettingsFile::load(file);
    EXPECT_TRUE(settings.found());
    EXPECT_TRUE(settings.mayWrite());
    ASSERT_EQ(settings.problems().size(), 2u);
    EXPECT_EQ(settings.problems()[0].rfind("line 2: bad value 'loud' for volume", 0), 0u) << settings.problems()[0];
    EXPECT_EQ(settings.problems()[1], "line 3: unknown setting 'jump_height'");
    // The terminal gets the program's name and the full path, the notice in the game just the
    // file's name.
    EXPECT_EQ(settings.terminalLine(settings.problems()[1]),
              "cinderwell: " + file.string() + ": line 3: unknown setting 'jump_height'");
    EXPECT_EQ(settings.noticeLine(settings.problems()[1]), "settings.ini: line 3: unknown setting 'jump_height'");
    EXPECT_EQ(settings.settings().keys.of(Action::WalkLeft), std::vector<Key>{Key::Left}) << "the rest is used";
    Settings changed = settings.settings();
    changed.fullscreen = true;
    EXPECT_EQ(settings.save(changed), std::nullopt);
    // The new line goes to the end, and the two lines that did not read stay where they were.
    EXPECT_EQ(contentsOf(file), mine + "fullscreen = yes\n");
}

// Files the game could not read are never written: not a byte changes, and
// each says why once. None of them holds the game up.
TEST_F(SettingsFolder, AFileThatCouldNotBeReadIsNeverWritten)
{
    // Each file is made by a function, not before the loop, because the cases all use the same
    // path and the folder is emptied between them.
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* told;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directories(file); }, "is a folder, not a file"},
        {"a named pipe with no writer",
         [&] {
             fs::create_directories(file.parent_path());
             // ASSERT_EQ returns from the function it stands in, here the lambda, which therefore
             // has to return void. It does not end the test.
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         },
         "is not a regular file"},
        {"a file of 1 MiB", [&] { write(file, std::string(1 << 20, '#')); }, "is larger than 65536 bytes"},
        {"a file the player may not read",
         [&] {
             write(file, "volume = 10\n");
             fs::permissions(file, fs::perms::none);
         },
         "cannot be read (Permission denied)"},
    };
    for (const Case& c : cases) {
        if (std::string(c.what).find("may not read") != std::string::npos && ::geteuid() == 0)
            continue; // nothing is unreadable to root
        // Takes away the whole temporary folder with what the last case left at the path; make()
        // builds the folders again.
        fs::remove_all(folder);
        c.make();
        // symlink_status looks at the entry itself and opens nothing, so it does not wait at the
        // pipe.
        const auto before = fs::symlink_status(file).type();
        // The size is asked of a regular file alone, since file_size has no dependable answer for
        // a folder or a pipe.
        const auto size = fs::is_regular_file(file) ? fs::file_size(file) : 0;
        SettingsFile settings = SettingsFile::load(file);
        EXPECT_TRUE(settings.found()) << c.what;
        EXPECT_FALSE(settings.mayWrite()) << c.what;
        EXPECT_EQ(settings.settings(), Settings{}) << c.what;
        ASSERT_EQ(settings.problems().size(), 1u) << c.what;
        EXPECT_NE(settings.problems()[0].find(c.told), std::string::npos) << c.what << ": " << settings.problems()[0];
        EXPECT_NE(settings.problems()[0].find("the file is left as it is"), std::string::npos) << c.what;
        Settings changed;
        changed.mute = true;
        EXPECT_EQ(settings.save(changed), std::nullopt) << c.what << ": the load told it already";
        EXPECT_EQ(fs::symlink_status(file).type(), before) << c.what;
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(fs::file_size(file), size) << c.what;
        }
        std::error_code ignored;
        // The form with an error code does not throw, so a failure here cannot end the test.
        fs::permissions(file, fs::perms::owner_all, ignored); // so that it can be removed
    }
}

// What was read at the start may be gone by the time of a save: the file as
// it is then decides, and what cannot be read then is not written.
TEST_F(SettingsFolder, AFileThatCannotBeReadAtTheSaveIsNotWritten)
{
    write(file, "volume = 10\n");
    SettingsFile settings = SettingsFile::load(file);
    // The file was read without trouble at the load; now a folder takes its place, so the save has
    // to look at the path again and cannot rely on mayWrite() from the start.
    fs::remove(file);
    fs::create_directories(file);
    Settings changed = settings.settings();
    changed.mute = true;
    const auto problem = settings.save(changed);
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, "is a folder, not a file; the change holds for this run only");
    EXPECT_TRUE(fs::is_directory(file));
    fs::remove(file);
    write(file, "volume = 10\n");
    // A save that failed does not count the change as written. The same settings given again still
    // differ in mute, and this time the line goes into the new file.
    EXPECT_EQ(settings.save(changed), std::nullopt) << "the change waited for a file it may write";
    EXPECT_EQ(contentsOf(file), "volume = 10\nmute = yes\n");
}

TEST_F(SettingsFolder, AFileIsNotMadeLargerThanTheGameReads)
{
    // With its line break the text has 3 bytes less than the limit, 65533, so it still loads. The
    // line mute = yes with its break needs 11 more, which would make 65544.
    const std::string full = std::string(largestSettingsFile - 4, '#') + "\n";
    write(file, full);
    SettingsFile settings = SettingsFile::load(file);
    Settings changed = settings.settings();
    changed.mute = true;
    const auto problem = settings.save(changed);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("would grow larger than 65536 bytes"), std::string::npos) << *problem;
    EXPECT_EQ(contentsOf(file), full);
}

TEST_F(SettingsFolder, ALinkedFileStaysALink)
{
    const fs::path real = folder / "dotfiles" / "cinderwell.ini";
    write(real, "volume = 10\n");
    fs::create_directories(file.parent_path());
    fs::create_symlink(real, file);
    SettingsFile settings = SettingsFile::load(file);
    Settings changed = settings.settings();
    changed.mute = true;
    // A new file renamed onto this path would replace the link, so the save has to follow it and
    // write where it leads.
    EXPECT_EQ(settings.save(changed), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(contentsOf(real), "volume = 10\nmute = yes\n");
}

// A link made before the file it leads to (a dotfiles folder set up on a new
// machine): the first save makes that file, and the link stays.
TEST_F(SettingsFolder, ALinkToAFileNotMadeYetStaysALink)
{
    const fs::path real = folder / "dotfiles" / "cinderwell.ini";
    fs::create_directories(real.parent_path());
    fs::create_directories(file.parent_path());
    fs::create_symlink(real, file);
    SettingsFile settings = SettingsFile::load(file);
    // A link that leads to nothing counts as a missing file, not as one that cannot be read, so
    // the first save may go ahead.
    EXPECT_FALSE(settings.found());
    Settings changed;
    changed.volume = 25;
    EXPECT_EQ(settings.save(changed), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(file));
    // Compared by reading, not byte for byte, since a new file also holds its comment lines.
    EXPECT_EQ(readSettings(contentsOf(real)).settings, changed);
}

// Two games on one settings file: each save writes only what its own run
// changed, into the file as it is then, so neither loses the other's change
// nor a line written by hand meanwhile; the later choice of one setting holds.
TEST_F(SettingsFolder, TwoGamesSavingInTurnKeepEachOthersChanges)
{
    write(file, "# mine\nvolume = 40\n");
    SettingsFile one = SettingsFile::load(file);
    // Both load the same text before either saves, so from here on each has an older picture of
    // the file than what is on disk.
    SettingsFile two = SettingsFile::load(file);
    Settings oneWants = one.settings();
    Settings twoWants = two.settings();

    oneWants.mute = true;
    EXPECT_EQ(one.save(oneWants), std::nullopt);
    std::ofstream(file, std::ios::app) << "# added by hand\nkey_jump = Up\n";
    twoWants.volume = 60;
    EXPECT_EQ(two.save(twoWants), std::nullopt);
    // The second game never saw mute = yes or the line added by hand. Both stay, because its save
    // read the file again and changed the volume's line alone.
    EXPECT_EQ(contentsOf(file), "# mine\nvolume = 60\nmute = yes\n# added by hand\nkey_jump = Up\n");

    // The second game mutes and unmutes: its later choice holds, and the
    // first game's next save does not bring its own older one back.
    twoWants.mute = true;
    EXPECT_EQ(two.save(twoWants), std::nullopt);
    twoWants.mute = false;
    // Mute was no when this game loaded the file, so a comparison with the loaded settings would
    // find no change here and leave yes standing. The save has to compare with what this run saved
    // last.
    EXPECT_EQ(two.save(twoWants), std::nullopt);
    oneWants.fullscreen = true;
    // oneWants still says mute is on, but this game has saved that already, so only fullscreen is
    // new and the no of the second game stays.
    EXPECT_EQ(one.save(oneWants), std::nullopt);
    EXPECT_EQ(contentsOf(file),
              "# mine\nvolume = 60\nmute = no\n# added by hand\nkey_jump = Up\nfullscreen = yes\n");
    const Settings read = SettingsFile::load(file).settings();
    EXPECT_EQ(read.volume, 60);
    EXPECT_FALSE(read.mute);
    EXPECT_TRUE(read.fullscreen);
    EXPECT_EQ(read.keys.of(Action::Jump), std::vector<Key>{Key::Up});
}

TEST_F(SettingsFolder, AFolderThatCannotBeMadeKeepsTheChangeForTheRun)
{
    // A plain file now has the name the settings folder needs, so the folder cannot be made. The
    // load takes this for a missing file, and the trouble shows at the save.
    write(folder / "cinderwell", "a file where the folder should be");
    SettingsFile settings = SettingsFile::load(file);
    EXPECT_FALSE(settings.found());
    Settings changed;
    changed.mute = true;
    const auto problem = settings.save(changed);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("the change holds for this run only"), std::string::npos) << *problem;
    // The file in the way is left with its text and is not replaced by a folder.
    EXPECT_EQ(contentsOf(folder / "cinderwell"), "a file where the folder should be");
}

TEST(SettingsFile, WithoutAHomeNothingIsKept)
{
    // With no path there is no file to name, so the line for the terminal has just the program's
    // name before the problem. The load has told it, and the save below stays silent.
    SettingsFile settings = SettingsFile::load(std::nullopt);
    EXPECT_FALSE(settings.mayWrite());
    ASSERT_EQ(settings.problems().size(), 1u);
    EXPECT_EQ(settings.terminalLine(settings.problems()[0]),
              "cinderwell: neither XDG_CONFIG_HOME nor HOME is set: settings are not kept");
    Settings changed;
    changed.mute = true;
    EXPECT_EQ(settings.save(changed), std::nullopt);
}

// The inputs kept for the settings fuzzer, and the ones that once broke the
// reader or the writer: each keeps every promise of settings_round_trip.
TEST(KeptSettingsInputs, KeepEveryPromise)
{
    std::size_t seen = 0;
    for (const auto& entry : fs::directory_iterator(CINDERWELL_SETTINGS_CORPUS)) {
        // The result is empty when all promises hold, else it says which one broke.
        const auto broken = settings_round_trip::brokenPromise(contentsOf(entry.path()));
        EXPECT_FALSE(broken) << entry.path() << ": " << *broken;
        seen += 1;
    }
    // A loop over an empty folder would pass without checking anything, so at least four inputs
    // have to be seen.
    EXPECT_GE(seen, 4u);
}
