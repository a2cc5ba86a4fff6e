/*
 * Turns the text of a settings file into a Settings value, and carries a run's changes back into
 * that text. Reading cuts the text into lines, splits a line into name and value, and applies it
 * to a Settings that starts at its defaults. Writing goes through a map of changed names:
 * changedSettings compares two Settings as spelled text, and writeSettings edits the lines the
 * reader would take. SettingsFile ties both to a path: load decides whether the file may be
 * written, and save holds changes in pending until a write succeeds. applySetting and valueText
 * must agree on the names in settingNames.
 */
#include "Settings.h"

#include "TextParsing.h"

#include "FileText.h"
#include "FileWriting.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <utility>
#include <variant>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t longestShownName = 40;
constexpr std::string_view keyPrefix = "key_";
constexpr std::string_view padPrefix = "pad_";
// Starts with padPrefix too, so applySetting and valueText try the pad actions first and reach
// this name only when no pad action is called "aim".
constexpr std::string_view padAimName = "pad_aim";

// A name or value from the file as it may be shown on a terminal: no control
// characters, and not too long.
std::string shown(std::string_view text)
{
    std::string safe;
    // Works byte by byte. The cast is needed because std::isprint is undefined for a negative
    // char, which a byte above 127 can be.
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

// Ignores case, so "ON" reads as "on". Any other text, the empty one included, gives nothing
// rather than false, so that the caller can report it.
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

// The names changedSettings goes through. A setting missing here would still be read from the
// file, but a change to it would never be noticed or saved.
std::vector<std::string> settingNames()
{
    std::vector<std::string> names{"fullscreen", "window", "pause_on_focus_loss", "volume", "mute"};
    for (std::size_t i = 0; i < actionCount; ++i)
        names.push_back(std::string(keyPrefix) + std::string(actionName(static_cast<Action>(i))));
    for (std::size_t i = 0; i < padActionCount; ++i)
        names.push_back(std::string(padPrefix) + std::string(padActionName(static_cast<PadAction>(i))));
    names.emplace_back(padAimName);
    return names;
}

std::optional<PadAction> padAction(std::string_view name)
{
    if (!name.starts_with(padPrefix))
        return std::nullopt;
    return padActionNamed(name.substr(padPrefix.size()));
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
    // The name goes in as it is because it has matched a known setting by the time this is called;
    // the value is raw text from the file and goes through shown. A Settings field is assigned
    // only after its value has parsed, so a bad line leaves what an earlier line set.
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
    // A name such as "key_jmp" whose rest is no action gives nothing here and falls through to the
    // unknown setting at the end.
    if (const auto action = keyAction(name)) {
        std::string unknown;
        const auto keys = parseKeyList(value, &unknown);
        if (!keys)
            return "unknown key name '" + shown(unknown) + "' for " + std::string(name) +
                   " (names like A, Left, Space, Escape, F1, 1, Numpad1; several with commas)";
        // The list replaces the action's keys, defaults included; it does not add to them. To keep
        // a default key, the line must name it again.
        settings.keys.of(*action) = *keys;
        return std::nullopt;
    }
    if (const auto action = padAction(name)) {
        std::string unknown;
        const auto inputs = parsePadInputList(value, &unknown);
        if (!inputs)
            return "unknown pad input '" + shown(unknown) + "' for " + std::string(name) +
                   " (names like A, Start, LB, RightTrigger, LeftStickUp, DPadLeft, Button12, AxisZ+; several with "
                   "commas)";
        settings.pad.of(*action) = *inputs;
        return std::nullopt;
    }
    if (name == padAimName) {
        const auto stick = parsePadStick(value);
        if (!stick)
            return bad("two different axes, across then down, like RightX, RightY or AxisZ, AxisR");
        settings.pad.aim = *stick;
        return std::nullopt;
    }
    return "unknown setting '" + shown(name) + "'";
}

// The reverse of applySetting: gives the one spelling the game writes, so a switch read as "on"
// comes out as "yes". An unknown name gives empty text.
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
    if (const auto action = padAction(name))
        return padInputListText(settings.pad.of(*action));
    if (name == padAimName)
        return padStickText(settings.pad.aim);
    return {};
}

// One line of the file taken apart; nothing for blank and comment lines.
struct SettingLine {
    // Can be empty: "= 5" splits into an empty name, which applySetting then reports as unknown.
    std::string_view name;
    std::string_view value; // a view into the line itself
};

// Has three outcomes, so callers check both results: a returned problem, with parsed empty; no
// problem and parsed empty, for a line to skip; no problem and parsed set. The views in parsed
// last only as long as the text behind line.
std::optional<std::string> splitLine(std::string_view line, std::optional<SettingLine>& parsed)
{
    parsed.reset();
    line = trimmed(line);
    if (line.empty() || line.front() == '#' || line.front() == ';')
        return std::nullopt;
    // Tabs may stand inside a line, other control characters may not. Comment lines have already
    // returned above, so their contents are not checked.
    if (std::any_of(line.begin(), line.end(), [](char c) { return c != '\t' && std::iscntrl(static_cast<unsigned char>(c)); }))
        return std::string("not a line of text");
    // Only the first "=" divides the line; later ones belong to the value.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return "expected 'name = value', found '" + shown(line) + "'";
    std::string_view value = trimmed(line.substr(equals + 1));
    // A comment may follow a value after a blank: "fullscreen = yes  # on the TV".
    for (std::size_t at = 1; at < value.size(); ++at)
        if (value[at] == '#' && (value[at - 1] == ' ' || value[at - 1] == '\t')) {
            // Trimmed again to drop the blanks before the "#": "yes  # on the TV" is cut to "yes
            // " and then to "yes".
            value = trimmed(value.substr(0, at));
            break;
        }
    parsed = SettingLine{trimmed(line.substr(0, equals)), value};
    return std::nullopt;
}

// A final line break adds no empty line: "a\nb" and "a\nb\n" both give two lines, so writeSettings
// has to look at the text itself to tell them apart. A carriage return stays at the end of its
// line. The views point into text.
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

// Left in place, these three bytes would become part of the first line's name and make it unknown.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::string_view withoutByteOrderMark(std::string_view text)
{
    if (text.starts_with(byteOrderMark))
        text.remove_prefix(byteOrderMark.size());
    return text;
}

// The line the reader takes for name: its last line for name whose value
// reads. When none reads, its last line for name at all, whose bad value a
// new one may replace. Nothing when no line names it.
std::optional<std::size_t> lineFor(const std::vector<std::string>& lines, std::string_view name)
{
    std::optional<std::size_t> reads;
    std::optional<std::size_t> names;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::optional<SettingLine> line;
        if (splitLine(lines[i], line) || !line || line->name != name)
            continue;
        names = i;
        // Used only to try the value out; what lands in it is thrown away.
        Settings scratch;
        if (!applySetting(scratch, line->name, line->value))
            reads = i;
    }
    return reads ? reads : names;
}

// The line with value in place of the one it has: what stands before and
// after the value (spacing, a comment, a carriage return) stays.
std::string withValue(std::string_view rawLine, std::string_view value)
{
    std::optional<SettingLine> line;
    // The returned problem can be ignored: writeSettings passes only lines found by lineFor, which
    // have already split without one.
    splitLine(rawLine, line);
    const std::string_view ending = rawLine.ends_with('\r') ? "\r" : "";
    // An empty value marks no place to put the new one, so the line is built afresh: "volume ="
    // becomes "volume = 35".
    if (!line || line->value.empty())
        return std::string(line ? line->name : std::string_view{}) + " = " + std::string(value) + std::string(ending);
    // The value is a view into rawLine, so the distance between the two pointers is its offset. In
    // "volume = 80  # tv" it starts at 9 and is 2 long; with 35 the result is "volume = 35  # tv".
    // This breaks if splitLine is ever given a copy of the line.
    const auto start = static_cast<std::size_t>(line->value.data() - rawLine.data());
    std::string rewritten(rawLine.substr(0, start));
    rewritten += value;
    rewritten += rawLine.substr(start + line->value.size());
    return rewritten;
}

// Whether the line already says value, in whatever spelling ("on" for "yes").
bool alreadySays(std::string_view rawLine, std::string_view name, std::string_view value)
{
    std::optional<SettingLine> line;
    if (splitLine(rawLine, line) || !line)
        return false;
    // The line's value is read and spelled again before comparing, so "mute = ON" matches "yes"
    // and the player's spelling is left alone.
    Settings asWritten;
    return !applySetting(asWritten, name, line->value) && valueText(asWritten, name) == value;
}

std::string header()
{
    return "# Cinderwell settings: one \"name = value\" a line; # starts a comment.\n"
           "# Switches take yes or no; keys take names like A, Left, Space, Escape, F1,\n"
           "# 1, Numpad1, several of them separated by commas.\n";
}

// A reason from the files' room as it follows the file's name: its own
// words ("is a folder, not a file") stand as they are, the system's
// ("Permission denied") follow what could not be done.
std::string failure(const std::string& what, const std::string& reason)
{
    return reason.starts_with("is ") ? reason : what + " (" + reason + ")";
}

// The file's text as it is now, or why it cannot be read: a name where
// nothing is yet reads as no text at all.
FileText currentText(const fs::path& path)
{
    // Only a name that is not there counts as empty text. Any other trouble goes on to
    // readRegularFile, so that a file that exists but cannot be read is not mistaken for an empty
    // one and written over.
    std::error_code error;
    if (fs::status(path, error).type() == fs::file_type::not_found)
        return FileText{true, {}, {}};
    return readRegularFile(path, largestSettingsFile);
}

} // namespace

SettingsRead readSettings(std::string_view text)
{
    SettingsRead read;
    const std::vector<std::string_view> lines = linesOf(withoutByteOrderMark(text));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Counts from 1, blank and comment lines included, to match what a text editor shows.
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        std::optional<SettingLine> line;
        if (auto problem = splitLine(lines[i], line)) {
            read.problems.push_back(where + *problem);
            continue;
        }
        if (!line)
            continue;
        // A problem does not stop the loop; the setting keeps its default or the value of an
        // earlier good line.
        if (auto problem = applySetting(read.settings, line->name, line->value))
            read.problems.push_back(where + *problem);
    }
    return read;
}

std::vector<std::string> toldProblems(const std::vector<std::string>& problems, std::size_t howMany)
{
    if (problems.size() <= howMany)
        return problems;
    // Cannot wrap below zero, since the return above leaves only sizes greater than howMany. With
    // 20 problems and howMany 3, three are kept and the added line says 17 more, four lines in
    // all.
    const std::size_t more = problems.size() - howMany;
    std::vector<std::string> told(problems.begin(), problems.begin() + static_cast<std::ptrdiff_t>(howMany));
    told.push_back("...and " + std::to_string(more) + " more " + (more == 1 ? "problem" : "problems"));
    return told;
}

// Compares the spelled values, not the fields, so two values that are written the same way count
// as no change.
SettingsChanges changedSettings(const Settings& before, const Settings& after)
{
    SettingsChanges changes;
    for (const std::string& name : settingNames()) {
        std::string value = valueText(after, name);
        if (value != valueText(before, name))
            changes.emplace(name, std::move(value));
    }
    return changes;
}

std::string writeSettings(std::string_view text, const SettingsChanges& changes)
{
    // The mark is taken off so that the first line can be matched by name, and put back in front
    // at the end.
    const bool marked = text.starts_with(byteOrderMark);
    const std::string_view body = withoutByteOrderMark(text);
    std::vector<std::string> lines;
    for (std::string_view line : linesOf(body))
        lines.emplace_back(line);
    // New lines end as the file's first line does.
    const std::string ending = !lines.empty() && lines.front().ends_with('\r') ? "\r\n" : "\n";
    // Kept apart until the existing lines are written, so that new ones land at the end, in the
    // map's order by name.
    std::vector<std::string> added;
    for (const auto& [name, value] : changes) {
        if (const auto at = lineFor(lines, name)) {
            if (!alreadySays(lines[*at], name, value))
                lines[*at] = withValue(lines[*at], value);
        } else {
            added.push_back(name + " = " + value);
        }
    }
    std::string written = marked ? std::string(byteOrderMark) : std::string();
    if (lines.empty() && !added.empty())
        written += header();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        written += lines[i];
        // Puts back the breaks linesOf took out. The last line gets one only if the text ended
        // with one, so an unchanged text comes back as it was.
        if (i + 1 < lines.size() || body.ends_with('\n'))
            written += '\n';
    }
    // A last line without its line break gets one before the new lines.
    if (!body.empty() && !body.ends_with('\n') && !added.empty())
        written += body.ends_with('\r') ? "\n" : ending;
    for (const std::string& line : added)
        written += line + ending;
    return written;
}

std::optional<fs::path> settingsPath(const char* xdgConfigHome, const char* home)
{
    const fs::path relative = fs::path("cinderwell") / "settings.ini";
    // An empty path is not absolute, so this one test turns down both an empty and a relative
    // value.
    if (xdgConfigHome != nullptr && fs::path(xdgConfigHome).is_absolute())
        return fs::path(xdgConfigHome) / relative;
    if (home != nullptr && *home != '\0')
        return fs::path(home) / ".config" / relative;
    return std::nullopt;
}

SettingsFile SettingsFile::load(std::optional<fs::path> path)
{
    SettingsFile file;
    file.filePath = std::move(path);
    if (!file.filePath) {
        file.writable = false;
        file.loadProblems.push_back("neither XDG_CONFIG_HOME nor HOME is set: settings are not kept");
        return file;
    }
    std::error_code error;
    const fs::file_type type = fs::status(*file.filePath, error).type();
    // A first start: the defaults stand and writable stays true, so the first save that has a
    // change creates the file.
    if (type == fs::file_type::not_found)
        return file;
    // Set before the read is tried, so found() is true even for a file that cannot be read.
    file.wasFound = true;
    FileText read = readRegularFile(*file.filePath, largestSettingsFile);
    if (!read.read) {
        file.writable = false;
        file.loadProblems.push_back(failure("cannot be read", read.reason) +
                                    "; the defaults are used and the file is left as it is");
        return file;
    }
    SettingsRead settings = readSettings(read.text);
    // Becomes the base that save compares with, so defaults the file does not mention are not
    // written until the run changes them.
    file.lastSaved = settings.settings;
    file.loadProblems = std::move(settings.problems);
    return file;
}

// With no path and writable false, save still takes over the new settings but writes nothing and
// reports no problem.
SettingsFile SettingsFile::unkept(const Settings& settings)
{
    SettingsFile file;
    file.lastSaved = settings;
    file.writable = false;
    return file;
}

std::optional<std::string> SettingsFile::save(const Settings& wanted)
{
    // A newer value replaces one still waiting from a failed save, while other waiting names stay.
    for (auto& [name, value] : changedSettings(lastSaved, wanted))
        pending.insert_or_assign(name, std::move(value));
    // Set whether or not the write succeeds, so settings() gives what the run uses. If writing
    // volume 35 fails, the next comparison no longer sees that change; only pending still carries
    // it to the next save.
    lastSaved = wanted;
    // Returns silently when nothing may be written: load has already put the reason among its
    // problems.
    if (!writable || !filePath || pending.empty())
        return std::nullopt;
    if (auto problem = writeChanges())
        return *problem + "; the change holds for this run only";
    pending.clear();
    wasFound = true;
    return std::nullopt;
}

// Leaves pending alone, whatever happens; save clears it only when no problem comes back. The
// steps go from target to folder to reading to writing, and the first failure ends them before the
// file is written.
std::optional<std::string> SettingsFile::writeChanges()
{
    // Where the text goes: through a link, to the file it leads to.
    const auto target = writeTargetFor(*filePath);
    if (const auto* reason = std::get_if<std::string>(&target))
        return failure("cannot be written", *reason);
    std::error_code error;
    // Folders that already exist are no error, so this can run before each write.
    fs::create_directories(std::get<fs::path>(target).parent_path(), error);
    if (error)
        return "its folder cannot be made (" + error.message() + ")";
    const FileText now = currentText(*filePath);
    if (!now.read)
        return failure("cannot be read again before writing", now.reason);
    const std::string text = writeSettings(now.text, pending);
    // load refuses a file above this limit, so writing one would lose the player's settings at the
    // next start.
    if (text.size() > largestSettingsFile)
        return "would grow larger than " + std::to_string(largestSettingsFile) + " bytes";
    if (auto reason = writeFileAtomically(*filePath, text))
        return failure("cannot be written", *reason);
    return std::nullopt;
}

std::string SettingsFile::terminalLine(const std::string& problem) const
{
    return "cinderwell: " + (filePath ? filePath->string() + ": " : std::string()) + problem;
}

// Gives the file name without its folders, unlike terminalLine; with no path, the problem stands
// alone.
std::string SettingsFile::noticeLine(const std::string& problem) const
{
    return (filePath ? filePath->filename().string() + ": " : std::string()) + problem;
}
