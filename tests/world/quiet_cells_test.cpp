#include "MaterialRules.h"
#include "Mt19937.h"
#include "QuietCells.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using M = Material;

// A tag such as the grid writes: a material, the settled bit only on the
// materials that can settle, any resting and mark bits.
std::uint8_t gridLikeTag(Mt19937& rng)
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
std::uint8_t lifeNearTheThreshold(Mt19937& rng)
{
    constexpr std::uint8_t lives[] = {0, 1, 20, 33, 34, 49, 50, 51, 66, 67, 99, 100, 101, 200, 254, 255};
    return lives[rng() % std::size(lives)];
}

// Mostly quiet-looking cells, so that long runs of lanes need the dearer
// tests: resting dirt (its lives summed), settled particles (their
// neighbours asked), resting plant among water, or holes, by flavour.
std::uint8_t mostlyQuietTag(Mt19937& rng, int flavour)
{
    if (rng() % 8 == 0)
        return gridLikeTag(rng);
    const std::uint8_t mark = rng() % 2 == 0 ? ParticleGrid::tagMarkBit : 0;
    constexpr Material settling[] = {M::Sand, M::Stone, M::Water, M::Oil};
    switch (flavour) {
    case 0: return static_cast<std::uint8_t>(static_cast<std::uint8_t>(M::Dirt) | ParticleGrid::tagRestingBit | mark);
    case 1:
        return static_cast<std::uint8_t>(static_cast<std::uint8_t>(settling[rng() % 4]) | ParticleGrid::tagSettledBit |
                                         ParticleGrid::tagRestingBit | mark);
    case 2:
        return static_cast<std::uint8_t>(
            (rng() % 3 == 0 ? static_cast<std::uint8_t>(M::Water) : static_cast<std::uint8_t>(M::Plant)) |
            ParticleGrid::tagRestingBit | mark);
    default: return static_cast<std::uint8_t>(rng() % 2 == 0 ? mark : gridLikeTag(rng));
    }
}

} // namespace

// Sixteen cells looked at together name the same first cell to act as the
// cell-by-cell test, and every waiting cell, on grids whose width puts a
// block against either edge.
TEST(QuietCells, SixteenAtOnceAgreeWithOneAtATime)
{
    Mt19937 rng(2024);
    for (const std::int32_t width : {16, 32, 37, 48}) {
        constexpr std::int32_t height = 5;
        for (int trial = 0; trial < 600; ++trial) {
            std::vector<std::uint8_t> tags(static_cast<std::size_t>(width * height));
            std::vector<std::uint8_t> lives(tags.size());
            for (std::size_t cell = 0; cell < tags.size(); ++cell) {
                tags[cell] = mostlyQuietTag(rng, trial % 4);
                lives[cell] = lifeNearTheThreshold(rng);
            }
            const QuietCells quiet(tags.data(), lives.data(), width, height);
            const std::uint8_t done = trial % 2 == 0 ? 0 : ParticleGrid::tagMarkBit;
            for (std::int32_t row = 0; row < height; ++row)
                for (std::int32_t column = 0; quiet.canLookAtSixteen(row, column); ++column) {
                    const std::int32_t first = row * width + column;
                    const QuietCells::Sixteen looked = quiet.look(first, column, done);
                    std::int32_t firstActing = QuietCells::lanes;
                    for (std::int32_t lane = QuietCells::lanes - 1; lane >= 0; --lane) {
                        const std::int32_t cell = first + lane;
                        const std::uint8_t tag = tags[static_cast<std::size_t>(cell)];
                        const bool waiting = (tag & ParticleGrid::tagMarkBit) != done;
                        EXPECT_EQ(((looked.waiting >> lane) & 1u) != 0, waiting) << "lane " << lane;
                        if (waiting && !quiet.isQuiet(tag, cell, column + lane))
                            firstActing = lane;
                    }
                    ASSERT_EQ(looked.firstActing, firstActing)
                        << "width " << width << ", row " << row << ", column " << column;
                }
        }
    }
}

// The lanes' who-gives-way agrees with the rules for every mover that can be
// boxed in and every occupant tag.
TEST(QuietCells, GivesWayAsTheRulesDo)
{
    for (const M mover : {M::Dirt, M::Sand, M::Stone, M::Water, M::Oil})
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
    constexpr std::uint32_t which = 0b1000'0001'0110'1001;
    QuietCells::flipMarks(tags.data() + 16, which);
    for (std::size_t cell = 0; cell < tags.size(); ++cell) {
        const bool named = cell >= 16 && cell < 32 && ((which >> (cell - 16)) & 1u) != 0;
        EXPECT_EQ(tags[cell], named ? before[cell] ^ ParticleGrid::tagMarkBit : before[cell]) << "cell " << cell;
    }
}
