/*
 * Turns the program's arguments into CommandLineOptions and writes the texts of --help and
 * --version. The options table drives both the parser and the help: parseCommandLine splits each
 * argument at its "=", finds its row, settles where the value comes from and lets the row's apply
 * function store it. A problem goes through note, which files it by the row's kind as one that
 * stops the run or one that is only named. Once every argument is read and no run option has
 * failed, the run options are checked against each other.
 */
#include "CommandLine.h"

#include "Recording.h"
#include "TextParsing.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#ifndef CINDERWELL_VERSION
#error "the build defines CINDERWELL_VERSION from the project's version"
#endif

// --replay's help names the largest recording a replay reads.
static_assert(largestRecording == std::size_t{64} << 20, "--replay's help says 64 MiB");

namespace {

using Problem = std::optional<std::string>;

// What an option is for: a problem with an option of the run (its seed and
// recordings) stops the run; any other is named and the game starts anyway.
enum class Kind { Game, Run };

// One row per option, and every option is read here once. An option with a
// valueName takes a value; apply gets it (empty for a flag) and returns a
// problem line, or nothing when the value is good. A new option is one more
// row.
struct Option {
    std::string_view name;      // "--window"
    std::string_view shortName; // "-h", or empty
    std::string_view valueName; // "WIDTHxHEIGHT", or empty for a flag
    std::string_view help;
    // Decides which list a problem with this option lands in, see note.
    Kind kind;
    // A plain function pointer, so a row's lambda can capture nothing and reaches the options only
    // through its parameter.
    Problem (*apply)(CommandLineOptions& options, std::string_view value);
};

// The value in double quotes, as the run options' problems show it.
std::string quoted(std::string_view value)
{
    std::string text(1, '"');
    text.append(value);
    text.push_back('"');
    return text;
}

// A time in the run for --from and --to: seconds, whole or with a decimal
// point ("12", "7.5"), up to a day.
std::optional<double> secondsOfRun(std::string_view text)
{
    // A day is 86400 seconds, the number readSeconds names in its message; the limit itself is
    // still accepted.
    constexpr double mostSeconds = 24.0 * 60.0 * 60.0;
    double seconds = 0.0;
    const char* end = text.data() + text.size();
    // The fixed format knows no exponent, so "1e3" stops at the "e" and fails the test that the
    // whole text was used, as "12s" does. "inf" and "nan" do parse, which is why the value must
    // also be finite.
    const auto [stop, error] = std::from_chars(text.data(), end, seconds, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(seconds) || seconds < 0.0 ||
        seconds > mostSeconds)
        return std::nullopt;
    return seconds;
}

// The field is overwritten even when the value is bad: "--from 5 --from x" leaves it empty, along
// with a problem line that stops the run.
Problem readSeconds(std::optional<double>& into, std::string_view option, std::string_view value)
{
    into = secondsOfRun(value);
    if (into)
        return std::nullopt;
    return std::string(option) + " takes seconds of the run, such as 12 or 7.5 (up to 86400), not " + quoted(value);
}

// An empty name can come from "--record=" or from an empty argument. It leaves the field as it
// was, unlike readSeconds.
Problem readFileName(std::optional<std::filesystem::path>& into, std::string_view option, std::string_view value)
{
    if (value.empty())
        return std::string(option) + " needs a file name";
    into = std::filesystem::path(value);
    return std::nullopt;
}

// The rows stand in the order --help prints them. The count has to grow with the table: one too
// small does not compile, and one too large leaves a blank row, whose empty name would match an
// empty argument and whose apply is null. An option given twice writes the same field twice, so
// "--seed 5 --seed 7" starts from 7.
const std::array<Option, 15> options{{
    {"--help", "-h", "", "show this help and exit", Kind::Game,
     [](CommandLineOptions& o, std::string_view) -> Problem {
         o.showHelp = true;
         return std::nullopt;
     }},
    {"--version", "", "", "show the version and licence and exit", Kind::Game,
     [](CommandLineOptions& o, std::string_view) -> Problem {
         o.showVersion = true;
         return std::nullopt;
     }},
    {"--fullscreen", "", "", "start in full screen", Kind::Game,
     [](CommandLineOptions& o, std::string_view) -> Problem {
         o.fullscreen = true;
         return std::nullopt;
     }},
    {"--window", "", "WIDTHxHEIGHT", "start in a window of this size, e.g. 1024x768", Kind::Game,
     [](CommandLineOptions& o, std::string_view value) -> Problem {
         // Assigned before it is tested, so a bad size also drops one given earlier, and the
         // window is left to the settings file.
         o.window = parseWindowSize(value);
         if (o.window)
             return std::nullopt;
         return "--window needs WIDTHxHEIGHT, each side " + std::to_string(minimumWindowSide) + " to " +
                std::to_string(maximumWindowSide) + " (e.g. 1024x768), not '" + std::string(value) + "'";
     }},
    {"--mute", "", "", "start with the sound off", Kind::Game,
     [](CommandLineOptions& o, std::string_view) -> Problem {
         o.mute = true;
         return std::nullopt;
     }},
    {"--seed", "", "N", "start a new world from seed N (0 to 4294967295) instead of the clock", Kind::Run,
     [](CommandLineOptions& o, std::string_view value) -> Problem {
         // Covers all of std::uint32_t, so 0 is a seed like any other; no seed at all is the empty
         // optional.
         o.run.seed = wholeNumber<std::uint32_t>(value, 0, std::numeric_limits<std::uint32_t>::max());
         if (o.run.seed)
             return std::nullopt;
         return "--seed takes a whole number from 0 to 4294967295, not " + quoted(value);
     }},
    {"--new", "", "", "start a new world instead of the one kept from the last run", Kind::Run,
     [](CommandLineOptions& o, std::string_view) -> Problem {
         o.run.newWorld = true;
         return std::nullopt;
     }},
    {"--record", "", "FILE", "write the run to FILE as well as to the last-run file", Kind::Run,
     [](CommandLineOptions& o, std::string_view value) { return readFileName(o.run.record, "--record", value); }},
    {"--replay", "", "FILE", "play recording FILE (up to 64 MiB) in the window", Kind::Run,
     [](CommandLineOptions& o, std::string_view value) { return readFileName(o.run.replay, "--replay", value); }},
    {"--headless", "", "", "with --replay: no window, as fast as it goes", Kind::Run,
     [](CommandLineOptions& o, std::string_view) -> Problem {
         o.run.headless = true;
         return std::nullopt;
     }},
    {"--export", "", "CLIP", "with --replay: draw it into the GIF file CLIP, no window shown",
     Kind::Run,
     [](CommandLineOptions& o, std::string_view value) { return readFileName(o.run.exportClip, "--export", value); }},
    {"--from", "", "SECONDS", "with --export: the clip starts this far into the run", Kind::Run,
     [](CommandLineOptions& o, std::string_view value) { return readSeconds(o.run.from, "--from", value); }},
    {"--to", "", "SECONDS", "with --export: the clip ends this far into the run", Kind::Run,
     [](CommandLineOptions& o, std::string_view value) { return readSeconds(o.run.to, "--to", value); }},
    {"--workers", "", "N", "world step workers (the world is the same for any number)", Kind::Run,
     [](CommandLineOptions& o, std::string_view value) -> Problem {
         o.run.workers = wholeNumber<std::int32_t>(value, 1, mostWorkers);
         if (o.run.workers)
             return std::nullopt;
         return "--workers takes a whole number from 1 to " + std::to_string(mostWorkers) + ", not " + quoted(value);
     }},
    // Exactly as the game has always spelled it: one dash, lower case.
    {"-showauthor", "", "", "show the credit line", Kind::Game,
     [](CommandLineOptions& o, std::string_view) -> Problem {
         o.showAuthor = true;
         return std::nullopt;
     }},
}};

// Begins with a space because note appends it straight to the problem's text.
constexpr std::string_view seeHelp = " (see cinderwell --help)";

// Returns null for a name not in the table. The test for an empty short name matters: without it
// an empty argument would match the first row that has none, --version.
const Option* findOption(std::string_view name)
{
    for (const Option& option : options)
        if (name == option.name || (!option.shortName.empty() && name == option.shortName))
            return &option;
    return nullptr;
}

// An argument taken apart: "--window=1024x768" is the name "--window" and
// the value "1024x768"; only options with two dashes carry one so.
struct Argument {
    std::string_view name;
    // "--seed=" attaches an empty value, which is not the same as attaching none: only the latter
    // lets the parser look at the next argument.
    std::optional<std::string_view> attached;
};

// Only the first "=" divides, so "--record=a=b" names the file "a=b", while "-h=1" stays whole and
// is not found. The parts are views into the argument and last only as long as its text.
Argument split(std::string_view argument)
{
    const std::size_t equals = argument.find('=');
    if (!argument.starts_with("--") || equals == std::string_view::npos)
        return {argument, std::nullopt};
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

// Tells whether an argument may not serve as another option's value. "--seed=5" counts as an
// option through its name; "-5" or an unknown "--other" does not, and is taken as the value.
bool isOption(std::string_view argument)
{
    return findOption(split(argument).name) != nullptr;
}

// A problem of a run option stops the run; any other is named on the way to
// the game, with a pointer to --help.
void note(CommandLineOptions& parsed, Kind kind, std::string problem)
{
    // Run problems go without the pointer to --help.
    if (kind == Kind::Run)
        parsed.runProblems.push_back(std::move(problem));
    else
        parsed.problems.push_back(std::move(problem) + std::string(seeHelp));
}

} // namespace

CommandLineOptions parseCommandLine(int argc, const char* const argv[])
{
    CommandLineOptions parsed;
    // argc may be 0, and then there is no argv[0] to look at.
    parsed.showAuthor = argc > 0 && std::string_view(argv[0]) == "-showauthor";
    for (int i = 1; i < argc; ++i) {
        const auto [name, attached] = split(argv[i]);
        const Option* option = findOption(name);
        if (option == nullptr) {
            // Only the wording depends on the dash. Either way the whole argument is quoted, with
            // any "=" part, and it counts as a game problem, so the game still starts.
            const bool looksLikeOption = name.starts_with("-");
            note(parsed, Kind::Game,
                 std::string(looksLikeOption ? "unknown option '" : "unexpected argument '") + argv[i] + "'");
            continue;
        }
        std::string_view value;
        if (!option->valueName.empty()) {
            // An attached value wins even when empty: in "--seed= 5" the seed gets the empty text,
            // and "5" is then named as an unexpected argument. Otherwise the next argument is the
            // value, and moving i past it keeps it from being read again as an argument of its
            // own.
            if (attached)
                value = *attached;
            else if (i + 1 < argc && !isOption(argv[i + 1]))
                value = argv[++i];
            else {
                // i stays where it is, so the option that stood in the value's place is read in
                // the next round.
                note(parsed, option->kind, std::string(option->name) + " needs a value");
                continue;
            }
        } else if (attached) {
            // A flag with a value is left out altogether: "--mute=1" does not mute.
            note(parsed, option->kind, std::string(option->name) + " takes no value");
            continue;
        }
        if (auto problem = option->apply(parsed, value))
            note(parsed, option->kind, *problem);
    }
    // Options each read well may still ask for a run that cannot be.
    if (parsed.runProblems.empty())
        if (auto conflict = conflictOf(parsed.run))
            parsed.runProblems.push_back(*conflict);
    // The check of the options against each other was skipped if a run option had failed, as its
    // field may be empty and the conflict found would only follow from that.
    return parsed;
}

// The list of options is built from the table, but the controls are fixed text here: a changed
// default key has to be changed in this text by hand.
std::string usageText(const std::string& settingsLocation)
{
    std::string text = "Usage: cinderwell [OPTION]...\n"
                       "A falling-sand digging game.\n\nOptions:\n";
    for (const Option& option : options) {
        std::string names = "  ";
        if (!option.shortName.empty())
            names.append(option.shortName).append(", ");
        names.append(option.name);
        if (!option.valueName.empty())
            names.append(" ").append(option.valueName);
        // The help texts start in column 28. The widest row now, "  --window WIDTHxHEIGHT", takes
        // 23 characters; one of 28 or more would push its own help text right, two spaces after
        // the name.
        if (names.size() < 28)
            names.resize(28, ' ');
        else
            names += "  ";
        text += names + std::string(option.help) + "\n";
    }
    text += "\nAn option the game does not know is named on stderr and the game starts anyway.\n"
            "\nControls (the defaults; the settings file can change every key):\n"
            "  A / D             walk left / right\n"
            "  W                 jump; in a liquid, swim up\n"
            "  S                 in a liquid, swim down\n"
            "  left button       digging beam toward the pointer\n"
            "  right button      spray the chosen material toward the pointer\n"
            "  1 ... 9           choose the material: 1 nothing, 2 dirt, 3 water, 4 acid,\n"
            "                    5 oil, 6 fire, 7 plant, 8 stone, 9 sand\n"
            "  Esc or P          pause and resume\n"
            "  F1                show or hide the help\n"
            "  F11               switch between window and full screen\n"
            "  M                 sound on or off\n"
            "  F12               a screenshot of the window\n"
            "  F10               a clip of the last ten seconds (an animated GIF)\n"
            "  close the window  quit\n"
            "\nA pad (Xbox layout; the settings file can change every control):\n"
            "  left stick, d-pad walk; up: jump or swim up; down: swim down\n"
            "  A                 jump; in a liquid, swim up\n"
            "  right stick       aim (a ring marks where); the mouse aims too\n"
            "  right trigger     digging beam\n"
            "  left trigger      spray the chosen material\n"
            "  LB / RB           previous / next material\n"
            "  Start             pause and resume\n"
            "  Back              show or hide the help\n"
            "\nThe world is kept between runs in $XDG_STATE_HOME/cinderwell/world.save\n"
            "(~/.local/state/cinderwell/world.save when XDG_STATE_HOME is not set): the\n"
            "game saves it when it ends and goes on with it, paused, on the next start.\n"
            "--new or --seed N starts a new world; the one it replaces is kept as\n"
            "world.save.previous.\n"
            "\nScreenshots and clips go to the Cinderwell folder of your pictures folder\n"
            "(XDG_PICTURES_DIR of user-dirs.dirs, else ~/Pictures). A recording becomes a\n"
            "clip with: cinderwell --replay last-run.cwrec --export clip.gif --from 5 --to 15\n"
            "\nSettings are kept in " +
            settingsLocation +
            "\n($XDG_CONFIG_HOME/cinderwell/settings.ini, or ~/.config/cinderwell/settings.ini\n"
            "when XDG_CONFIG_HOME is not set). The game writes it only when you change\n"
            "something while playing (full screen, sound, window size).\n";
    return text;
}

// The version is joined to its neighbours by the compiler, so CINDERWELL_VERSION must be a string
// literal. Recordings carry the same macro's value through gameVersion.
std::string versionText()
{
    return "cinderwell " CINDERWELL_VERSION "\n"
           "Copyright (c) 2026 the Cinderwell developers\n"
           "Released under the MIT licence: you may use, copy, change and share it freely;\n"
           "it comes with no warranty. The full text comes with the game: LICENSE in\n"
           "its source, /usr/share/doc/cinderwell/copyright in its package.\n";
}
