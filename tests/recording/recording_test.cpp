// The recording format: what goes in comes out, and a file that is not a
// whole recording of this game is refused with a line that says why.
#include "CaseName.h"
#include "Recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr const char* version = "9.8.7";

RecordingHeader header()
{
    return RecordingHeader{version, 4242u, 500, 500, 1, StepKind::Banded, {}};
}

// A varied play: walking, the pointer sweeping (also far outside the
// window), digits, both buttons, spawns now and then.
std::vector<PassRecord> scriptedPlay(std::int32_t count)
{
    std::vector<PassRecord> passes;
    for (std::int32_t i = 0; i < count; ++i) {
        PassRecord pass;
        pass.input.dHeld = (i / 40) % 2 == 0;
        pass.input.aHeld = (i / 70) % 3 == 1;
        pass.input.wHeld = i % 90 < 3;
        pass.input.leftButtonHeld = (i / 25) % 2 == 1;
        pass.input.rightButtonHeld = (i / 33) % 4 == 2;
        pass.input.digitHeld[static_cast<std::size_t>(i / 50 % 9)] = i % 50 < 2;
        pass.input.mouseX = i % 200 < 100 ? 150 + i % 500 : -70000 + i;
        pass.input.mouseY = 300 + (i % 60) - 30;
        pass.spawnDue = i % 157 == 0;
        passes.push_back(pass);
    }
    return passes;
}

struct Encoded {
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> frameEnds; // after the header, after each pass, after the end
};

void add(Encoded& encoded, const std::vector<std::uint8_t>& frame)
{
    encoded.bytes.insert(encoded.bytes.end(), frame.begin(), frame.end());
    encoded.frameEnds.push_back(encoded.bytes.size());
}

Encoded encode(const RecordingHeader& head, const std::vector<PassRecord>& passes, bool finished = true)
{
    RecordingEncoder encoder;
    Encoded encoded;
    add(encoded, encoder.header(head));
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const std::int64_t done = static_cast<std::int64_t>(i) + 1;
        const std::uint64_t sum = 1000u + static_cast<std::uint64_t>(done);
        add(encoded, encoder.pass(passes[i], done % checksumInterval == 0 ? &sum : nullptr));
    }
    if (finished)
        add(encoded, encoder.end(static_cast<std::int64_t>(passes.size()), 0xC0FFEEu));
    return encoded;
}

std::variant<Recording, RecordingProblem> read(const std::vector<std::uint8_t>& bytes)
{
    return readRecording(bytes, version);
}

std::string problemOf(const std::vector<std::uint8_t>& bytes)
{
    const auto result = read(bytes);
    const auto* problem = std::get_if<RecordingProblem>(&result);
    return problem != nullptr ? problem->message : "(read as a recording)";
}

std::vector<std::uint8_t> firstBytes(const std::vector<std::uint8_t>& bytes, std::size_t count)
{
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count)};
}

} // namespace

TEST(Recording, GivesBackEveryPassAndChecksumItWasGiven)
{
    const auto passes = scriptedPlay(700);
    const auto result = read(encode(header(), passes).bytes);
    ASSERT_TRUE(std::holds_alternative<Recording>(result)) << std::get<RecordingProblem>(result).message;
    const Recording& recording = std::get<Recording>(result);
    EXPECT_EQ(recording.header.seed, 4242u);
    EXPECT_EQ(recording.header.worldWidth, 500);
    EXPECT_EQ(recording.header.passesPerStep, 1);
    EXPECT_EQ(recording.header.gameVersion, version);
    EXPECT_TRUE(recording.finished);
    EXPECT_TRUE(recording.passes == passes);
    const std::vector<StateCheck> expected{{256, 1256}, {512, 1512}, {700, 0xC0FFEE}};
    EXPECT_TRUE(recording.checks == expected);
}

// An idle pass costs its flags and its check; a minute of constant play stays
// far below 100 KB.
TEST(Recording, AnUnchangedPassTakesThreeBytes)
{
    const std::vector<PassRecord> idle(3600);
    const Encoded encoded = encode(header(), idle, false);
    EXPECT_EQ(encoded.frameEnds[2] - encoded.frameEnds[1], 3u);
    EXPECT_LT(encode(header(), scriptedPlay(3600)).bytes.size(), 100u * 1024u);
}

// A continued run's recording begins with the saved world it started from,
// whole; cut anywhere in it, or claiming more bytes than there are, its
// header is cut short.
TEST(Recording, CarriesTheWorldAContinuedRunStartedFrom)
{
    RecordingHeader continued = header();
    for (std::size_t i = 0; i < 3000; ++i)
        continued.startState.push_back(static_cast<std::uint8_t>(i * 7));
    const Encoded encoded = encode(continued, scriptedPlay(300));
    const auto result = read(encoded.bytes);
    ASSERT_TRUE(std::holds_alternative<Recording>(result)) << std::get<RecordingProblem>(result).message;
    EXPECT_EQ(std::get<Recording>(result).header.startState, continued.startState);
    EXPECT_EQ(std::get<Recording>(result).passes.size(), 300u);

    const std::size_t startBytes = encoded.frameEnds[0] - 4 - continued.startState.size();
    for (const std::size_t cut : {startBytes - 2, startBytes + 1, startBytes + 2999, encoded.frameEnds[0] - 1})
        EXPECT_EQ(problemOf(firstBytes(encoded.bytes, cut)), "cut short in its header") << "cut at " << cut;
    std::vector<std::uint8_t> tooLong = encoded.bytes;
    tooLong[startBytes - 2] = 0xFF; // the length's third byte: 16 MiB more than there is
    EXPECT_EQ(problemOf(tooLong), "cut short in its header");
}

// A run stopped between two passes (killed, power lost) has no end record;
// it replays up to its last complete pass.
TEST(Recording, ARunCutShortBetweenPassesReadsUpToItsLastPass)
{
    const auto passes = scriptedPlay(300);
    const Encoded encoded = encode(header(), passes);
    for (std::size_t kept : {std::size_t{0}, std::size_t{1}, std::size_t{256}, std::size_t{300}}) {
        const auto result = read(firstBytes(encoded.bytes, encoded.frameEnds[kept]));
        ASSERT_TRUE(std::holds_alternative<Recording>(result)) << kept << " passes kept";
        const Recording& recording = std::get<Recording>(result);
        EXPECT_FALSE(recording.finished);
        EXPECT_EQ(recording.passes.size(), kept);
        EXPECT_EQ(recording.checks.size(), kept >= 256 ? 1u : 0u);
    }
}

// Stopped while a frame was being handed over (the disk full, the power
// gone), a run leaves the first bytes of a pass or of its end: cut at any
// byte after the header, it reads as the complete passes before the cut,
// unfinished, the checksums among them kept.
TEST(Recording, ARunCutAtAnyByteReadsItsCompletePasses)
{
    const auto passes = scriptedPlay(300);
    const Encoded encoded = encode(header(), passes);
    std::size_t whole = 0; // passes complete before the cut
    for (std::size_t cut = encoded.frameEnds[0]; cut < encoded.bytes.size(); ++cut) {
        while (whole < passes.size() && encoded.frameEnds[whole + 1] <= cut)
            whole += 1;
        const auto result = read(firstBytes(encoded.bytes, cut));
        ASSERT_TRUE(std::holds_alternative<Recording>(result))
            << "cut at byte " << cut << ": " << std::get<RecordingProblem>(result).message;
        const Recording& recording = std::get<Recording>(result);
        ASSERT_EQ(recording.passes.size(), whole) << "cut at byte " << cut;
        EXPECT_FALSE(recording.finished) << "cut at byte " << cut;
        EXPECT_TRUE(std::equal(recording.passes.begin(), recording.passes.end(), passes.begin()));
        EXPECT_EQ(recording.checks.size(), whole >= 256 ? 1u : 0u) << "cut at byte " << cut;
    }
}

// The most a pass frame can take, as the largest file a replay reads is
// reckoned from it: every key and button changed, the pointer from one end
// of its range to the other, a checksum.
TEST(Recording, NoPassFrameIsLargerThanTheLargestReckoned)
{
    RecordingEncoder encoder;
    encoder.header(header());
    PassRecord everything;
    everything.input.digitHeld.fill(true);
    everything.input.aHeld = everything.input.dHeld = everything.input.wHeld = everything.input.sHeld = true;
    everything.input.leftButtonHeld = everything.input.rightButtonHeld = true;
    everything.spawnDue = true;
    const std::uint64_t sum = ~std::uint64_t{0};
    std::size_t largest = 0;
    for (const std::int32_t x : {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                                 std::numeric_limits<std::int32_t>::min()}) {
        everything.input.mouseX = x;
        everything.input.mouseY = x;
        largest = std::max(largest, encoder.pass(everything, &sum).size());
        everything.input.digitHeld[0] = !everything.input.digitHeld[0];
    }
    EXPECT_EQ(largest, largestPassFrame);
}

struct Damage {
    const char* name;
    std::vector<std::uint8_t> (*apply)(const Encoded&);
    const char* message;
};

std::vector<std::uint8_t> flipped(std::vector<std::uint8_t> bytes, std::size_t at)
{
    bytes.at(at) ^= 0x10;
    return bytes;
}

// A header as another game would write it; the encoder writes this format.
std::vector<std::uint8_t> withFormat(const Encoded& encoded, std::uint16_t format)
{
    std::vector<std::uint8_t> bytes = encoded.bytes;
    const std::size_t at = recordingTag.size();
    bytes[at] = static_cast<std::uint8_t>(format);
    bytes[at + 1] = static_cast<std::uint8_t>(format >> 8);
    return bytes;
}

const Damage damages[] = {
    {"empty file", [](const Encoded&) { return std::vector<std::uint8_t>{}; }, "the file is empty"},
    {"foreign file",
     [](const Encoded&) {
         const std::string png = "\x89PNG\r\n\x1a\n and the rest of a picture";
         return std::vector<std::uint8_t>(png.begin(), png.end());
     },
     "not a Cinderwell recording"},
    {"text that starts like the tag", [](const Encoded&) { return std::vector<std::uint8_t>{'C', 'i', 'n', 'x'}; },
     "not a Cinderwell recording"},
    {"cut in the tag", [](const Encoded& e) { return firstBytes(e.bytes, 8); }, "cut short in its header"},
    {"cut in the header's numbers", [](const Encoded& e) { return firstBytes(e.bytes, e.frameEnds[0] - 6); },
     "cut short in its header"},
    {"cut in the header's check", [](const Encoded& e) { return firstBytes(e.bytes, e.frameEnds[0] - 1); },
     "cut short in its header"},
    {"a flipped byte in the header", [](const Encoded& e) { return flipped(e.bytes, e.frameEnds[0] - 8); },
     "its header does not match its check"},
    {"newer format", [](const Encoded& e) { return withFormat(e, recordingFormat + 1); },
     "newer than this game reads"},
    {"the first format", [](const Encoded& e) { return withFormat(e, 1); },
     "made by an older version of Cinderwell (recording format 1), which this version cannot replay"},
    {"a flipped byte in a pass's input", [](const Encoded& e) { return flipped(e.bytes, e.frameEnds[40] + 1); },
     "damaged at pass 41"},
    {"a flipped byte in a pass's check", [](const Encoded& e) { return flipped(e.bytes, e.frameEnds[99] - 1); },
     "damaged at pass 99"},
    {"a flipped byte in the end record", [](const Encoded& e) { return flipped(e.bytes, e.bytes.size() - 9); },
     "damaged in its end record"},
    {"a flipped byte in the last pass of a run without its end",
     [](const Encoded& e) { return flipped(firstBytes(e.bytes, e.frameEnds[300]), e.frameEnds[300] - 1); },
     "damaged at pass 300"},
    {"an unknown flag after the last pass",
     [](const Encoded& e) {
         auto bytes = firstBytes(e.bytes, e.frameEnds[300]);
         bytes.push_back(0x40);
         return bytes;
     },
     "damaged at pass 301"},
    // A cut end record must begin as the writer would have begun it.
    {"an end record cut short that counts otherwise",
     [](const Encoded& e) {
         auto bytes = firstBytes(e.bytes, e.bytes.size() - 4);
         bytes[e.frameEnds[300] + 1] ^= 0x01;
         return bytes;
     },
     "damaged in its end record"},
    {"an end record cut short in a count gone long",
     [](const Encoded& e) {
         auto bytes = firstBytes(e.bytes, e.bytes.size() - 4);
         bytes[e.frameEnds[300] + 2] |= 0x80;
         return bytes;
     },
     "damaged in its end record"},
    {"bytes after the end",
     [](const Encoded& e) {
         auto bytes = e.bytes;
         bytes.push_back(0);
         return bytes;
     },
     "bytes after the end"},
};

class DamagedRecording : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedRecording, IsRefusedWithItsOwnReason)
{
    const Encoded encoded = encode(header(), scriptedPlay(300));
    const std::string problem = problemOf(GetParam().apply(encoded));
    EXPECT_NE(problem.find(GetParam().message), std::string::npos) << GetParam().name << ": " << problem;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedRecording, ::testing::ValuesIn(damages),
                         [](const testing::TestParamInfo<Damage>& info) { return caseName(info.param.name); });

TEST(Recording, OneFromAnotherVersionOfTheGameIsRefusedByName)
{
    const Encoded encoded = encode(header(), scriptedPlay(10));
    const auto result = readRecording(encoded.bytes, "9.8.8");
    ASSERT_TRUE(std::holds_alternative<RecordingProblem>(result));
    EXPECT_EQ(std::get<RecordingProblem>(result).message,
              "recorded by Cinderwell 9.8.7, and this is Cinderwell 9.8.8, whose world may differ: replay it with the "
              "version that made it");
}

// A shared recording's version cannot write on the terminal of the player
// who replays it: its control characters are shown as escapes, on one line.
TEST(Recording, AVersionOfControlCharactersIsShownEscapedOnOneLine)
{
    RecordingHeader head = header();
    head.gameVersion = "9.9\x1b[2J\x1b]0;owned\x07\nnext line\r\xc2\x9b";
    const auto result = read(encode(head, scriptedPlay(3)).bytes);
    ASSERT_TRUE(std::holds_alternative<RecordingProblem>(result));
    const std::string& message = std::get<RecordingProblem>(result).message;
    EXPECT_EQ(message, "recorded by Cinderwell 9.9\\x1b[2J\\x1b]0;owned\\x07\\nnext line\\r\\u009b, and this is "
                       "Cinderwell 9.8.7, whose world may differ: replay it with the version that made it");
    EXPECT_TRUE(std::none_of(message.begin(), message.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }));
}

TEST(Recording, AWorldTheGameCannotShowIsRefused)
{
    for (const auto& [width, height] : {std::pair{0, 500}, std::pair{500, 63}, std::pair{801, 500}, std::pair{500, 601}}) {
        RecordingHeader head = header();
        head.worldWidth = width;
        head.worldHeight = height;
        EXPECT_NE(problemOf(encode(head, {}).bytes).find("is not one this game makes"), std::string::npos)
            << width << " x " << height;
    }
}

// Every single flipped bit, anywhere in the file, is found.
TEST(Recording, NoFlippedBitGoesUnnoticed)
{
    const Encoded encoded = encode(header(), scriptedPlay(120));
    for (std::size_t at = 0; at < encoded.bytes.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            auto bytes = encoded.bytes;
            bytes[at] ^= static_cast<std::uint8_t>(1u << bit);
            ASSERT_TRUE(std::holds_alternative<RecordingProblem>(read(bytes))) << "byte " << at << ", bit " << bit;
        }
}

// The version of the game that made the recordings kept with the fuzzer.
constexpr const char* keptVersion = "0.2.0";

// Recordings the game made (the fuzzer's seeds), read as they are kept.
TEST(KeptRecordings, ReadAsTheGameWroteThem)
{
    const std::filesystem::path folder = CINDERWELL_RECORDING_CORPUS;
    auto bytesOf = [&folder](const char* name) {
        std::ifstream in(folder / name, std::ios::binary);
        return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    for (const char* name : {"short_play.cwrec", "walk_dig_spray.cwrec"}) {
        const auto result = readRecording(bytesOf(name), keptVersion);
        ASSERT_TRUE(std::holds_alternative<Recording>(result)) << name;
        EXPECT_TRUE(std::get<Recording>(result).finished) << name;
        EXPECT_GT(std::get<Recording>(result).passes.size(), 40u) << name;
    }
    // A run cut inside a pass, or inside its end record, reads up to the
    // pass before.
    for (const char* name : {"cut_in_a_pass.cwrec", "cut_in_its_end_record.cwrec"}) {
        const auto cut = readRecording(bytesOf(name), keptVersion);
        ASSERT_TRUE(std::holds_alternative<Recording>(cut)) << name << ": " << std::get<RecordingProblem>(cut).message;
        EXPECT_FALSE(std::get<Recording>(cut).finished) << name;
    }
}

// A recording of an older version of the game, whose seeds gave other runs,
// gets one line that says so.
TEST(KeptRecordings, AnOlderVersionsRecordingSaysSo)
{
    std::ifstream in(std::filesystem::path(CINDERWELL_RECORDING_CORPUS) / "made_by_an_older_version.cwrec",
                     std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto result = readRecording(bytes, keptVersion);
    ASSERT_TRUE(std::holds_alternative<RecordingProblem>(result));
    EXPECT_EQ(std::get<RecordingProblem>(result).message,
              "made by an older version of Cinderwell (recording format 1), which this version cannot replay");
}

// Every kept input, the ones that once broke the reader included, is read or
// refused; under the sanitizers, without a fault.
TEST(KeptRecordings, EveryOneIsReadOrRefused)
{
    std::size_t seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CINDERWELL_RECORDING_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto result = readRecording(bytes, keptVersion);
        if (const auto* problem = std::get_if<RecordingProblem>(&result)) {
            EXPECT_FALSE(problem->message.empty()) << entry.path();
        }
        seen += 1;
    }
    EXPECT_GE(seen, 4u);
}

// A pointer step beyond any 32-bit coordinate is damage, not arithmetic.
TEST(Recording, APointerStepPastTheRangeIsDamage)
{
    std::ifstream in(std::filesystem::path(CINDERWELL_RECORDING_CORPUS) / "pointer_step_past_the_range.cwrec",
                     std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto result = readRecording(bytes, keptVersion);
    ASSERT_TRUE(std::holds_alternative<RecordingProblem>(result));
    EXPECT_NE(std::get<RecordingProblem>(result).message.find("damaged at pass"), std::string::npos)
        << std::get<RecordingProblem>(result).message;
}
