/*
 * Writes the terminal's answers and complaints to streams the caller passes; the help text and the
 * settings loader resolve their path from the same two variables, so both name the same file.
 */
#include "StartUp.h"

#include <cstdlib>

namespace {

std::string settingsLocation()
{
    const auto path = settingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    return path ? path->string() : std::string("(nowhere: neither XDG_CONFIG_HOME nor HOME is set)");
}

} // namespace

std::optional<int> answerWithoutWindow(const CommandLineOptions& options, std::ostream& out)
{
    if (options.showHelp)
        out << usageText(settingsLocation());
    else if (options.showVersion)
        out << versionText();
    else
        return std::nullopt;
    // Flushing first brings out a write error still hidden by buffering, so the test below can
    // turn it into status 1.
    out.flush();
    return out ? 0 : 1;
}

void reportArgumentProblems(const CommandLineOptions& options, std::ostream& err)
{
    for (const auto* problems : {&options.problems, &options.runProblems})
        for (const std::string& problem : *problems)
            err << "cinderwell: " << problem << '\n';
}

SettingsFile loadPlayerSettings(std::ostream& err)
{
    SettingsFile file = SettingsFile::load(settingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
    for (const std::string& problem : toldProblems(file.problems(), settingsProblemsTold))
        err << file.terminalLine(problem) << '\n';
    return file;
}
