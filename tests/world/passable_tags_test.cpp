#include "PassableTags.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint8_t markBit = 0x80;

// Forty tags with the mark set, but those listed, whose mark is clear.
std::vector<std::uint8_t> tagsUnmarkedAt(std::initializer_list<int> unmarked)
{
    std::vector<std::uint8_t> tags(40, markBit | 0x05);
    for (int at : unmarked)
        tags[static_cast<std::size_t>(at)] = 0x05;
    return tags;
}

struct Case {
    const char* name;
    std::initializer_list<int> unmarked;
    std::int64_t from;
    std::int64_t left;
    std::int64_t passable;
};

// The count is exact up to the first tag that needs a look, across words,
// and never runs past the tags left or past 32.
TEST(PassableTags, PassesUpToTheFirstTagThatNeedsALook)
{
    const Case cases[] = {
        {"the first needs a look", {0}, 0, 40, 0},
        {"one in the first word", {5}, 0, 40, 5},
        {"the last of the first word", {7}, 0, 40, 7},
        {"the first of the second word", {8}, 0, 40, 8},
        {"in the fourth word", {29, 30}, 0, 40, 29},
        {"none among the first 32", {33}, 0, 40, 32},
        {"from an unaligned start", {12}, 3, 37, 9},
        {"fewer than eight left are not passed", {}, 0, 7, 0},
        {"a word, then fewer than eight", {}, 0, 12, 8},
        {"the stretch ends where the tags do", {20}, 0, 16, 16},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> tags = tagsUnmarkedAt(c.unmarked);
        EXPECT_EQ(passableTags(tags.data() + c.from, c.left, markBit, markBit), c.passable) << c.name;
    }
}

// Only the bits asked about count: a tag that differs elsewhere is passed.
TEST(PassableTags, LooksAtTheAskedBitsAlone)
{
    std::vector<std::uint8_t> tags(32, 0x00);
    tags[3] = 0x1F; // differs from the rest in the low bits only
    EXPECT_EQ(passableTags(tags.data(), 32, 0x20, 0), 32);
    tags[9] = 0x20;
    EXPECT_EQ(passableTags(tags.data(), 32, 0x20, 0), 9);
}

// The next tag to look at, from any start, across words and to the end: the
// table of marks above, looked through one by one, gives the same cells.
TEST(PassableTags, TheNextTagToLookAtIsTheFirstOneWhoseBitsDiffer)
{
    const std::vector<std::uint8_t> tags = tagsUnmarkedAt({0, 7, 8, 19, 31, 32, 39});
    for (std::int64_t end : {std::int64_t{5}, std::int64_t{33}, std::int64_t{40}})
        for (std::int64_t first = 0; first <= end; ++first) {
            std::int64_t expected = first;
            while (expected < end && (tags[static_cast<std::size_t>(expected)] & markBit) != 0)
                ++expected;
            EXPECT_EQ(nextTagToLookAt(tags.data(), first, end, markBit, markBit), expected)
                << "from " << first << " to " << end;
        }
}

} // namespace
