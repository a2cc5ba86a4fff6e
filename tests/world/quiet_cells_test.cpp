#include "MaterialRules.h"
#include "QuietCells.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using M = Material;

// A tag such as the grid writes: a material, the settled bit only on the
// materials that can settle, any resting and mark bits.
std::uint8_t gridLikeTag(std::mt19937& rng)
{
    const auto material = static_cast<std::uint8_t>(rng() % 10); // 9: a value beyond Fire
    const bool canSettle = material == 2 || material == 3 || material == 5 || material == 7;
    std::uint8_t tag = material;
    if (canSettle && rng() % 2 == 0)
        tag |= ParticleGrid::tagSettledBit;
    if (rng() % 2 == 0)
        tag |= ParticleGrid::tagRestingBit;
    if (rng() % 2 == 0)
        tag |= ParticleGrid::tagMarkBit;
    return tag;
}

// Lives around the support threshold, and the byte of a life that does not fit.
std::uint8_t lifeNearTheThreshold(std::mt19937& rng)
{
    constexpr std::uint8_t lives[] = {0, 1, 20, 33, 34, 49, 50, 51, 66, 67, 99, 100, 101, 200, 254, 255};
    return lives[rng() % std::size(lives)];
}

// Mostly dirt, so that the sums of the lives beside it are asked often.
std::uint8_t dirtHeavyTag(std::mt19937& rng)
{
    if (rng() % 3 != 0)
        return gridLikeTag(rng);
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(M::Dirt) | ParticleGrid::tagRestingBit |
                                     (rng() % 2 == 0 ? ParticleGrid::tagMarkBit : 0));
}

} // namespace

// Sixteen cells looked at together give, lane by lane, what the cell-by-cell
// test gives, on grids whose width puts a block against either edge.
TEST(QuietCells, SixteenAtOnceAgreeWithOneAtATime)
{
    std::mt19937 rng(2024);
    for (const std::int32_t width : {16, 32, 37, 48}) {
        constexpr std::int32_t height = 5;
        for (int trial = 0; trial < 300; ++trial) {
            std::vector<std::uint8_t> tags(static_cast<std::size_t>(width * height));
            std::vector<std::uint8_t> lives(tags.size());
            for (std::size_t cell = 0; cell < tags.size(); ++cell) {
                tags[cell] = dirtHeavyTag(rng);
                lives[cell] = lifeNearTheThreshold(rng);
            }
            const QuietCells quiet(tags.data(), lives.data(), width, height);
            const std::uint8_t done = trial % 2 == 0 ? 0 : ParticleGrid::tagMarkBit;
            for (std::int32_t row = 0; row < height; ++row)
                for (std::int32_t column = 0; quiet.canLookAtSixteen(row, column); column += QuietCells::lanes) {
                    const std::int32_t first = row * width + column;
                    const QuietCells::Sixteen looked = quiet.look(first, column, done);
                    for (std::int32_t lane = 0; lane < QuietCells::lanes; ++lane) {
                        const std::int32_t cell = first + lane;
                        const std::uint8_t tag = tags[static_cast<std::size_t>(cell)];
                        const bool waiting = (tag & ParticleGrid::tagMarkBit) != done;
                        const bool acting = waiting && !quiet.isQuiet(tag, cell, column + lane);
                        SCOPED_TRACE("width " + std::to_string(width) + ", row " + std::to_string(row) +
                                     ", column " + std::to_string(column + lane) + ", tag " + std::to_string(tag));
                        EXPECT_EQ(((looked.waiting >> lane) & 1u) != 0, waiting);
                        ASSERT_EQ(((looked.acting >> lane) & 1u) != 0, acting);
                    }
                }
        }
    }
}

// The lanes' who-gives-way agrees with the rules for every mover that can be
// settled and every occupant tag.
TEST(QuietCells, GivesWayAsTheRulesDo)
{
    for (const M mover : {M::Sand, M::Stone, M::Water, M::Oil})
        for (std::uint8_t occupant = 0; occupant <= ParticleGrid::tagMaterialBits; ++occupant) {
            const QuietCells::ByteLanes lanes =
                QuietCells::givesWay(QuietCells::ByteLanes{} + static_cast<std::uint8_t>(mover),
                                     QuietCells::ByteLanes{} + occupant);
            for (int lane = 0; lane < QuietCells::lanes; ++lane)
                ASSERT_EQ(lanes[lane] != 0, givesWayTo(mover, occupant))
                    << "mover " << static_cast<int>(mover) << ", occupant " << static_cast<int>(occupant);
        }
}

// Flipping the marks of some lanes leaves every other bit of every tag, and
// the bytes around the sixteen, as they were.
TEST(QuietCells, FlipsTheMarksOfTheNamedLanesOnly)
{
    std::vector<std::uint8_t> tags(3 * 16);
    for (std::size_t cell = 0; cell < tags.size(); ++cell)
        tags[cell] = static_cast<std::uint8_t>(cell * 37 + 5);
    const std::vector<std::uint8_t> before = tags;
    const std::vector<std::uint8_t> lives(tags.size());
    const QuietCells quiet(tags.data(), lives.data(), 16, 3);
    constexpr std::uint32_t which = 0b1000'0001'0110'1001;
    quiet.flipMarks(16, which);
    for (std::size_t cell = 0; cell < tags.size(); ++cell) {
        const bool named = cell >= 16 && cell < 32 && ((which >> (cell - 16)) & 1u) != 0;
        EXPECT_EQ(tags[cell], named ? before[cell] ^ ParticleGrid::tagMarkBit : before[cell]) << "cell " << cell;
    }
}
