#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <sys/types.h>

// The game writes only files of its own: a regular file, or a name where
// nothing is yet. A symbolic link stays one: the file it leads to is the one
// written, made if it does not exist yet. A folder, a device, a pipe or a
// socket is refused with the reason, and nothing is written.
//
// Where a write to path lands, or why it may not.
std::variant<std::filesystem::path, std::string> writeTargetFor(const std::filesystem::path& path);

// Replaces the file at path (see writeTargetFor) with bytes, all or nothing:
// a new file beside it, flushed to the disk, renamed over the old one, and
// the folder flushed after. A file that exists keeps its permissions. On any
// failure (no space, a folder that cannot be written) the old file is left
// as it was and the system's reason comes back.
std::optional<std::string> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// A new file's name beside target, unique to this process and call, that no
// file has yet; written as a hidden name so that a crash leaves no file a
// player would take for the real one.
std::filesystem::path temporaryNameBeside(const std::filesystem::path& target);

// The permissions a new file written in target's place takes: the old
// file's, else the usual ones for a file of the player's.
mode_t modeFor(const std::filesystem::path& target);

// Writes all of bytes to an open descriptor, going on after an interrupted
// write. Empty, or the system's reason ("No space left on device").
std::string writeAll(int descriptor, std::string_view bytes);
// The descriptor's file flushed to the disk. Empty, or the system's reason.
std::string flushToDisk(int descriptor);

// Flushes a folder's entries to the disk, so that a rename in it outlives a
// power cut. Failures are ignored: not every file system can.
void flushFolder(const std::filesystem::path& folder);
