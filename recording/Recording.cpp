/*
 * Encodes a run as a compact byte stream and parses such bytes back into a Recording or a one-line
 * problem. RecordingEncoder has to be called in file order, header, passes, end, since a pass
 * frame holds only changes from the pass before and its check comes from a CRC that runs on
 * through the file. RecordingParser keeps matching state in previous and crc, so a change to one
 * side needs its mirror on the other. Its cursor reports bytes that run out as nullopt, which lets
 * a cut be told from damage.
 */
#include "Recording.h"

#include "VisibleText.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace {

constexpr std::uint8_t heldChangedFlag = 0x01;
constexpr std::uint8_t pointerChangedFlag = 0x02;
constexpr std::uint8_t spawnDueFlag = 0x04;
constexpr std::uint8_t checksumFlag = 0x08;
constexpr std::uint8_t passFlags = heldChangedFlag | pointerChangedFlag | spawnDueFlag | checksumFlag;
// Lies outside the four pass flags (0x0F), so the first byte of a frame alone tells a pass from
// the end.
constexpr std::uint8_t endMarker = 0x80;

// Bits 0-14 are read; bit 15 (the focus, once) may be set in older recordings.
constexpr std::uint32_t knownHeldBits = (1u << 16) - 1;

// The world sizes a replay can build and show in the window's logical area.
constexpr std::int32_t smallestWorld = 64;
constexpr std::int32_t widestWorld = 800;
constexpr std::int32_t tallestWorld = 600;
constexpr std::int32_t mostPassesPerStep = 60;
constexpr std::size_t longestVersion = 64;

// Each entry is what eight shifts make of one byte under the reflected CRC-32 polynomial. Byte
// 0x80, for example, shifts down to 1 in seven turns, and the eighth turns that 1 into 0xEDB88320.
std::array<std::uint32_t, 256> crcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// ---- writing ------------------------------------------------------------------

void putU16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    putU16(out, value & 0xFFFFu);
    putU16(out, value >> 16);
}

void putU64(std::vector<std::uint8_t>& out, std::uint64_t value)
{
    putU32(out, static_cast<std::uint32_t>(value));
    putU32(out, static_cast<std::uint32_t>(value >> 32));
}

// Seven bits to a byte, lowest first, with the top bit set on every byte but the last: 300 goes
// out as AC 02. Zero still takes one byte, as the reader needs a byte with a clear top bit to stop
// at.
void putVarint(std::vector<std::uint8_t>& out, std::uint64_t value)
{
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

// Folds the sign into bit 0 so that small steps either way make short varints: 0, -1, 1, -2 become
// 0, 1, 2, 3. The right shift spreads the sign, giving all ones for a negative value, which flips
// the doubled bits.
std::uint64_t zigzag(std::int64_t value)
{
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t unzigzag(std::uint64_t value)
{
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// ---- reading ------------------------------------------------------------------

// A cursor over the bytes that answers nothing once they run out.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

    std::size_t offset() const { return position; }
    bool atEnd() const { return position == bytes.size(); }
    std::size_t remaining() const { return bytes.size() - position; }
    std::span<const std::uint8_t> readSoFar() const { return bytes.first(position); }

    std::optional<std::uint64_t> fixed(int size)
    {
        // position never passes the size, so the subtraction cannot wrap. A read that falls short
        // leaves position where it was, so bytes too few for the number stay unread.
        if (bytes.size() - position < static_cast<std::size_t>(size))
            return std::nullopt;
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= std::uint64_t{bytes[position + static_cast<std::size_t>(i)]} << (8 * i);
        position += static_cast<std::size_t>(size);
        return value;
    }

    // length bytes, which the caller has found to be there.
    std::span<const std::uint8_t> take(std::size_t length)
    {
        const auto taken = bytes.subspan(position, length);
        position += length;
        return taken;
    }

    std::optional<std::string> text(std::size_t length)
    {
        if (bytes.size() - position < length)
            return std::nullopt;
        std::string result(reinterpret_cast<const char*>(bytes.data() + position), length);
        position += length;
        return result;
    }

    // A varint of at most ten bytes; nullopt when it runs past the end.
    // Set overlong when it is longer than any 64-bit value.
    std::optional<std::uint64_t> varint(bool& overlong)
    {
        std::uint64_t value = 0;
        // Shifts 0, 7 and so on to 63 make ten turns. The bytes are taken singly, so those of a
        // varint that breaks off still count as read, which endCutShort relies on.
        for (int shift = 0; shift < 64; shift += 7) {
            const auto byte = fixed(1);
            if (!byte)
                return std::nullopt;
            value |= (*byte & 0x7Fu) << shift;
            if ((*byte & 0x80u) == 0)
                return value;
        }
        // An answer of 0 with the flag set, rather than nullopt, keeps damage apart from bytes
        // that ran out. The flag is never cleared here, so one flag can serve several reads in a
        // row.
        overlong = true;
        return 0;
    }

private:
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

std::string describePass(std::int64_t pass) { return "pass " + std::to_string(pass); }

class RecordingParser {
public:
    RecordingParser(std::span<const std::uint8_t> bytes, std::string_view gameVersion)
        : reader(bytes), gameVersion(gameVersion)
    {
    }

    std::variant<Recording, RecordingProblem> parse()
    {
        if (reader.atEnd())
            return problem("the file is empty, not a Cinderwell recording");
        if (auto failure = parseHeader())
            return *failure;
        while (!reader.atEnd() && !recording.finished && !cutInAFrame)
            if (auto failure = parseFrame())
                return *failure;
        // After a cut the reader may still stand before a few bytes too short for the number it
        // wanted, and those are not trailing bytes.
        if (!reader.atEnd() && !cutInAFrame)
            return problem("damaged: there are bytes after the end of the recording");
        return std::move(recording);
    }

private:
    static RecordingProblem problem(std::string message) { return RecordingProblem{std::move(message)}; }

    std::optional<RecordingProblem> parseHeader()
    {
        // Taking no more than there is lets a file that stops inside the tag be told from one that
        // never began with it: the first is cut short, the second is no recording.
        const std::size_t tagBytes = std::min(recordingTag.size(), reader.remaining());
        const std::string tag = *reader.text(tagBytes);
        if (!recordingTag.starts_with(tag))
            return problem("not a Cinderwell recording");
        if (tag.size() < recordingTag.size())
            return problem("cut short in its header");
        const auto format = reader.fixed(2);
        if (!format)
            return problem("cut short in its header");
        if (*format > recordingFormat)
            return problem("made in recording format " + std::to_string(*format) + ", newer than this game reads (" +
                           std::to_string(recordingFormat) + "): replay it with the version of Cinderwell that made it");
        if (*format < oldestRecordingFormat)
            return problem("made by an older version of Cinderwell (recording format " + std::to_string(*format) +
                           "), which this version cannot replay");
        const auto versionLength = reader.fixed(1);
        const auto version = versionLength ? reader.text(static_cast<std::size_t>(*versionLength)) : std::nullopt;
        const auto seed = reader.fixed(4);
        const auto width = reader.fixed(2);
        const auto height = reader.fixed(2);
        const auto perStep = reader.fixed(2);
        const auto kind = reader.fixed(1);
        auto startState = *format >= 3 ? startStateBytes() : std::optional(std::vector<std::uint8_t>());
        const std::uint32_t expected = crc32(reader.readSoFar());
        const auto check = reader.fixed(4);
        // A read that fails moves nothing, so a shorter field after it may still succeed with the
        // wrong bytes. Hence the test of them all before the check or any of these values is used.
        if (!version || !seed || !width || !height || !perStep || !kind || !startState || !check)
            return problem("cut short in its header");
        if (*check != expected)
            return problem("damaged: its header does not match its check");
        // Compared only after the check holds, so that a damaged version text is reported as
        // damage and not as another version.
        if (*version != gameVersion)
            return problem("recorded by Cinderwell " + visibleText(*version) + ", and this is Cinderwell " +
                           visibleText(gameVersion) +
                           ", whose world may differ: replay it with the version that made it");
        if (*kind != static_cast<std::uint8_t>(StepKind::Banded))
            return problem("recorded with world step kind " + std::to_string(*kind) + ", which this game does not have");
        RecordingHeader& header = recording.header;
        header.gameVersion = *version;
        header.seed = static_cast<std::uint32_t>(*seed);
        header.worldWidth = static_cast<std::int32_t>(*width);
        header.worldHeight = static_cast<std::int32_t>(*height);
        header.passesPerStep = static_cast<std::int32_t>(*perStep);
        header.stepKind = StepKind::Banded;
        header.startState = std::move(*startState);
        if (header.worldWidth < smallestWorld || header.worldWidth > widestWorld ||
            header.worldHeight < smallestWorld || header.worldHeight > tallestWorld)
            return problem("damaged: its world of " + std::to_string(header.worldWidth) + " x " +
                           std::to_string(header.worldHeight) + " cells is not one this game makes");
        if (header.passesPerStep < 1 || header.passesPerStep > mostPassesPerStep)
            return problem("damaged: " + std::to_string(header.passesPerStep) + " passes per world step");
        crc = expected;
        crc = crc32(reader.readSoFar().last(4), crc);
        return std::nullopt;
    }

    // The saved world the run started from: a length, then as many bytes,
    // none of them allocated before they are known to be there.
    std::optional<std::vector<std::uint8_t>> startStateBytes()
    {
        const auto length = reader.fixed(4);
        if (!length || *length > reader.remaining())
            return std::nullopt;
        const auto taken = reader.take(static_cast<std::size_t>(*length));
        return std::vector<std::uint8_t>(taken.begin(), taken.end());
    }

    // Reads one pass frame, or hands over to parseEnd. A pass is stored only when the whole frame
    // is there and its check agrees; a frame that runs out of bytes leaves recording untouched and
    // sets cutInAFrame.
    std::optional<RecordingProblem> parseFrame()
    {
        const std::size_t frameStart = reader.offset();
        const auto flags = reader.fixed(1);
        if (*flags == endMarker)
            return parseEnd(frameStart);
        const std::int64_t pass = static_cast<std::int64_t>(recording.passes.size()) + 1;
        if ((*flags & ~std::uint64_t{passFlags}) != 0)
            return damagedAt(pass);
        // What the flags leave out carries over from the pass before; spawnDue does not, and is
        // set from its own flag each time.
        PassRecord record = previous;
        record.spawnDue = (*flags & spawnDueFlag) != 0;
        bool overlong = false;
        if (*flags & heldChangedFlag) {
            const auto held = reader.varint(overlong);
            if (!held)
                return cutShort();
            if (overlong || (*held & ~std::uint64_t{knownHeldBits}) != 0)
                return damagedAt(pass);
            setHeld(record, static_cast<std::uint32_t>(*held));
        }
        if (*flags & pointerChangedFlag) {
            const auto dx = reader.varint(overlong);
            const auto dy = dx ? reader.varint(overlong) : std::nullopt;
            if (!dy)
                return cutShort();
            if (overlong || !movePointer(record.input.mouseX, *dx) || !movePointer(record.input.mouseY, *dy))
                return damagedAt(pass);
        }
        std::optional<std::uint64_t> checksum;
        if (*flags & checksumFlag) {
            checksum = reader.fixed(8);
            if (!checksum)
                return cutShort();
        }
        // Carries the file's CRC on over this frame, from its flags to just before its check. Only
        // the low 16 bits are stored, yet the full 32 go into the chain below, together with the
        // two check bytes.
        const std::uint32_t expected = crc32(reader.readSoFar().subspan(frameStart), crc);
        const auto check = reader.fixed(2);
        if (!check)
            return cutShort();
        if (*check != (expected & 0xFFFFu))
            return damagedAt(pass);
        crc = crc32(reader.readSoFar().last(2), expected);
        recording.passes.push_back(record);
        if (checksum)
            recording.checks.push_back({pass, *checksum});
        previous = record;
        return std::nullopt;
    }

    std::optional<RecordingProblem> parseEnd(std::size_t frameStart)
    {
        bool overlong = false;
        const auto count = reader.varint(overlong);
        const auto checksum = count ? reader.fixed(8) : std::nullopt;
        const std::uint32_t expected = crc32(reader.readSoFar().subspan(frameStart), crc);
        const auto check = checksum ? reader.fixed(4) : std::nullopt;
        // Each read above is tried only if the one before it succeeded, so a missing check stands
        // for a cut anywhere in the record.
        if (!check)
            return endCutShort(frameStart);
        if (overlong || *check != expected)
            return problem("damaged in its end record");
        if (*count != recording.passes.size())
            return problem("damaged: its end record counts " + std::to_string(*count) + " passes, and it holds " +
                           std::to_string(recording.passes.size()));
        // This can repeat the pass number of the check before it, when the last pass frame carried
        // a checksum as well.
        recording.checks.push_back({static_cast<std::int64_t>(*count), *checksum});
        recording.finished = true;
        return std::nullopt;
    }

    // The bytes ran out inside a pass frame: the writer was stopped while
    // handing it over (power lost, the disk full). The passes before it are
    // whole and checked; the recording ends with the last of them.
    std::optional<RecordingProblem> cutShort()
    {
        cutInAFrame = true;
        return std::nullopt;
    }

    // The bytes ran out inside the end record. Its own check is missing, so
    // what there is of it must at least be what the writer would have begun
    // it with (the marker, the count of the passes read); a count gone wrong
    // is damage, not a cut.
    std::optional<RecordingProblem> endCutShort(std::size_t frameStart)
    {
        std::vector<std::uint8_t> expected{endMarker};
        putVarint(expected, recording.passes.size());
        // After 300 passes the expected start is 80 AC 02. A file ending in 80 AC matches as far
        // as it goes and counts as cut; 80 AD is damage. Where the checksum was read too, only the
        // marker and count are compared.
        const auto present = reader.readSoFar().subspan(frameStart);
        const std::size_t compared = std::min(present.size(), expected.size());
        if (!std::equal(present.begin(), present.begin() + static_cast<std::ptrdiff_t>(compared), expected.begin()))
            return problem("damaged in its end record");
        return cutShort();
    }

    RecordingProblem damagedAt(std::int64_t pass)
    {
        return problem("damaged at " + describePass(pass) + " (its bytes do not match their check)");
    }

    // The inverse of heldBits; the two must agree bit for bit. Bit 15 passes the mask in
    // parseFrame and is dropped here.
    static void setHeld(PassRecord& record, std::uint32_t held)
    {
        for (std::size_t key = 0; key < record.input.digitHeld.size(); ++key)
            record.input.digitHeld[key] = (held >> key) & 1u;
        InputState& input = record.input;
        input.aHeld = (held >> 9) & 1u;
        input.dHeld = (held >> 10) & 1u;
        input.wHeld = (held >> 11) & 1u;
        input.sHeld = (held >> 12) & 1u;
        input.leftButtonHeld = (held >> 13) & 1u;
        input.rightButtonHeld = (held >> 14) & 1u;
    }

    // Moves a pointer coordinate by a zigzag step; false when it would leave
    // the 32-bit range no pointer reaches.
    static bool movePointer(std::int32_t& coordinate, std::uint64_t step)
    {
        constexpr std::uint64_t longestStep = std::uint64_t{1} << 33; // zigzagged, one 32-bit end to the other
        if (step > longestStep)
            return false;
        // From 100, a step of 5 unzigzags to -3 and gives 97. The sum is made in 64 bits so that
        // it can be compared with the 32-bit limits before it is narrowed.
        const std::int64_t moved = std::int64_t{coordinate} + unzigzag(step);
        if (moved < std::numeric_limits<std::int32_t>::min() || moved > std::numeric_limits<std::int32_t>::max())
            return false;
        coordinate = static_cast<std::int32_t>(moved);
        return true;
    }

    ByteReader reader;
    std::string_view gameVersion;
    Recording recording;
    bool cutInAFrame = false;
    // The last accepted pass; it starts with nothing held and the pointer at 0, 0, as the encoder
    // does after its header.
    PassRecord previous;
    std::uint32_t crc = 0;
};

} // namespace

// Can be run in pieces: passing the result for the bytes before as previous gives the same value
// as one run over both, because the first XOR undoes the last one of the earlier call. A previous
// of 0 starts afresh.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous)
{
    static const std::array<std::uint32_t, 256> table = crcTable();
    std::uint32_t c = previous ^ 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes)
        c = table[(c ^ byte) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// With key 1 and W held, bits 0 and 11 are set, giving 0x801. The positions are part of the file's
// layout, so moving one changes what existing recordings mean.
std::uint32_t heldBits(const PassRecord& pass)
{
    std::uint32_t bits = 0;
    for (std::size_t key = 0; key < pass.input.digitHeld.size(); ++key)
        bits |= static_cast<std::uint32_t>(pass.input.digitHeld[key]) << key;
    const InputState& input = pass.input;
    bits |= static_cast<std::uint32_t>(input.aHeld) << 9;
    bits |= static_cast<std::uint32_t>(input.dHeld) << 10;
    bits |= static_cast<std::uint32_t>(input.wHeld) << 11;
    bits |= static_cast<std::uint32_t>(input.sHeld) << 12;
    bits |= static_cast<std::uint32_t>(input.leftButtonHeld) << 13;
    bits |= static_cast<std::uint32_t>(input.rightButtonHeld) << 14;
    return bits;
}

std::variant<Recording, RecordingProblem> readRecording(std::span<const std::uint8_t> bytes,
                                                        std::string_view gameVersion)
{
    return RecordingParser(bytes, gameVersion).parse();
}

void RecordingEncoder::append(std::vector<std::uint8_t>& frame, std::span<const std::uint8_t> bytes)
{
    frame.insert(frame.end(), bytes.begin(), bytes.end());
}

// Starts a recording: sets the running CRC and clears the values that pass compares with, so it
// has to come before the first pass.
std::vector<std::uint8_t> RecordingEncoder::header(const RecordingHeader& header)
{
    std::vector<std::uint8_t> out(recordingTag.begin(), recordingTag.end());
    putU16(out, recordingFormat);
    const std::string version = header.gameVersion.substr(0, longestVersion);
    out.push_back(static_cast<std::uint8_t>(version.size()));
    out.insert(out.end(), version.begin(), version.end());
    putU32(out, header.seed);
    putU16(out, static_cast<std::uint32_t>(header.worldWidth));
    putU16(out, static_cast<std::uint32_t>(header.worldHeight));
    putU16(out, static_cast<std::uint32_t>(header.passesPerStep));
    out.push_back(static_cast<std::uint8_t>(header.stepKind));
    putU32(out, static_cast<std::uint32_t>(header.startState.size()));
    out.insert(out.end(), header.startState.begin(), header.startState.end());
    putU32(out, crc32(out));
    crc = crc32(out);
    // A fresh run starts from an idle pass at the pointer's origin.
    previousHeld = 0;
    previousX = 0;
    previousY = 0;
    return out;
}

// Builds the frame in the order parseFrame reads it: flags, held bits, pointer, checksum, check. A
// pass on which nothing changed and nothing is due takes three bytes, the flags and the check. A
// null checksum means that none is due.
std::vector<std::uint8_t> RecordingEncoder::pass(const PassRecord& pass, const std::uint64_t* checksum)
{
    const std::uint32_t held = heldBits(pass);
    const bool pointerMoved = pass.input.mouseX != previousX || pass.input.mouseY != previousY;
    std::uint8_t flags = 0;
    flags |= held != previousHeld ? heldChangedFlag : 0;
    flags |= pointerMoved ? pointerChangedFlag : 0;
    flags |= pass.spawnDue ? spawnDueFlag : 0;
    flags |= checksum != nullptr ? checksumFlag : 0;
    std::vector<std::uint8_t> frame{flags};
    if (held != previousHeld)
        putVarint(frame, held);
    // Both steps are written if either coordinate moved, the still one as a single 0 byte.
    // Widening before the subtraction keeps a move across the whole range from overflowing.
    if (pointerMoved) {
        putVarint(frame, zigzag(std::int64_t{pass.input.mouseX} - previousX));
        putVarint(frame, zigzag(std::int64_t{pass.input.mouseY} - previousY));
    }
    if (checksum != nullptr)
        putU64(frame, *checksum);
    crc = crc32(frame, crc);
    putU16(frame, crc & 0xFFFFu);
    crc = crc32(std::span(frame).last(2), crc);
    previousHeld = held;
    previousX = pass.input.mouseX;
    previousY = pass.input.mouseY;
    return frame;
}

// Closes the recording with the full 32-bit check. passCount has to equal the number of pass
// frames made, or readRecording refuses the file as damaged.
std::vector<std::uint8_t> RecordingEncoder::end(std::int64_t passCount, std::uint64_t checksum)
{
    std::vector<std::uint8_t> frame{endMarker};
    putVarint(frame, static_cast<std::uint64_t>(passCount));
    putU64(frame, checksum);
    crc = crc32(frame, crc);
    putU32(frame, crc);
    return frame;
}
