#pragma once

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
