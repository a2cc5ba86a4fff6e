#include "GridPicture.h"
#include "MaterialRules.h"
#include "Mt19937.h"
#include "QuietCells.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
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

// A particle such as the world holds: mostly the kinds that can be quiet, at
// rest or with the step counts their rule leaves when they cannot move, some
// thrown or falling, with lives about the dirt's threshold and beyond a byte.
Particle worldLikeParticle(Mt19937& rng, std::int32_t x, std::int32_t y)
{
    constexpr Material kinds[] = {M::Empty, M::Dirt, M::Dirt, M::Dirt, M::Sand, M::Stone, M::Plant,
                                  M::Water, M::Water, M::Oil,  M::Acid, M::Fire, static_cast<M>(9)};
    constexpr std::int32_t lives[] = {-5, 0, 1, 20, 33, 34, 49, 50, 51, 66, 67, 99, 100, 101, 254, 255, 300};
    const Material material = kinds[rng() % std::size(kinds)];
    std::int32_t velX = 0;
    std::int32_t velY = 0;
    switch (rng() % 4) {
    case 0: // settled as its rule leaves it
        velY = material == M::Sand ? sandMinimumFall - 1 : material == M::Stone ? stoneMinimumFall - 1 : 0;
        break;
    case 1: // on its way
        velX = static_cast<std::int32_t>(rng() % 5) - 2;
        velY = static_cast<std::int32_t>(rng() % 5) - 2;
        break;
    default: break; // at rest
    }
    return Particle(material, x, y, velX, velY, lives[rng() % std::size(lives)]);
}

// Every record of the world, cell by cell: what an update could change.
std::vector<std::array<std::int32_t, 7>> recordsInCells(const ParticleGrid& grid)
{
    std::vector<std::array<std::int32_t, 7>> records;
    for (std::int32_t y = 0; y < grid.height; ++y)
        for (std::int32_t x = 0; x < grid.width; ++x) {
            const Particle& p = *grid.getParticle(x, y);
            const std::int32_t color = p.color.r | p.color.g << 8 | p.color.b << 16 | p.color.a << 24;
            records.push_back({static_cast<std::int32_t>(p.material), p.x, p.y, p.velX, p.velY, p.life, color});
        }
    return records;
}

} // namespace

// What the step passes over must be what its own rule leaves as it was: on
// small worlds of every material, each cell the quiet look calls quiet is
// updated alone, with a few generators, and the world must come out
// unchanged, every record in its cell and every cell's bytes true.
TEST(QuietCells, EveryCellCalledQuietIsLeftAsItWasByItsOwnRule)
{
    Mt19937 rng(2025);
    std::map<Material, std::int32_t> quietChecked;
    for (int trial = 0; trial < 400; ++trial) {
        const auto width = static_cast<std::int32_t>(1 + rng() % 20);
        const auto height = static_cast<std::int32_t>(1 + rng() % 6);
        auto grid = std::make_unique<ParticleGrid>(width, height, 1u);
        grid->waitForTerrain();
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                grid->setParticle(worldLikeParticle(rng, x, y));
        const QuietCells quiet(grid->cellTags().data(), grid->cellLife().data(), width, height);
        for (std::int32_t cell = 0; cell < grid->cellCount(); ++cell) {
            const std::int32_t x = cell % width;
            const std::int32_t y = cell / width;
            if (!quiet.isQuiet(grid->cellTags()[static_cast<std::size_t>(cell)], cell, x))
                continue;
            const auto before = recordsInCells(*grid);
            const Picture picture = pictureOf(*grid);
            const Material material = grid->getParticle(x, y)->material;
            for (std::uint32_t seed = 1; seed <= 3; ++seed) {
                Mt19937 draws(seed);
                grid->updateAt(x, y, draws);
                ASSERT_EQ(recordsInCells(*grid), before)
                    << "the " << symbolOf(material) << " in (" << x << ", " << y << ") of" << printed(picture);
            }
            ASSERT_TRUE(gridIsConsistent(*grid));
            ++quietChecked[material];
        }
    }
    for (const Material m : {M::Empty, M::Dirt, M::Sand, M::Stone, M::Plant, M::Water, M::Oil})
        EXPECT_GT(quietChecked[m], 0) << "no quiet " << symbolOf(m) << " was met";
}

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
