#include "CommandLine.h"

#include "TextParsing.h"

#include <array>

#ifndef CINDERWELL_VERSION
#error "the build defines CINDERWELL_VERSION from the project's version"
#endif

namespace {

// One row per option. An option with a valueName takes a value; apply gets
// it (empty for a flag) and returns a problem line, or nothing when the value
// is good. A new option is one more row.
struct Option {
    std::string_view name;      // "--window"
    std::string_view shortName; // "-h", or empty
    std::string_view valueName; // "WIDTHxHEIGHT", or empty for a flag
    std::string_view help;
    std::optional<std::string> (*apply)(CommandLineOptions& options, std::string_view value);
};

const std::array<Option, 11> options{{
    {"--help", "-h", "", "show this help and exit",
     [](CommandLineOptions& o, std::string_view) -> std::optional<std::string> {
         o.showHelp = true;
         return std::nullopt;
     }},
    {"--version", "", "", "show the version and licence and exit",
     [](CommandLineOptions& o, std::string_view) -> std::optional<std::string> {
         o.showVersion = true;
         return std::nullopt;
     }},
    {"--fullscreen", "", "", "start in full screen",
     [](CommandLineOptions& o, std::string_view) -> std::optional<std::string> {
         o.fullscreen = true;
         return std::nullopt;
     }},
    {"--window", "", "WIDTHxHEIGHT", "start in a window of this size, e.g. 1024x768",
     [](CommandLineOptions& o, std::string_view value) -> std::optional<std::string> {
         o.window = parseWindowSize(value);
         if (o.window)
             return std::nullopt;
         return "--window needs WIDTHxHEIGHT, each side " + std::to_string(minimumWindowSide) + " to " +
                std::to_string(maximumWindowSide) + " (e.g. 1024x768), not '" + std::string(value) + "'";
     }},
    {"--mute", "", "", "start with the sound off",
     [](CommandLineOptions& o, std::string_view) -> std::optional<std::string> {
         o.mute = true;
         return std::nullopt;
     }},
    {"--seed", "", "N", "start the run from seed N (0 to 4294967295) instead of the clock",
     [](CommandLineOptions& o, std::string_view value) { return applyRunOption(o.run, "--seed", value); }},
    {"--record", "", "FILE", "write the run to FILE as well as to the last-run file",
     [](CommandLineOptions& o, std::string_view value) { return applyRunOption(o.run, "--record", value); }},
    {"--replay", "", "FILE", "play the recording FILE back in the window",
     [](CommandLineOptions& o, std::string_view value) { return applyRunOption(o.run, "--replay", value); }},
    {"--headless", "", "", "with --replay: no window, as fast as it goes",
     [](CommandLineOptions& o, std::string_view value) { return applyRunOption(o.run, "--headless", value); }},
    {"--workers", "", "N", "world step workers (the world is the same for any number)",
     [](CommandLineOptions& o, std::string_view value) { return applyRunOption(o.run, "--workers", value); }},
    // Exactly as the game has always spelled it: one dash, lower case.
    {"-showauthor", "", "", "show the credit line",
     [](CommandLineOptions& o, std::string_view) -> std::optional<std::string> {
         o.showAuthor = true;
         return std::nullopt;
     }},
}};

constexpr std::string_view seeHelp = " (see cinderwell --help)";

const Option* findOption(std::string_view name)
{
    for (const Option& option : options)
        if (name == option.name || (!option.shortName.empty() && name == option.shortName))
            return &option;
    return nullptr;
}

std::optional<std::uint32_t> parseSide(std::string_view digits)
{
    return wholeNumber<std::uint32_t>(digits, minimumWindowSide, maximumWindowSide);
}

} // namespace

std::optional<WindowSize> parseWindowSize(std::string_view text)
{
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos)
        return std::nullopt;
    const auto width = parseSide(text.substr(0, cross));
    const auto height = parseSide(text.substr(cross + 1));
    if (!width || !height)
        return std::nullopt;
    return WindowSize{*width, *height};
}

std::string formatWindowSize(WindowSize size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

CommandLineOptions parseCommandLine(int argc, const char* const argv[])
{
    CommandLineOptions parsed;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument(argv[i]);
        std::optional<std::string_view> attached;
        if (argument.starts_with("--")) {
            const std::size_t equals = argument.find('=');
            if (equals != std::string_view::npos) {
                attached = argument.substr(equals + 1);
                argument = argument.substr(0, equals);
            }
        }
        const Option* option = findOption(argument);
        if (option == nullptr) {
            const bool looksLikeOption = argument.starts_with("-");
            parsed.problems.push_back(std::string(looksLikeOption ? "unknown option '" : "unexpected argument '") +
                                      argv[i] + "'" + std::string(seeHelp));
            continue;
        }
        std::string_view value;
        if (!option->valueName.empty()) {
            if (attached)
                value = *attached;
            else if (i + 1 < argc)
                value = argv[++i];
            else {
                parsed.problems.push_back(std::string(option->name) + " needs a value " +
                                          std::string(option->valueName) + std::string(seeHelp));
                continue;
            }
        } else if (attached) {
            parsed.problems.push_back(std::string(option->name) + " takes no value" + std::string(seeHelp));
            continue;
        }
        if (auto problem = option->apply(parsed, value))
            parsed.problems.push_back(*problem + std::string(seeHelp));
    }
    return parsed;
}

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
            "  close the window  quit\n"
            "\nSettings are kept in " +
            settingsLocation +
            "\n($XDG_CONFIG_HOME/cinderwell/settings.ini, or ~/.config/cinderwell/settings.ini\n"
            "when XDG_CONFIG_HOME is not set). The game writes it only when you change\n"
            "something while playing (full screen, sound, window size).\n";
    return text;
}

std::string versionText()
{
    return "cinderwell " CINDERWELL_VERSION "\n"
           "Copyright (c) 2026 the Cinderwell developers\n"
           "Released under the MIT licence: you may use, copy, change and share it freely;\n"
           "it comes with no warranty. The full text comes with the game: LICENSE in\n"
           "its source, /usr/share/doc/cinderwell/copyright in its package.\n";
}
