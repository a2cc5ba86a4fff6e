#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The one line that tells the player a picture could not be saved, naming
// the path: "Cannot save /home/ada/Pictures/Cinderwell/...: No space left
// on device". The path and the reason are escaped as visibleText escapes
// text for a terminal, so that a strange folder name cannot play tricks on
// one.
std::string cannotSave(const std::filesystem::path& path, std::string_view reason);
