#pragma once

#include <filesystem>
#include <string>
#include <variant>

// Moves the file at from (a symbolic link moves as the link) to the first of
// stem, stem.2, stem.3 ... that no file has, in the same folder, replacing
// nothing: the name a file is kept under, or why it could not be moved.
std::variant<std::filesystem::path, std::string> moveToFreeName(const std::filesystem::path& from,
                                                                const std::filesystem::path& stem);
