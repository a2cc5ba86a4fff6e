#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// What goes into a new picture file. It is handed a temporary file of its
// own in the pictures folder, by path (the name ends in the picture's
// extension, for writers that choose the format by it) and as a descriptor
// open for writing, writes the picture through either, and returns an
// empty string, or what went wrong in a few words. The descriptor is not
// the function's to close.
using PictureContents = std::function<std::string(const std::filesystem::path& temporary, int descriptor)>;

// A picture saved into a folder under a name of its own that no file had:
// the contents go to a temporary file beside it, reach the disk, and only
// then take the name, never replacing anything (a name already taken, by
// whatever, moves on to the next copy number). Nothing is thrown: what
// fails comes back as one line naming the path.
struct PictureFile {
    std::filesystem::path path; // the file made; empty when none
    std::string error;          // one line naming the path; empty when saved

    bool saved() const { return error.empty(); }

    // Into `folder`, made first when missing, named by pictureName for the
    // time it was taken and the extension (".png", ".gif").
    static PictureFile create(const std::filesystem::path& folder, const std::tm& taken, std::string_view extension,
                              const PictureContents& contents);
};

// Makes `folder` and the folders above it that are missing (mode 0755, less
// the umask). Empty when it is there, else one line naming the path at
// fault, such as a file where a folder should be.
std::string makeFolders(const std::filesystem::path& folder);
