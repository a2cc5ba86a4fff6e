/*
 * Checks how command-line arguments become options, problems and text for the player. Three of the
 * tests are tables: a row holds arguments and what they must give, the loop passes them through
 * parse, which adds the program's name, and the joined arguments label a failure. Mistakes come
 * back in two lists that the tests keep apart: problems, for an unknown argument or a bad
 * --window, and runProblems, for options of a run such as --seed, --replay and --export. The last
 * test reads and writes window sizes directly.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The name goes in before the pointers are taken, since inserting may move the strings. The
// pointers hold until parse returns, and argv has no closing null here, so parseCommandLine must
// go by the count.
CommandLineOptions parse(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "cinderwell");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The flags stand in the order of a row's values. problems counts options.problems alone, so an
// entry in runProblems would not show up in this table.
struct Case {
    std::vector<std::string> arguments;
    bool help, version, author, fullscreen, mute;
    std::optional<WindowSize> window;
    std::size_t problems;
};

} // namespace

TEST(CommandLine, EachOptionAsATable)
{
    // A problem does not stop the reading: "-showauthor", "x" gives the credit and one problem.
    // Unknown arguments count one by one, so "-ShowAuthor", "--showauthor", "extra" makes 3,
    // whereas "--window" with a bad value makes 1 for the pair. 99x600 and 800x16385 lie just
    // outside the range, whose ends 100 and 16384 are accepted in the window size test.
    const std::vector<Case> cases{
        {{}, false, false, false, false, false, std::nullopt, 0},
        {{"--help"}, true, false, false, false, false, std::nullopt, 0},
        {{"-h"}, true, false, false, false, false, std::nullopt, 0},
        {{"--version"}, false, true, false, false, false, std::nullopt, 0},
        {{"--fullscreen"}, false, false, false, true, false, std::nullopt, 0},
        {{"--mute"}, false, false, false, false, true, std::nullopt, 0},
        {{"-showauthor"}, false, false, true, false, false, std::nullopt, 0},
        {{"--window", "1024x768"}, false, false, false, false, false, WindowSize{1024, 768}, 0},
        {{"--window=640x480"}, false, false, false, false, false, WindowSize{640, 480}, 0},
        {{"-showauthor", "--mute", "-showauthor"}, false, false, true, false, true, std::nullopt, 0},
        // -showauthor anywhere among the arguments, exact and case-sensitive.
        {{"-showauthor", "x"}, false, false, true, false, false, std::nullopt, 1},
        {{"--fullscreen", "-showauthor"}, false, false, true, true, false, std::nullopt, 0},
        // As the game always had it: only the exact spelling shows the credit.
        {{"-ShowAuthor", "--showauthor", "extra"}, false, false, false, false, false, std::nullopt, 3},
        {{"-ShowAuthor", "--showauthor", "-showauthor ", "showauthor", "-show"}, false, false, false, false, false,
         std::nullopt, 5},
        // --mute with two dashes, exactly.
        {{"-mute", "--Mute", "--mute=1", "mute"}, false, false, false, false, false, std::nullopt, 4},
        {{"--bogus", "--fullscreen"}, false, false, false, true, false, std::nullopt, 1},
        {{"--window"}, false, false, false, false, false, std::nullopt, 1},
        {{"--window", "1024"}, false, false, false, false, false, std::nullopt, 1},
        {{"--window", "99x600"}, false, false, false, false, false, std::nullopt, 1},
        {{"--window", "800x16385"}, false, false, false, false, false, std::nullopt, 1},
        {{"--window", "-800x600"}, false, false, false, false, false, std::nullopt, 1},
        {{"--window", "800x600x2"}, false, false, false, false, false, std::nullopt, 1},
        {{"--window", " 800x600"}, false, false, false, false, false, std::nullopt, 1},
        {{"--mute=yes"}, false, false, false, false, false, std::nullopt, 1},
        {{"--help", "--bogus"}, true, false, false, false, false, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += argument + " ";
        const CommandLineOptions options = parse(c.arguments);
        EXPECT_EQ(options.showHelp, c.help) << shown;
        EXPECT_EQ(options.showVersion, c.version) << shown;
        EXPECT_EQ(options.showAuthor, c.author) << shown;
        EXPECT_EQ(options.fullscreen, c.fullscreen) << shown;
        EXPECT_EQ(options.mute, c.mute) << shown;
        EXPECT_EQ(options.window, c.window) << shown;
        EXPECT_EQ(options.problems.size(), c.problems) << shown;
    }
}

TEST(CommandLine, AProblemNamesTheArgumentAndPointsToHelp)
{
    const CommandLineOptions unknown = parse({"--seeed"});
    // ASSERT and not EXPECT, since the lines below read problems[0], which an empty list does not
    // have.
    ASSERT_EQ(unknown.problems.size(), 1u);
    EXPECT_NE(unknown.problems[0].find("'--seeed'"), std::string::npos) << unknown.problems[0];
    EXPECT_NE(unknown.problems[0].find("cinderwell --help"), std::string::npos) << unknown.problems[0];

    const CommandLineOptions malformed = parse({"--window", "big"});
    ASSERT_EQ(malformed.problems.size(), 1u);
    EXPECT_NE(malformed.problems[0].find("'big'"), std::string::npos) << malformed.problems[0];
    EXPECT_EQ(malformed.problems[0].find('\n'), std::string::npos) << "one line";
}

// Every option is read once, by the one table: an option that lacks its
// value is named, and the option that follows it is read as the option it
// is, never taken for the value (a value that only looks like an option,
// such as "-800x600" or "-1", is still taken, and refused as a value).
TEST(CommandLine, AnOptionIsNeverTakenForTheValueOfAnother)
{
    // named and stopsRun are parts of the expected line, one for each list, and an empty one
    // demands an empty list. In the row "--window", "--seed", "5" the first option is left without
    // a value and --seed still takes 5, so problems has one line, runProblems none, and seed is 5.
    // In the last row "-800x600" is taken and refused, and the --mute after it still counts.
    const struct {
        std::vector<std::string> arguments;
        const char* named; // the one problem, in part; empty for none
        const char* stopsRun; // the one problem with the run, in part; empty for none
        bool mute, author;
        std::optional<WindowSize> window;
        std::optional<std::uint32_t> seed;
        std::optional<std::filesystem::path> replay;
        bool headless;
    } cases[] = {
        {{"--window", "--replay", "run.cwrec", "--headless"}, "--window needs a value", "", false, false,
         std::nullopt, std::nullopt, "run.cwrec", true},
        {{"--window", "--seed", "5"}, "--window needs a value", "", false, false, std::nullopt, 5u, std::nullopt,
         false},
        {{"--window", "--mute"}, "--window needs a value", "", true, false, std::nullopt, std::nullopt, std::nullopt,
         false},
        {{"--window", "--seed=7"}, "--window needs a value", "", false, false, std::nullopt, 7u, std::nullopt, false},
        {{"--seed", "--window", "640x480"}, "", "--seed needs a value", false, false, WindowSize{640, 480},
         std::nullopt, std::nullopt, false},
        {{"--replay", "-showauthor"}, "", "--replay needs a value", false, true, std::nullopt, std::nullopt,
         std::nullopt, false},
        {{"--window", "-800x600", "--mute"}, "'-800x600'", "", true, false, std::nullopt, std::nullopt, std::nullopt,
         false},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += argument + " ";
        const CommandLineOptions options = parse(c.arguments);
        // A failed ASSERT returns from the function it stands in, here only the lambda, so the
        // checks after the call still run for that row. It needs a function that returns void, so
        // the lambda must not return a value.
        const auto expectOneLine = [&shown](const std::vector<std::string>& lines, std::string_view part) {
            if (part.empty()) {
                EXPECT_TRUE(lines.empty()) << shown << ": " << (lines.empty() ? "" : lines[0]);
                return;
            }
            ASSERT_EQ(lines.size(), 1u) << shown;
            EXPECT_NE(lines[0].find(part), std::string::npos) << shown << ": " << lines[0];
        };
        expectOneLine(options.problems, c.named);
        expectOneLine(options.runProblems, c.stopsRun);
        EXPECT_EQ(options.mute, c.mute) << shown;
        EXPECT_EQ(options.showAuthor, c.author) << shown;
        EXPECT_EQ(options.window, c.window) << shown;
        EXPECT_EQ(options.run.seed, c.seed) << shown;
        EXPECT_EQ(options.run.replay, c.replay) << shown;
        EXPECT_EQ(options.run.headless, c.headless) << shown;
    }
}

// As the game always read it: the program's own name counts for the credit.
// --export and its stretch: the seconds read, and the run refused (one
// line) where they cannot be read or do not go with the rest.
TEST(CommandLine, ExportAndItsStretch)
{
    // from and to are what must have been read even when the run is refused: "--from 5 --to 5"
    // keeps both values and fails only on their order, while "--from -1" leaves from empty.
    struct ExportCase {
        std::vector<std::string> arguments;
        std::optional<double> from, to;
        std::string problem; // a part of the one run problem; empty: none
    };
    // The refused seconds go wrong in different ways: a minus sign, an exponent (1e3), a word that
    // common number parsers accept (nan) and a value too large (86401).
    const std::vector<ExportCase> cases{
        {{"--replay", "run.cwrec", "--export", "clip.gif"}, std::nullopt, std::nullopt, ""},
        {{"--replay", "run.cwrec", "--export", "clip.gif", "--from", "2.5", "--to=12"}, 2.5, 12.0, ""},
        {{"--replay", "run.cwrec", "--export", "clip.gif", "--to", "0.5"}, std::nullopt, 0.5, ""},
        {{"--export", "clip.gif"}, std::nullopt, std::nullopt, "--export goes with --replay"},
        {{"--replay", "run.cwrec", "--from", "3"}, 3.0, std::nullopt, "go with --export"},
        {{"--replay", "run.cwrec", "--export", "clip.gif", "--headless"}, std::nullopt, std::nullopt,
         "leave out --headless"},
        {{"--replay", "run.cwrec", "--export", "clip.gif", "--from", "5", "--to", "5"}, 5.0, 5.0,
         "--to must come after --from"},
        {{"--replay", "run.cwrec", "--export", "clip.gif", "--from", "-1"}, std::nullopt, std::nullopt,
         "--from takes seconds"},
        {{"--replay", "run.cwrec", "--export", "clip.gif", "--to", "1e3"}, std::nullopt, std::nullopt,
         "--to takes seconds"},
        {{"--replay", "run.cwrec", "--export", "clip.gif", "--to", "nan"}, std::nullopt, std::nullopt,
         "--to takes seconds"},
        {{"--replay", "run.cwrec", "--export", "clip.gif", "--from", "86401"}, std::nullopt, std::nullopt,
         "--from takes seconds"},
        {{"--replay", "run.cwrec", "--export"}, std::nullopt, std::nullopt, "--export needs a value"},
    };
    for (const ExportCase& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += argument + " ";
        const CommandLineOptions options = parse(c.arguments);
        EXPECT_EQ(options.run.from, c.from) << shown;
        EXPECT_EQ(options.run.to, c.to) << shown;
        // An accepted row must also carry the clip's path. Refused rows skip that check, since
        // some of them have no usable --export.
        if (c.problem.empty()) {
            EXPECT_TRUE(options.runProblems.empty()) << shown;
            EXPECT_EQ(options.run.exportClip, std::filesystem::path("clip.gif")) << shown;
            continue;
        }
        ASSERT_EQ(options.runProblems.size(), 1u) << shown;
        EXPECT_NE(options.runProblems[0].find(c.problem), std::string::npos) << shown << options.runProblems[0];
    }
}

TEST(CommandLine, TheProgramNameCountsForTheCredit)
{
    // With a count of 1 the only argument is the program's own name, so the credit has to be found
    // in argv[0].
    const char* named[] = {"-showauthor"};
    EXPECT_TRUE(parseCommandLine(1, named).showAuthor);
    const char* plain[] = {"cinderwell"};
    EXPECT_FALSE(parseCommandLine(1, plain).showAuthor);
    // Not even a name: argv is null and must not be read when the count is 0, and that alone is no
    // problem to report.
    const CommandLineOptions none = parseCommandLine(0, nullptr);
    EXPECT_FALSE(none.showAuthor);
    EXPECT_TRUE(none.problems.empty() && none.runProblems.empty());
}

TEST(CommandLine, HelpNamesEveryOptionAndTheSettingsFile)
{
    // The path is handed in, so finding it in the text shows that usageText prints the settings
    // file it was given.
    const std::string help = usageText("/home/someone/.config/cinderwell/settings.ini");
    for (const char* expected : {"--help", "-h", "--version", "--fullscreen", "--window WIDTHxHEIGHT", "--mute",
                                 "-showauthor", "Esc or P", "F1", "F11",
                                 "/home/someone/.config/cinderwell/settings.ini", "XDG_CONFIG_HOME"})
        EXPECT_NE(help.find(expected), std::string::npos) << expected;
}

TEST(CommandLine, VersionNamesTheProgramItsVersionAndLicence)
{
    const std::string version = versionText();
    // rfind from position 0 can match only at the start, so this asks whether the text begins with
    // that line. The "\n" joined to the macro means nothing may follow the version on it.
    EXPECT_EQ(version.rfind("cinderwell " CINDERWELL_VERSION "\n", 0), 0u) << version;
    EXPECT_NE(version.find("MIT"), std::string::npos);
}

TEST(WindowSizes, WrittenAsTheyAreRead)
{
    const WindowSize size{1280, 720};
    // An empty optional equals no size, so this fails both when the written form is not read and
    // when it is read as another size.
    EXPECT_EQ(parseWindowSize(formatWindowSize(size)), size);
    EXPECT_EQ(parseWindowSize("100x100"), (WindowSize{100, 100}));
    EXPECT_EQ(parseWindowSize("16384x16384"), (WindowSize{16384, 16384}));
    // Refused in turn: sides below 100, no digits at all, a capital X, and a width of twenty
    // digits, which is more than 64 bits hold and must not wrap round into the range.
    EXPECT_FALSE(parseWindowSize("1x1"));
    EXPECT_FALSE(parseWindowSize("x"));
    EXPECT_FALSE(parseWindowSize("800X600"));
    EXPECT_FALSE(parseWindowSize("99999999999999999999x600"));
}
