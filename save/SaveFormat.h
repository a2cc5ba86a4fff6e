#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The bytes of a save file, all numbers little-endian:
//
//   "Cinderwell save\n"  the tag
//   u16                  the format version (saveFormat)
//   u8 + text            the version of the game that saved it
//   u64                  the state's size, uncompressed
//   u64                  FNV-1a (64-bit) of the whole state
//   u64                  FNV-1a (64-bit) of the header's bytes before it
//   zstd frame           the state (Game::saveState), compressed, with its
//                        size and its own content checksum in the frame
//
// A file is read only as far as it can be trusted: the tag, then the
// header's checksum, then the format, then the frame's declared size against
// the header and against the largest state the world can have, before
// anything is decompressed or allocated for it.

inline constexpr std::string_view saveTag = "Cinderwell save\n";
inline constexpr std::uint16_t saveFormat = 1;

struct SavedState {
    std::string gameVersion;
    std::vector<std::uint8_t> state;
};

// What is wrong with a file that is no save this game can read, in words for
// a player, naming no file; text taken from the file is escaped.
struct SaveProblem {
    std::string message;
};

// The file's bytes for a state saved by the game of version gameVersion;
// none when the compressor finds no memory.
std::vector<std::uint8_t> encodeSave(std::span<const std::uint8_t> state, std::string_view gameVersion);

// Reads a save from any bytes at all, never past them, allocating no more
// than largestState bytes for the state.
std::variant<SavedState, SaveProblem> decodeSave(std::span<const std::uint8_t> file, std::size_t largestState);

// The largest file decodeSave can take for a state of at most largestState
// bytes: what is worth reading of a file at all.
std::size_t largestSaveFile(std::size_t largestState);

std::uint64_t fnv1a64(std::span<const std::uint8_t> bytes);

// Text from a file as it may be shown on a terminal: printable ASCII as it
// is, any other byte as \xNN, and at most maxBytes of it.
std::string escapedText(std::string_view text, std::size_t maxBytes = 64);
