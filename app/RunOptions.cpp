#include "RunOptions.h"

#include "TextParsing.h"

#include <limits>
#include <string_view>

namespace {

constexpr std::int32_t mostWorkers = 256;

} // namespace

std::optional<std::string> applyRunOption(RunOptions& options, std::string_view name, std::string_view value)
{
    if (name == "--headless") {
        options.headless = true;
    } else if (name == "--seed") {
        options.seed = wholeNumber<std::uint32_t>(value, 0, std::numeric_limits<std::uint32_t>::max());
        if (!options.seed)
            return "--seed takes a whole number from 0 to 4294967295, not \"" + std::string(value) + "\"";
    } else if (name == "--workers") {
        options.workers = wholeNumber<std::int32_t>(value, 1, mostWorkers);
        if (!options.workers)
            return "--workers takes a whole number from 1 to " + std::to_string(mostWorkers) + ", not \"" +
                   std::string(value) + "\"";
    } else if (value.empty()) {
        return std::string(name) + " needs a file name";
    } else if (name == "--record") {
        options.record = std::filesystem::path(value);
    } else if (name == "--replay") {
        options.replay = std::filesystem::path(value);
    }
    return std::nullopt;
}

std::variant<RunOptions, std::string> parseRunOptions(int argc, const char* const argv[])
{
    RunOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        std::optional<std::string_view> attached;
        if (const std::size_t equals = option.find('='); option.starts_with("--") && equals != std::string_view::npos) {
            attached = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        const bool takesValue = option == "--seed" || option == "--record" || option == "--replay" ||
                                option == "--workers";
        if (option != "--headless" && !takesValue)
            continue;
        std::string_view value;
        if (takesValue && attached)
            value = *attached;
        else if (takesValue && i + 1 < argc)
            value = argv[++i];
        else if (takesValue)
            return std::string(option) + " needs a value";
        if (auto problem = applyRunOption(options, option, value))
            return *problem;
    }
    if (options.headless && !options.replay)
        return "--headless goes with --replay FILE";
    if (options.replay && (options.seed || options.record))
        return "--replay plays the recording's own seed and records nothing: leave out --seed and --record";
    return options;
}

std::optional<std::filesystem::path> lastRunPath(const char* stateHome, const char* home)
{
    std::filesystem::path base;
    if (stateHome != nullptr && std::filesystem::path(stateHome).is_absolute())
        base = stateHome;
    else if (home != nullptr && *home != '\0')
        base = std::filesystem::path(home) / ".local" / "state";
    else
        return std::nullopt;
    return base / "cinderwell" / "last-run.cwrec";
}

RunOptions fromCallerFolder(RunOptions options, const char* callerFolder)
{
    if (callerFolder == nullptr || !std::filesystem::path(callerFolder).is_absolute())
        return options;
    for (auto* file : {&options.record, &options.replay})
        if (*file && file->value().is_relative())
            *file = std::filesystem::path(callerFolder) / file->value();
    return options;
}
