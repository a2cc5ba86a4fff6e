#pragma once

#include <filesystem>
#include <optional>

// The folder the game keeps its state in (the last run, the world):
// $XDG_STATE_HOME/cinderwell, or ~/.local/state/cinderwell when that is
// unset or not an absolute path; none without a home either.
inline std::optional<std::filesystem::path> gameStateFolder(const char* stateHome, const char* home)
{
    std::filesystem::path base;
    if (stateHome != nullptr && std::filesystem::path(stateHome).is_absolute())
        base = stateHome;
    else if (home != nullptr && *home != '\0')
        base = std::filesystem::path(home) / ".local" / "state";
    else
        return std::nullopt;
    return base / "cinderwell";
}
