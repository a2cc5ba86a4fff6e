#pragma once

#include "InputState.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A recording of a run: what every pass took from outside the game, so that
// the run can be played again exactly. The bytes, all numbers little-endian:
//
//   header  "Cinderwell recording\n", format version (u16), the game's
//           version (u8 length + text), seed (u32), world width and height
//           (u16 each), passes per world step (u16), step kind (u8), the
//           world the run started from (u32 length + a save file's bytes,
//           none for a run from its seed; not in format 2), and a CRC-32 of
//           everything before it (u32).
//   passes  one frame each: a flags byte, then only what changed since the
//           pass before (the held keys and buttons as a varint of bits, see
//           heldBits; the pointer as zigzag varint steps), the state checksum
//           (u64) when one is due, and the low 16 bits of the CRC-32 of the
//           whole file up to there (u16), so that a changed byte anywhere is
//           found.
//   end     0x80, the pass count (varint), the final state checksum (u64)
//           and the CRC-32 of the whole file up to there (u32).
//
// A run that stops without its end (killed, power lost, the disk full) leaves
// whole pass frames and perhaps the first bytes of one more, or of the end:
// it replays up to its last complete pass, and says it was cut short. A
// frame whose own check fails is damage wherever it is.

inline constexpr std::string_view recordingTag = "Cinderwell recording\n";
// Raised whenever a seed comes to give another run, so that a recording made
// before is refused by name rather than found to differ, or the layout
// changes. Format 2: each of the run's generators draws a stream of its own.
// Format 3: the header carries the saved world a continued run started from;
// a recording of format 2 reads as one that starts from its seed.
inline constexpr std::uint16_t recordingFormat = 3;
inline constexpr std::uint16_t oldestRecordingFormat = 2;
// A state checksum goes in after every this many passes, and at the end.
inline constexpr std::int64_t checksumInterval = 256;

// The most bytes a pass frame takes: its flags, every key and button changed
// (3), the pointer gone from one end of its range to the other (5 + 5), a
// checksum (8) and its check (2).
inline constexpr std::size_t largestPassFrame = 1 + 3 + 5 + 5 + 8 + 2;
// The largest file a replay reads: 64 MiB, more than 12 hours of passes at
// the fastest the game plays (one every 16 ms), every one of them of the
// largest kind. An hour of real play takes about 1 MB.
inline constexpr std::size_t largestRecording = std::size_t{64} << 20;
static_assert(largestRecording >= 12 * 3600 * 1000 / 16 * largestPassFrame);

// How the world was stepped. Only the banded step exists in the game; the
// kind is recorded so that a recording of another kind is refused by name.
enum class StepKind : std::uint8_t { Banded = 1 };

struct RecordingHeader {
    std::string gameVersion;
    std::uint32_t seed = 0;
    std::int32_t worldWidth = 0;
    std::int32_t worldHeight = 0;
    std::int32_t passesPerStep = 1;
    StepKind stepKind = StepKind::Banded;
    // The saved world a continued run started from, as the bytes of its save
    // file; empty for a run that starts from its seed.
    std::vector<std::uint8_t> startState;
};

// What one pass took from outside: the input after the key bindings and the
// focus rule, and whether the spawn clock ran out on this pass.
struct PassRecord {
    InputState input;
    bool spawnDue = false;

    friend bool operator==(const PassRecord&, const PassRecord&) = default;
};

// A checksum of the game's state after `passes` passes.
struct StateCheck {
    std::int64_t passes = 0;
    std::uint64_t checksum = 0;

    friend bool operator==(const StateCheck&, const StateCheck&) = default;
};

struct Recording {
    RecordingHeader header;
    std::vector<PassRecord> passes;
    std::vector<StateCheck> checks; // in pass order, the final one included
    bool finished = false;          // the end record was there, whole
};

// Why a file cannot be replayed, in one line that names no file.
struct RecordingProblem {
    std::string message;
};

// Reads a whole recording from its bytes, never past them. gameVersion is
// the version of this game, which a recording must have been made by.
std::variant<Recording, RecordingProblem> readRecording(std::span<const std::uint8_t> bytes,
                                                        std::string_view gameVersion);

// Turns a run into bytes, piece by piece, as the run goes.
class RecordingEncoder {
public:
    std::vector<std::uint8_t> header(const RecordingHeader& header);
    // One pass frame; checksum only on the passes that carry one.
    std::vector<std::uint8_t> pass(const PassRecord& pass, const std::uint64_t* checksum);
    std::vector<std::uint8_t> end(std::int64_t passCount, std::uint64_t checksum);

private:
    void append(std::vector<std::uint8_t>& frame, std::span<const std::uint8_t> bytes);

    std::uint32_t crc = 0; // of everything encoded so far
    std::uint32_t previousHeld = 0;
    std::int32_t previousX = 0;
    std::int32_t previousY = 0;
};

// The held keys and buttons as bits: digits 1-9 in bits 0-8, then A, D, W,
// S, the left and right buttons. Bit 15 once told whether the window had the
// focus, which no replay read: it is written clear and passed over when read,
// so the format stays the same and recordings made with it read as before.
std::uint32_t heldBits(const PassRecord& pass);

std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous = 0);
