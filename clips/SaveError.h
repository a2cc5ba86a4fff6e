#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The one line that tells the player a picture could not be saved, naming
// the path: "Cannot save /home/ada/Pictures/Cinderwell/...: No space left
// on device". Control characters in the path are written as \x.. escapes,
// so that a strange folder name cannot play tricks on a terminal.
std::string cannotSave(const std::filesystem::path& path, std::string_view reason);

// text with every control character (C0, DEL and C1) and every byte that
// is not part of well-formed UTF-8 written as \xNN; the rest as it stands.
std::string printable(std::string_view text);
