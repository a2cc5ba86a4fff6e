// The save file's bytes: a state comes back whole, and a file that is no
// save this game can read is refused with what is wrong, never read past its
// end, and never allowed more memory than the largest state.
#include "SaveFormat.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t largest = 1 << 20;

// A state with the mix of runs and noise a world has.
Bytes someState()
{
    Bytes state(200000);
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < state.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        state[i] = i % 3000 < 2000 ? static_cast<std::uint8_t>(i / 3000) : static_cast<std::uint8_t>(noise >> 24);
    }
    return state;
}

std::string problemOf(const Bytes& file, std::size_t limit = largest)
{
    const auto decoded = decodeSave(file, limit);
    if (const auto* problem = std::get_if<SaveProblem>(&decoded))
        return problem->message;
    return "";
}

// The header's layout: tag, format, the version's length and text, sizes.
constexpr std::size_t formatAt = saveTag.size();
const std::string version = "1.2.3-test";
const std::size_t stateSizeAt = formatAt + 3 + version.size();
const std::size_t frameAt = stateSizeAt + 24;

// The header's checksum made true again after a change to it.
void resealHeader(Bytes& file)
{
    const std::uint64_t sum = fnv1a64(std::span(file.data(), stateSizeAt + 16));
    for (int i = 0; i < 8; ++i)
        file[stateSizeAt + 16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum >> (8 * i));
}

TEST(SaveFormat, AStateComesBackWholeWithTheVersionThatSavedIt)
{
    const Bytes state = someState();
    const Bytes file = encodeSave(state, version);
    ASSERT_FALSE(file.empty());
    EXPECT_LT(file.size(), state.size() / 2) << "compressed";
    const auto decoded = decodeSave(file, largest);
    ASSERT_TRUE(std::holds_alternative<SavedState>(decoded)) << problemOf(file);
    EXPECT_EQ(std::get<SavedState>(decoded).state, state);
    EXPECT_EQ(std::get<SavedState>(decoded).gameVersion, version);
}

// Every way a file can be no save this game reads, each named for what is
// wrong with it; none is read past its end (the address build checks).
TEST(SaveFormat, AFileThatIsNoReadableSaveIsNamedWithWhatIsWrong)
{
    const Bytes good = encodeSave(someState(), version);
    struct Case {
        const char* name;
        std::function<Bytes()> file;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"empty", [] { return Bytes{}; }, "is empty"},
        {"foreign", [] { return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0}; },
         "is not a Cinderwell save (it starts \"\\x89PNG\\x0d\\x0a\\x1a\\x0a\\x00\\x00\")"},
        {"cut in the tag", [&] { return Bytes(good.begin(), good.begin() + 7); }, "less than its header"},
        {"cut in the header", [&] { return Bytes(good.begin(), good.begin() + stateSizeAt + 4); },
         "less than its header"},
        {"cut at the content", [&] { return Bytes(good.begin(), good.begin() + frameAt); },
         "it ends after its header"},
        {"cut in the content's header", [&] { return Bytes(good.begin(), good.begin() + frameAt + 3); },
         "ends before it begins"},
        {"cut half way", [&] { return Bytes(good.begin(), good.begin() + good.size() / 2); }, "stops part way"},
        {"cut by one byte", [&] { return Bytes(good.begin(), good.end() - 1); }, "stops part way"},
        {"a flipped byte in the header", [&] {
             Bytes file = good;
             file[stateSizeAt + 2] ^= 0x10;
             return file;
         },
         "its header does not match"},
        {"a flipped byte in the content", [&] {
             Bytes file = good;
             file[frameAt + (good.size() - frameAt) / 2] ^= 0x04;
             return file;
         },
         "its content"},
        {"a flipped byte in the content's own checksum", [&] {
             Bytes file = good;
             file[good.size() - 2] ^= 0x01;
             return file;
         },
         "checksum"},
        {"bytes after the content", [&] {
             Bytes file = good;
             file.push_back(0);
             return file;
         },
         "1 bytes follow its content"},
        {"a newer format", [&] {
             Bytes file = good;
             file[formatAt] = saveFormat + 1;
             resealHeader(file);
             return file;
         },
         "was saved by a newer Cinderwell (1.2.3-test, save format 2); this one reads save format 1"},
        {"an older format", [&] {
             Bytes file = good;
             file[formatAt] = 0;
             resealHeader(file);
             return file;
         },
         "older save format (0)"},
        {"a state larger than any world's", [&] {
             Bytes file = good;
             file[stateSizeAt + 3] = 0x40;
             resealHeader(file);
             return file;
         },
         "more than any world holds"},
        {"a state size the content does not have", [&] {
             Bytes file = good;
             file[stateSizeAt] ^= 0x01;
             resealHeader(file);
             return file;
         },
         "not the size its header gives"},
    };
    for (const Case& c : cases) {
        const std::string problem = problemOf(c.file());
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.name << ": " << problem;
    }
}

// The version a file names reaches the terminal escaped, whatever it holds.
TEST(SaveFormat, TextFromTheFileIsEscaped)
{
    Bytes file = encodeSave(someState(), "9.9\x1b[2J\n");
    file[formatAt] = saveFormat + 1;
    const std::size_t at = saveTag.size() + 3 + 8;
    const std::uint64_t sum = fnv1a64(std::span(file.data(), at + 16));
    for (int i = 0; i < 8; ++i)
        file[at + 16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum >> (8 * i));
    const std::string problem = problemOf(file);
    EXPECT_NE(problem.find("9.9\\x1b[2J\\x0a"), std::string::npos) << problem;
    for (char c : problem)
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "a control character reaches the terminal";
}

// A state larger than the reader allows is refused before it is made.
TEST(SaveFormat, NoMoreThanTheLargestStateIsAllocated)
{
    const Bytes state(5000, 7);
    const Bytes file = encodeSave(state, version);
    EXPECT_EQ(problemOf(file, 4999).find("more than any world holds") != std::string::npos, true);
    EXPECT_EQ(problemOf(file, 5000), "");
}

} // namespace
