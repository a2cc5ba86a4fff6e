#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// A file's whole contents, or why they could not be read.
struct FileText {
    bool read = false;
    std::string text;   // when read
    std::string reason; // when not: the system's words ("Is a directory")
};

// Reads a whole file without throwing: a path that is a directory, unreadable
// or gone is a reason, never an exception.
FileText readWholeFile(const std::string& path);

// Reads a regular file of at most maxBytes whole, for files that come from
// outside the game (recordings, saves, settings): a folder, a device, a pipe,
// a socket or a larger file is a reason, read no further. A pipe is never
// waited on.
FileText readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);
