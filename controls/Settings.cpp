#include "Settings.h"

#include "TextParsing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <system_error>
#include <utility>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Far more than any settings file needs; a bigger file is not one.
constexpr std::uintmax_t largestFile = 64 * 1024;
constexpr std::size_t longestShownName = 40;
constexpr std::string_view keyPrefix = "key_";

// A name or value from the file as it may be shown on a terminal: no control
// characters, and not too long.
std::string shown(std::string_view text)
{
    std::string safe;
    for (char c : text.substr(0, longestShownName))
        safe += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    if (text.size() > longestShownName)
        safe += "...";
    return safe;
}

std::string lowered(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lower;
}

std::optional<bool> parseSwitch(std::string_view text)
{
    const std::string value = lowered(text);
    if (value == "yes" || value == "true" || value == "on" || value == "1")
        return true;
    if (value == "no" || value == "false" || value == "off" || value == "0")
        return false;
    return std::nullopt;
}

std::string switchText(bool on)
{
    return on ? "yes" : "no";
}

std::vector<std::string> settingNames()
{
    std::vector<std::string> names{"fullscreen", "window", "pause_on_focus_loss", "volume", "mute"};
    for (std::size_t i = 0; i < actionCount; ++i)
        names.push_back(std::string(keyPrefix) + std::string(actionName(static_cast<Action>(i))));
    return names;
}

std::optional<Action> keyAction(std::string_view name)
{
    if (!name.starts_with(keyPrefix))
        return std::nullopt;
    return actionNamed(name.substr(keyPrefix.size()));
}

// Puts one "name = value" into settings, or says what is wrong with it.
std::optional<std::string> applySetting(Settings& settings, std::string_view name, std::string_view value)
{
    const auto bad = [&](std::string_view expected) {
        return "bad value '" + shown(value) + "' for " + std::string(name) + ": expected " + std::string(expected);
    };
    if (name == "fullscreen" || name == "pause_on_focus_loss" || name == "mute") {
        const auto on = parseSwitch(value);
        if (!on)
            return bad("yes or no");
        (name == "fullscreen" ? settings.fullscreen : name == "mute" ? settings.mute : settings.pauseOnFocusLoss) =
            *on;
        return std::nullopt;
    }
    if (name == "window") {
        const auto size = parseWindowSize(value);
        if (!size)
            return bad("WIDTHxHEIGHT, each side " + std::to_string(minimumWindowSide) + " to " +
                       std::to_string(maximumWindowSide));
        settings.window = *size;
        return std::nullopt;
    }
    if (name == "volume") {
        const auto percent = wholeNumber<std::int32_t>(value, 0, 100);
        if (!percent)
            return bad("a whole number from 0 to 100");
        settings.volume = *percent;
        return std::nullopt;
    }
    if (const auto action = keyAction(name)) {
        std::string unknown;
        const auto keys = parseKeyList(value, &unknown);
        if (!keys)
            return "unknown key name '" + shown(unknown) + "' for " + std::string(name) +
                   " (names like A, Left, Space, Escape, F1, 1, Numpad1; several with commas)";
        settings.keys.of(*action) = *keys;
        return std::nullopt;
    }
    return "unknown setting '" + shown(name) + "'";
}

std::string valueText(const Settings& settings, std::string_view name)
{
    if (name == "fullscreen")
        return switchText(settings.fullscreen);
    if (name == "pause_on_focus_loss")
        return switchText(settings.pauseOnFocusLoss);
    if (name == "mute")
        return switchText(settings.mute);
    if (name == "window")
        return formatWindowSize(settings.window);
    if (name == "volume")
        return std::to_string(settings.volume);
    if (const auto action = keyAction(name))
        return keyListText(settings.keys.of(*action));
    return {};
}

// One line of the file taken apart; nothing for blank and comment lines.
struct SettingLine {
    std::string_view name;
    std::string_view value;
};

std::optional<std::string> splitLine(std::string_view line, std::optional<SettingLine>& parsed)
{
    parsed.reset();
    line = trimmed(line);
    if (line.empty() || line.front() == '#' || line.front() == ';')
        return std::nullopt;
    if (std::any_of(line.begin(), line.end(), [](char c) { return c != '\t' && std::iscntrl(static_cast<unsigned char>(c)); }))
        return std::string("not a line of text");
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return "expected 'name = value', found '" + shown(line) + "'";
    std::string_view value = trimmed(line.substr(equals + 1));
    // A comment may follow a value after a blank: "fullscreen = yes  # on the TV".
    for (std::size_t at = 1; at < value.size(); ++at)
        if (value[at] == '#' && (value[at - 1] == ' ' || value[at - 1] == '\t')) {
            value = trimmed(value.substr(0, at));
            break;
        }
    parsed = SettingLine{trimmed(line.substr(0, equals)), value};
    return std::nullopt;
}

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view withoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    if (text.starts_with(mark))
        text.remove_prefix(mark.size());
    return text;
}

std::string header()
{
    return "# Cinderwell settings: one \"name = value\" a line; # starts a comment.\n"
           "# Switches take yes or no; keys take names like A, Left, Space, Escape, F1,\n"
           "# 1, Numpad1, several of them separated by commas.\n";
}

std::string message(const fs::path& path, const std::string& text)
{
    return "cinderwell: " + path.string() + ": " + text;
}

} // namespace

SettingsRead readSettings(std::string_view text)
{
    SettingsRead read;
    const std::vector<std::string_view> lines = linesOf(withoutByteOrderMark(text));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        std::optional<SettingLine> line;
        if (auto problem = splitLine(lines[i], line)) {
            read.problems.push_back(where + *problem);
            continue;
        }
        if (!line)
            continue;
        if (auto problem = applySetting(read.settings, line->name, line->value))
            read.problems.push_back(where + *problem);
    }
    return read;
}

std::string writeSettings(const Settings& settings, std::string_view previousText)
{
    std::vector<std::string> missing = settingNames();
    std::string text = previousText.empty() ? header() : "";
    for (std::string_view rawLine : linesOf(previousText)) {
        std::optional<SettingLine> line;
        const bool understood = !splitLine(rawLine, line) && line;
        const auto known = understood ? std::find(missing.begin(), missing.end(), line->name) : missing.end();
        if (known == missing.end()) {
            text += std::string(rawLine) + "\n"; // comments, blanks, repeats stay as written
            continue;
        }
        Settings asWritten;
        const bool readable = !applySetting(asWritten, line->name, line->value);
        const std::string wanted = valueText(settings, line->name);
        if (readable && valueText(asWritten, line->name) == wanted)
            text += std::string(rawLine) + "\n";
        else
            text += *known + " = " + wanted + "\n";
        missing.erase(known);
    }
    for (const std::string& name : missing)
        text += name + " = " + valueText(settings, name) + "\n";
    return text;
}

std::optional<fs::path> settingsPath(const char* xdgConfigHome, const char* home)
{
    const fs::path relative = fs::path("cinderwell") / "settings.ini";
    if (xdgConfigHome != nullptr && fs::path(xdgConfigHome).is_absolute())
        return fs::path(xdgConfigHome) / relative;
    if (home != nullptr && *home != '\0')
        return fs::path(home) / ".config" / relative;
    return std::nullopt;
}

SettingsFile SettingsFile::load(std::optional<fs::path> path)
{
    SettingsFile file;
    file.path = std::move(path);
    if (!file.path) {
        file.mayWrite = false;
        file.messages.push_back("cinderwell: neither XDG_CONFIG_HOME nor HOME is set: settings are not kept");
        return file;
    }
    std::error_code error;
    const fs::file_status status = fs::status(*file.path, error);
    if (status.type() == fs::file_type::not_found)
        return file;
    file.found = true;
    const auto refuse = [&](const std::string& why) {
        file.mayWrite = false;
        file.messages.push_back(message(*file.path, why + "; the defaults are used and the file is left as it is"));
        return file;
    };
    if (error)
        return refuse("cannot be read (" + error.message() + ")");
    if (status.type() != fs::file_type::regular)
        return refuse("is not a regular file");
    const std::uintmax_t size = fs::file_size(*file.path, error);
    if (error || size > largestFile)
        return refuse("is too large to be a settings file");
    std::ifstream in(*file.path, std::ios::binary);
    std::string contents(static_cast<std::size_t>(size), '\0');
    if (!in.is_open() || !in.read(contents.data(), static_cast<std::streamsize>(size)))
        return refuse("cannot be read");
    file.text = std::move(contents);
    SettingsRead read = readSettings(file.text);
    file.settings = read.settings;
    for (const std::string& problem : read.problems)
        file.messages.push_back(message(*file.path, problem));
    if (!read.problems.empty()) {
        file.mayWrite = false;
        file.messages.push_back(message(*file.path, "the rest of it is used; the game leaves the file as it is "
                                                    "and keeps this run's changes to itself"));
    }
    return file;
}

std::optional<std::string> SettingsFile::save(const Settings& wanted)
{
    if (!mayWrite || !path)
        return std::nullopt;
    std::error_code error;
    // A settings file that is a link (a dotfiles folder) stays one: the
    // file it points to is replaced.
    fs::path target = *path;
    if (fs::is_symlink(target, error))
        target = fs::weakly_canonical(target, error);
    fs::create_directories(target.parent_path(), error);
    const std::string newText = writeSettings(wanted, text);
    const fs::path temporary = target.parent_path() / (target.filename().string() + ".new-" + std::to_string(getpid()));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << newText;
        out.flush();
        if (!out) {
            fs::remove(temporary, error);
            return message(target, "cannot be written; the change holds for this run only");
        }
    }
    if (found) {
        const fs::perms permissions = fs::status(target, error).permissions();
        if (!error)
            fs::permissions(temporary, permissions, error);
    }
    fs::rename(temporary, target, error);
    if (error) {
        const std::string why = error.message();
        fs::remove(temporary, error);
        return message(target, "cannot be replaced (" + why + "); the change holds for this run only");
    }
    text = newText;
    found = true;
    settings = wanted;
    return std::nullopt;
}
