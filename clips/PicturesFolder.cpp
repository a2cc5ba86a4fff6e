/*
 * Turns environment values and the text of user-dirs.dirs into one folder path, or a reason for
 * having none. fromEnvironment gathers the inputs and hands them to locate, which decides from its
 * arguments alone. For the text, picturesDirIn cuts it into lines and pathOfLine eats each line
 * from the front, a string_view that shrinks piece by piece, so the order of its checks is the
 * grammar.
 */
#include "PicturesFolder.h"

#include "FileText.h"

#include <cstdlib>

namespace {

constexpr std::string_view variable = "XDG_PICTURES_DIR";
constexpr std::string_view homePrefix = "$HOME/";
constexpr std::string_view folderName = "Cinderwell";

std::string_view skipBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

// Moves text past the prefix only on a match; after a failure the caller can test the same
// position for something else.
bool take(std::string_view& text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// The quoted value after the opening quote, up to the closing one; none
// when the line ends first or the value holds a NUL.
std::optional<std::string> quotedValue(std::string_view text)
{
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"')
            return value;
        // The escaped character skips the quote test above, so x\"y" yields x"y; the NUL test
        // below still sees it.
        if (c == '\\' && i + 1 < text.size())
            c = text[++i];
        if (c == '\0')
            return std::nullopt;
        value += c;
    }
    return std::nullopt;
}

// The path one line sets, when it is an XDG_PICTURES_DIR line that counts.
std::optional<std::filesystem::path> pathOfLine(std::string_view line, const std::filesystem::path& home)
{
    line = skipBlanks(line);
    if (!take(line, variable))
        return std::nullopt;
    line = skipBlanks(line);
    if (!take(line, "="))
        return std::nullopt;
    line = skipBlanks(line);
    if (!take(line, "\""))
        return std::nullopt;
    // "$HOME/Pics" leaves Pics" here, while "/data/Pics" keeps its leading slash, since that is
    // part of the path.
    const bool underHome = take(line, homePrefix);
    if (!underHome && !line.starts_with('/'))
        return std::nullopt; // relative: the desktop passes it over too
    const std::optional<std::string> value = quotedValue(line);
    if (!value)
        return std::nullopt;
    if (!underHome)
        return std::filesystem::path(*value);
    // Joining an empty value would put a trailing slash on home, so "$HOME/" gives home itself.
    return value->empty() ? home : home / *value;
}

std::optional<std::string_view> environment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string_view(value);
}

} // namespace

std::optional<std::filesystem::path> picturesDirIn(std::string_view userDirs, const std::filesystem::path& home)
{
    std::optional<std::filesystem::path> found;
    while (!userDirs.empty()) {
        const std::size_t end = userDirs.find('\n');
        const std::string_view line = userDirs.substr(0, end);
        // The last line may lack a newline: then the whole rest is dropped, which ends the loop.
        userDirs.remove_prefix(end == std::string_view::npos ? userDirs.size() : end + 1);
        // A line that does not count leaves an earlier find in place.
        if (auto path = pathOfLine(line, home))
            found = std::move(path);
    }
    return found;
}

PicturesFolder PicturesFolder::locate(const std::optional<std::string_view>& userDirs,
                                      const std::optional<std::string_view>& home)
{
    if (!home || home->empty())
        return PicturesFolder{{}, "HOME is not set, so there is no pictures folder"};
    const std::filesystem::path homePath(*home);
    if (!homePath.is_absolute())
        return PicturesFolder{{}, "HOME is not an absolute path, so there is no pictures folder"};
    std::optional<std::filesystem::path> pictures;
    if (userDirs)
        pictures = picturesDirIn(*userDirs, homePath);
    if (!pictures)
        pictures = homePath / "Pictures";
    // Tidied as text alone, without asking the disk: /home/ada/./Pics becomes
    // /home/ada/Pics/Cinderwell.
    return PicturesFolder{(*pictures / folderName).lexically_normal(), {}};
}

std::filesystem::path PicturesFolder::userDirsFile(const std::optional<std::string_view>& configHome,
                                                   const std::optional<std::string_view>& home)
{
    // An empty value is a relative path, so it falls through to home just as an unset one does.
    if (configHome && std::filesystem::path(*configHome).is_absolute())
        return std::filesystem::path(*configHome) / "user-dirs.dirs";
    if (home && std::filesystem::path(*home).is_absolute())
        return std::filesystem::path(*home) / ".config" / "user-dirs.dirs";
    return {};
}

std::optional<std::string> PicturesFolder::readSmallFile(const std::filesystem::path& file, std::size_t largest)
{
    FileText contents = readRegularFile(file, largest);
    if (!contents.read)
        return std::nullopt;
    return std::move(contents.text);
}

PicturesFolder PicturesFolder::fromEnvironment()
{
    const std::optional<std::string_view> home = environment("HOME");
    const std::filesystem::path file = userDirsFile(environment("XDG_CONFIG_HOME"), home);
    std::optional<std::string> userDirs;
    if (!file.empty())
        userDirs = readSmallFile(file);
    std::optional<std::string_view> contents;
    // Only a view: userDirs must stay alive and unchanged until locate returns.
    if (userDirs)
        contents = *userDirs;
    return locate(contents, home);
}
