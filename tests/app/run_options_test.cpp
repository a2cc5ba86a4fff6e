// The seed and recording options, and where the last run is kept.
#include "CommandLine.h"
#include "RunOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

// The run options as the command line's one table reads them, or the first
// line that stops the run.
std::variant<RunOptions, std::string> parse(std::vector<const char*> arguments)
{
    // parseCommandLine takes a count and an array as main does, so a program name fills slot 0; an
    // empty list still passes one entry.
    arguments.insert(arguments.begin(), "cinderwell");
    const CommandLineOptions options = parseCommandLine(static_cast<int>(arguments.size()), arguments.data());
    // Of several problems just the first comes back, so a test that provokes more than one sees
    // the earliest.
    if (!options.runProblems.empty())
        return options.runProblems.front();
    return options.run;
}

// The text "(accepted)" equals none of the expected messages, so arguments let through by mistake
// show up as a readable mismatch instead of an exception from std::get.
std::string errorOf(std::vector<const char*> arguments)
{
    const auto result = parse(std::move(arguments));
    return std::holds_alternative<std::string>(result) ? std::get<std::string>(result) : "(accepted)";
}

} // namespace

TEST(RunOptions, ReadsEveryOptionAndLeavesTheRestAlone)
{
    // 4294967295 is 2^32 - 1, the largest seed taken; the refusal test tries the number after it.
    // "-showauthor" is no run option and must not count as a problem here.
    const auto result = parse({"-showauthor", "--seed", "4294967295", "--record", "run.cwrec", "--workers", "3"});
    // The streamed std::get<std::string> is evaluated on failure alone, when the variant does hold
    // the string.
    ASSERT_TRUE(std::holds_alternative<RunOptions>(result)) << std::get<std::string>(result);
    const RunOptions& options = std::get<RunOptions>(result);
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.record, std::filesystem::path("run.cwrec"));
    EXPECT_EQ(options.workers, 3);
    EXPECT_FALSE(options.replay);
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.newWorld) << "the kept world goes on";
    EXPECT_TRUE(std::get<RunOptions>(parse({"--new"})).newWorld);

    const auto replay = std::get<RunOptions>(parse({"--headless", "--replay", "a.cwrec"}));
    EXPECT_EQ(replay.replay, std::filesystem::path("a.cwrec"));
    EXPECT_TRUE(replay.headless);
    EXPECT_FALSE(std::get<RunOptions>(parse({})).seed) << "the clock decides";
}

TEST(RunOptions, RefusesWhatCannotBeMeant)
{
    // Messages are compared whole, so a change of wording in the parser has to be repeated here.
    // The seed rows go one below the range (-1), one above it (4294967296) and add a trailing
    // letter (12x).
    const struct {
        std::vector<const char*> arguments;
        const char* error;
    } cases[] = {
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295, not \"-1\""},
        {{"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295, not \"4294967296\""},
        {{"--seed", "12x"}, "--seed takes a whole number from 0 to 4294967295, not \"12x\""},
        {{"--workers", "0"}, "--workers takes a whole number from 1 to 256, not \"0\""},
        {{"--record", ""}, "--record needs a file name"},
        {{"--headless"}, "--headless goes with --replay FILE"},
        {{"--replay", "a", "--seed", "3"},
         "--replay plays the recording's own seed and records nothing: leave out --seed and --record"},
        {{"--replay", "a", "--new"}, "--replay plays the recording's own world and keeps none: leave out --new"},
        {{"--new=yes"}, "--new takes no value"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.arguments), c.error) << c.arguments[0];
}

TEST(RunOptions, FileNamesAreMeantFromTheFolderTheGameWasStartedIn)
{
    // One relative and one absolute name go through the same call: the first is joined to the
    // folder, the second stays as it is.
    RunOptions options;
    options.record = "runs/mine.cwrec";
    options.replay = "/tmp/theirs.cwrec";
    const RunOptions resolved = fromCallerFolder(options, "/home/player");
    EXPECT_EQ(resolved.record, std::filesystem::path("/home/player/runs/mine.cwrec"));
    EXPECT_EQ(resolved.replay, std::filesystem::path("/tmp/theirs.cwrec"));
    // With no folder, or one that is itself relative, there is nothing firm to join to, and the
    // relative name comes back unchanged.
    EXPECT_EQ(fromCallerFolder(options, nullptr).record, std::filesystem::path("runs/mine.cwrec"));
    EXPECT_EQ(fromCallerFolder(options, "relative").record, std::filesystem::path("runs/mine.cwrec"));
}

TEST(LastRun, LivesUnderTheStateFolderOrItsFallback)
{
    EXPECT_EQ(lastRunPath("/state", "/home/p"), std::filesystem::path("/state/cinderwell/last-run.cwrec"));
    EXPECT_EQ(lastRunPath(nullptr, "/home/p"), std::filesystem::path("/home/p/.local/state/cinderwell/last-run.cwrec"));
    EXPECT_EQ(lastRunPath("relative", "/home/p"),
              std::filesystem::path("/home/p/.local/state/cinderwell/last-run.cwrec"))
        << "a relative XDG_STATE_HOME is ignored, as the XDG base directory rules say";
    // Without a usable state folder the home folder decides; when that is null or empty too, there
    // is no path at all.
    EXPECT_FALSE(lastRunPath(nullptr, nullptr));
    EXPECT_FALSE(lastRunPath(nullptr, ""));
}
