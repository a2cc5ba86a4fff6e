#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Where the game saves screenshots and clips: a `Cinderwell` folder in the
// player's pictures folder. That is XDG_PICTURES_DIR as the desktop's
// user-dirs.dirs sets it, read the way the desktop reads it: a line
// `XDG_PICTURES_DIR="$HOME/..."` or `XDG_PICTURES_DIR="/..."`, the value
// in double quotes, `\` taking the next character as it stands; any other
// value (a relative path) is passed over, and the last line that counts
// wins. Without one, ~/Pictures. Without a home, nowhere.
struct PicturesFolder {
    std::filesystem::path path; // empty when there is none
    std::string reason;         // why there is none

    bool found() const { return !path.empty(); }

    // userDirs: the contents of user-dirs.dirs, or none when there is no
    // such file; home: HOME, or none when it is not set.
    static PicturesFolder locate(const std::optional<std::string_view>& userDirs,
                                 const std::optional<std::string_view>& home);

    // Where user-dirs.dirs is: in XDG_CONFIG_HOME when it is set to an
    // absolute path, else in ~/.config. Empty when neither can be known.
    static std::filesystem::path userDirsFile(const std::optional<std::string_view>& configHome,
                                              const std::optional<std::string_view>& home);

    // The contents of user-dirs.dirs as files' readRegularFile reads it: a
    // regular file (a link to one is fine) of at most `largest` bytes. None
    // for anything else: missing, unreadable, a folder, a pipe, a device,
    // too large.
    static std::optional<std::string> readSmallFile(const std::filesystem::path& file,
                                                    std::size_t largest = 64 * 1024);

    // All of the above from this process's environment: HOME,
    // XDG_CONFIG_HOME and the file they lead to. Reads the environment, so
    // it belongs at start-up, before any thread might change it.
    static PicturesFolder fromEnvironment();
};

// XDG_PICTURES_DIR of a user-dirs.dirs text, for a home (absolute): none
// when the text has no line that counts.
std::optional<std::filesystem::path> picturesDirIn(std::string_view userDirs, const std::filesystem::path& home);
