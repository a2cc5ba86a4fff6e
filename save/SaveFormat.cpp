/*
 * Turns a world's state bytes into a save file and back. encodeSave writes a header with two
 * checksums and then a zstd frame; decodeSave has readHeader check the header, holds the frame
 * against it, and only then allocates and decompresses. A file that fails a check gives a
 * SaveProblem whose message begins with "is" or "was", so a caller can put the file's name before
 * it. The functions share no state, but both directions must agree on the layout, so a change to
 * one needs the same change in the other.
 */
#include "SaveFormat.h"

#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>

#include <memory>

namespace {

// Fast enough for the window to close without a wait, and a 500 x 500 world
// well under a megabyte (bench/save_bench).
constexpr int compressionLevel = 3;
// The version's length is stored in one byte, so 255 is the most it can say; encodeSave cuts a
// longer version to this.
constexpr std::size_t longestVersion = 255;
// The tag, the format, the version's length, three u64.
constexpr std::size_t fixedHeaderBytes = saveTag.size() + 2 + 1 + 3 * 8;

// Works by shifts, so the bytes do not depend on the machine's own order: 0x0102 with count 2
// appends 02, then 01.
void appendLittle(std::vector<std::uint8_t>& out, std::uint64_t value, int count)
{
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The reverse of appendLittle. It checks no bounds: the caller must know that at + count lies
// within bytes, as readHeader does from its size checks.
std::uint64_t little(std::span<const std::uint8_t> bytes, std::size_t at, int count)
{
    std::uint64_t value = 0;
    // The byte is widened to 64 bits before the shift, since the last of eight bytes moves by 56,
    // more than an int holds.
    for (int i = 0; i < count; ++i)
        value |= std::uint64_t{bytes[at + static_cast<std::size_t>(i)]} << (8 * i);
    return value;
}

struct CompressorFree {
    void operator()(ZSTD_CCtx* context) const { ZSTD_freeCCtx(context); }
};
struct DecompressorFree {
    void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
};

// A zstd frame's header takes at most this many bytes.
constexpr std::size_t longestFrameHeader = 18;

// The bytes begin as a zstd frame does, as far as they go.
bool startsLikeFrame(std::span<const std::uint8_t> frame)
{
    // Fewer than four bytes are compared as far as they go, so two right bytes still count as a
    // frame cut short. An empty frame gives true; decodeSave turns that away earlier.
    for (std::size_t i = 0; i < frame.size() && i < 4; ++i)
        if (frame[i] != static_cast<std::uint8_t>(ZSTD_MAGICNUMBER >> (8 * i)))
            return false;
    return true;
}

SaveProblem problem(std::string message) { return SaveProblem{std::move(message)}; }

std::string zstdWords(std::size_t code) { return ZSTD_getErrorName(code); }

// The header read so far, and where the frame starts.
struct Header {
    std::uint16_t format = 0;
    std::string gameVersion;
    std::uint64_t stateSize = 0;
    std::uint64_t stateSum = 0;
    std::size_t frameStart = 0;
};

std::variant<Header, SaveProblem> readHeader(std::span<const std::uint8_t> file)
{
    if (file.empty())
        return problem("is empty");
    // A file shorter than the tag is compared with the tag's beginning only: "Cinder" passes here
    // and is then reported as cut short, while "Hello" is no save at all.
    const std::size_t tagBytes = std::min(file.size(), saveTag.size());
    if (std::string_view(reinterpret_cast<const char*>(file.data()), tagBytes) != saveTag.substr(0, tagBytes))
        return problem("is not a Cinderwell save (it starts \"" +
                       escapedText(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), 16) +
                       "\")");
    if (file.size() < fixedHeaderBytes)
        return problem("is cut short: " + std::to_string(file.size()) + " bytes, less than its header alone");
    Header header;
    std::size_t at = saveTag.size();
    header.format = static_cast<std::uint16_t>(little(file, at, 2));
    const std::size_t versionLength = file[at + 2];
    at += 3;
    // With a version of 5 bytes, at is 19 and the header ends at 19 + 5 + 24 = 48. The size is
    // checked again because this length comes from the file itself.
    const std::size_t headerEnd = at + versionLength + 3 * 8;
    if (file.size() < headerEnd)
        return problem("is cut short: " + std::to_string(file.size()) + " bytes, less than its header alone");
    header.gameVersion.assign(reinterpret_cast<const char*>(file.data() + at), versionLength);
    at += versionLength;
    header.stateSize = little(file, at, 8);
    header.stateSum = little(file, at + 8, 8);
    const std::uint64_t headerSum = little(file, at + 16, 8);
    // The sum covers everything from the tag through the state's checksum. It is compared before
    // the format is judged, so a flipped bit in the format number is called damage and not a newer
    // game's save.
    if (fnv1a64(file.first(at + 16)) != headerSum)
        return problem("is damaged: its header does not match the header's checksum");
    if (header.format > saveFormat)
        return problem("was saved by a newer Cinderwell (" + escapedText(header.gameVersion) + ", save format " +
                       std::to_string(header.format) + "); this one reads save format " +
                       std::to_string(saveFormat));
    if (header.format < saveFormat)
        return problem("is of an older save format (" + std::to_string(header.format) +
                       ") that this Cinderwell cannot read");
    header.frameStart = headerEnd;
    return header;
}

} // namespace

std::uint64_t fnv1a64(std::span<const std::uint8_t> bytes)
{
    // The standard FNV-1a offset basis, which is also the result for no bytes. The multiplication
    // below wraps modulo 2^64, as unsigned arithmetic defines.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string escapedText(std::string_view text, std::size_t maxBytes)
{
    constexpr char digits[] = "0123456789abcdef";
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < maxBytes; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The backslash is escaped too, so a \x in the result can only come from here: a newline
        // shows as \x0a, a backslash as \x5c.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            shown.push_back(static_cast<char>(byte));
            continue;
        }
        shown += "\\x";
        shown.push_back(digits[byte >> 4]);
        shown.push_back(digits[byte & 0xF]);
    }
    if (text.size() > maxBytes)
        shown += "...";
    return shown;
}

std::size_t largestSaveFile(std::size_t largestState)
{
    return fixedHeaderBytes + longestVersion + ZSTD_compressBound(largestState);
}

std::vector<std::uint8_t> encodeSave(std::span<const std::uint8_t> state, std::string_view gameVersion)
{
    const std::string_view version = gameVersion.substr(0, longestVersion);
    std::vector<std::uint8_t> file(saveTag.begin(), saveTag.end());
    appendLittle(file, saveFormat, 2);
    file.push_back(static_cast<std::uint8_t>(version.size()));
    file.insert(file.end(), version.begin(), version.end());
    appendLittle(file, state.size(), 8);
    appendLittle(file, fnv1a64(state), 8);
    // The sum is computed before its own bytes are appended, so it covers exactly what readHeader
    // hashes.
    appendLittle(file, fnv1a64(file), 8);

    const std::unique_ptr<ZSTD_CCtx, CompressorFree> compressor(ZSTD_createCCtx());
    ZSTD_CCtx_setParameter(compressor.get(), ZSTD_c_compressionLevel, compressionLevel);
    ZSTD_CCtx_setParameter(compressor.get(), ZSTD_c_checksumFlag, 1);
    // decodeSave refuses a frame that does not declare its content's size, so this flag has to
    // stay on.
    ZSTD_CCtx_setParameter(compressor.get(), ZSTD_c_contentSizeFlag, 1);
    const std::size_t headerBytes = file.size();
    file.resize(headerBytes + ZSTD_compressBound(state.size()));
    const std::size_t frameBytes = ZSTD_compress2(compressor.get(), file.data() + headerBytes,
                                                  file.size() - headerBytes, state.data(), state.size());
    // With room for the bound the library fails only for want of memory.
    if (ZSTD_isError(frameBytes))
        return {};
    file.resize(headerBytes + frameBytes);
    return file;
}

std::variant<SavedState, SaveProblem> decodeSave(std::span<const std::uint8_t> file, std::size_t largestState)
{
    auto header = readHeader(file);
    if (auto* wrong = std::get_if<SaveProblem>(&header))
        return *wrong;
    Header& read = std::get<Header>(header);
    const std::span<const std::uint8_t> frame = file.subspan(read.frameStart);
    // Checked before the resize below, so a false size cannot claim more memory than largestState;
    // it also means the cast to size_t there loses nothing.
    if (read.stateSize > largestState)
        return problem("is damaged: it claims a state of " + std::to_string(read.stateSize) +
                       " bytes, more than any world holds");
    if (frame.empty())
        return problem("is cut short: it ends after its header");
    const unsigned long long declared = ZSTD_getFrameContentSize(frame.data(), frame.size());
    if (declared == ZSTD_CONTENTSIZE_ERROR || declared == ZSTD_CONTENTSIZE_UNKNOWN) {
        // zstd gives the same error for a wrong start and for too few bytes. Only a short frame
        // with the right start is called cut short.
        if (declared == ZSTD_CONTENTSIZE_ERROR && frame.size() < longestFrameHeader && startsLikeFrame(frame))
            return problem("is cut short: its content ends before it begins");
        return problem("is damaged: its content is not compressed as a save's is");
    }
    if (declared != read.stateSize)
        return problem("is damaged: its content's size (" + std::to_string(declared) +
                       " bytes) is not the size its header gives (" + std::to_string(read.stateSize) + ")");
    // Finds the frame's end from its block headers without decompressing, so a missing tail is
    // noticed before the state is allocated.
    const std::size_t frameBytes = ZSTD_findFrameCompressedSize(frame.data(), frame.size());
    if (ZSTD_isError(frameBytes))
        return problem(ZSTD_getErrorCode(frameBytes) == ZSTD_error_srcSize_wrong
                           ? "is cut short: its content stops part way"
                           : "is damaged: its content cannot be read (" + zstdWords(frameBytes) + ")");
    if (frameBytes != frame.size())
        return problem("is damaged: " + std::to_string(frame.size() - frameBytes) + " bytes follow its content");
    SavedState saved;
    saved.gameVersion = read.gameVersion;
    saved.state.resize(static_cast<std::size_t>(read.stateSize));
    const std::unique_ptr<ZSTD_DCtx, DecompressorFree> decompressor(ZSTD_createDCtx());
    const std::size_t made = ZSTD_decompressDCtx(decompressor.get(), saved.state.data(), saved.state.size(),
                                                 frame.data(), frame.size());
    if (ZSTD_isError(made))
        return problem("is damaged: its content cannot be read (" + zstdWords(made) + ")");
    if (made != saved.state.size())
        return problem("is damaged: its content holds " + std::to_string(made) + " bytes, not " +
                       std::to_string(saved.state.size()));
    // Compared last, on the decompressed bytes. It ties the frame to this header: an intact frame
    // of the same size taken from another save passes the checks above and fails here.
    if (fnv1a64(saved.state) != read.stateSum)
        return problem("is damaged: its content does not match its checksum");
    return saved;
}
