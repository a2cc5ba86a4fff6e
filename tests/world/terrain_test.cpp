/*
 * Checks how a ParticleGrid gets its ground: the first fill, the two terrain buffers that
 * scrolling reads in turn, the generator that refills them, and the blob and walk brushes that
 * shape their contents. The tests read and set the grid's fields directly, and most expected
 * values follow from a 500-row world whose first 75 rows are sky and dirt. Generation runs on its
 * own thread, so a test calls waitForTerrain before it touches a buffer or a random stream the
 * generator may still be using. Rows that scrolling is about to use up are copied beforehand. The
 * last part builds worlds of extreme sizes, steps and scrolls them, and checks which sizes the
 * constructor refuses.
 */
#include "GridPicture.h"
#include "Mt19937.h"
#include "RunStream.h"
#include "WorldStep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The row numbers expected of FreshWorld follow from this side: 500 - 75 = 425 generated rows fit
// on the first screen, which leaves 75 unread in the first buffer.
constexpr std::int32_t size = 500;

// Position is left out on purpose: a row taken from a terrain buffer lies at a different y in the
// grid, so x and y cannot be expected to agree.
bool sameGround(const Particle& a, const Particle& b)
{
    return a.material == b.material && a.life == b.life && a.color == b.color && a.velX == b.velX &&
           a.velY == b.velY;
}

class FreshWorld : public ::testing::Test {
protected:
    void SetUp() override { grid->initialize(); }

    // The grid's own indexOf serves for the buffer too, because both have the same width and
    // height; y here is a buffer row, not a row on screen.
    const Particle& terrainA(std::int32_t x, std::int32_t y) const
    {
        return grid->terrainA[static_cast<std::size_t>(grid->indexOf(x, y))];
    }
    const Particle& terrainB(std::int32_t x, std::int32_t y) const
    {
        return grid->terrainB[static_cast<std::size_t>(grid->indexOf(x, y))];
    }

    std::unique_ptr<ParticleGrid> grid = std::make_unique<ParticleGrid>(size, size, 99u);
};

TEST_F(FreshWorld, HasOpenSkyADirtBandAndTheFirstGeneratedRows)
{
    for (std::int32_t x = 0; x < size; ++x) {
        for (std::int32_t y = 0; y < 50; ++y)
            ASSERT_EQ(grid->getParticle(x, y)->material, Material::Empty) << x << ", " << y;
        for (std::int32_t y = 50; y < 75; ++y) {
            ASSERT_EQ(grid->getParticle(x, y)->material, Material::Dirt) << x << ", " << y;
            ASSERT_EQ(grid->getParticle(x, y)->life, 100);
        }
        // Screen row 75 shows buffer row 0 and screen row 499 shows buffer row 424.
        for (std::int32_t y = 75; y < size; ++y)
            ASSERT_TRUE(sameGround(*grid->getParticle(x, y), terrainA(x, y - 75))) << x << ", " << y;
    }
    // rowsUsed is the next buffer row to be fed in: rows 0 to 424 are on screen, so the next is
    // 425.
    EXPECT_EQ(grid->rowsUsed, 425);
    EXPECT_TRUE(grid->readingA);
    EXPECT_TRUE(gridIsConsistent(*grid));
}

TEST_F(FreshWorld, GeneratedTerrainHoldsEveryKindOfGroundItWasDrawnWith)
{
    grid->waitForTerrain();
    std::map<Material, int> seen;
    for (const Particle& p : grid->terrainA) {
        ++seen[p.material];
        ASSERT_GE(p.life, 20);
        ASSERT_LE(p.life, 100);
        ASSERT_EQ(p.velX, 0);
        ASSERT_EQ(p.velY, 0);
    }
    // More than 125000 of the 250000 cells must be dirt.
    EXPECT_GT(seen[Material::Dirt], size * size / 2) << "mostly ground";
    EXPECT_GT(seen[Material::Empty], 0) << "caves";
    EXPECT_GT(seen[Material::Sand], 0) << "sand veins are always laid";
}

// Which kinds of ground a buffer holds is drawn: caves, then each pool and
// vein kind by its odds, then always some sand. With the draws pinned down,
// the buffer holds exactly the kinds drawn, each particle in its own cell.
struct DrawnGround {
    const char* name;
    // Number of caves to pin; with 0 no Empty cell may turn up in the buffer.
    std::int32_t caves;
    std::vector<Material> laid; // of water, acid, oil, stone and plant
};

class GeneratedTerrain : public ::testing::TestWithParam<DrawnGround> {};

// Waits for the constructor's generation to end, pins each draw to a range with equal ends, then
// generates once more on this thread and compares the set of materials found with the set asked
// for.
TEST_P(GeneratedTerrain, HoldsExactlyTheKindsOfGroundItWasDrawnWith)
{
    const DrawnGround& c = GetParam();
    ParticleGrid grid(120, 100, 31u);
    // The ranges below are plain fields that the generator reads, so they may be changed only once
    // its thread has finished.
    grid.waitForTerrain();
    grid.caveCountDist = {c.caves, c.caves};
    grid.veinCountDist = {2, 2};
    grid.blobSizeDist = {60, 60};
    grid.walkLengthDist = {300, 300};
    for (Material m : {Material::Water, Material::Acid, Material::Oil, Material::Stone, Material::Plant}) {
        const bool laid = std::find(c.laid.begin(), c.laid.end(), m) != c.laid.end();
        // A draw pinned to 0 makes the kind be laid and one pinned to 10 makes it be skipped; the
        // exact comparison at the end relies on both.
        grid.veinOdds[static_cast<std::size_t>(m)] = laid ? IntRange{0, 0} : IntRange{10, 10};
    }
    // Read before generating, so that the choice of buffer does not depend on what the call does
    // to the flag.
    const bool intoA = grid.fillingA;
    ParticleGrid::generateTerrain(&grid);
    const std::vector<Particle>& buffer = intoA ? grid.terrainA : grid.terrainB;

    std::set<Material> expected(c.laid.begin(), c.laid.end());
    // Dirt and sand are expected in every case, whatever the pinned odds say.
    expected.insert(Material::Dirt);
    expected.insert(Material::Sand);
    if (c.caves > 0)
        expected.insert(Material::Empty);
    std::set<Material> seen;
    for (std::int32_t cell = 0; cell < grid.cellCount(); ++cell) {
        const Particle& p = buffer[static_cast<std::size_t>(cell)];
        seen.insert(p.material);
        // Each particle's stored position must lead back to the cell that holds it, so a brush
        // that writes a particle without its coordinates fails here.
        ASSERT_EQ(grid.indexOf(p.x, p.y), cell);
        ASSERT_GE(p.life, 20);
        ASSERT_LE(p.life, 100);
        ASSERT_EQ(p.velX, 0);
        ASSERT_EQ(p.velY, 0);
    }
    EXPECT_EQ(seen, expected);
}

// The name field becomes part of the test's name, which GoogleTest limits to letters, digits and
// underscores and requires to be unique.
INSTANTIATE_TEST_SUITE_P(
    PinnedDraws, GeneratedTerrain,
    ::testing::Values(DrawnGround{"GroundAndSandOnly", 0, {}}, DrawnGround{"Caves", 3, {}},
                      DrawnGround{"Pools", 0, {Material::Water, Material::Acid, Material::Oil}},
                      DrawnGround{"Veins", 0, {Material::Stone, Material::Plant}},
                      DrawnGround{"Everything", 4,
                                  {Material::Water, Material::Acid, Material::Oil, Material::Stone,
                                   Material::Plant}}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares whole pictures: new row y must equal old row y + 1. The bottom row has no old
// counterpart and is checked against buffer row 425 instead.
TEST_F(FreshWorld, ScrollingOneRowMovesEverythingUpAndFeedsTheNextRow)
{
    const Picture before = pictureOf(*grid);
    grid->scroll(1);
    const Picture after = pictureOf(*grid);
    for (std::int32_t y = 0; y + 1 < size; ++y)
        ASSERT_EQ(after[static_cast<std::size_t>(y)], before[static_cast<std::size_t>(y + 1)]) << "row " << y;
    for (std::int32_t x = 0; x < size; ++x)
        ASSERT_TRUE(sameGround(*grid->getParticle(x, size - 1), terrainA(x, 425)));
    EXPECT_EQ(grid->rowsUsed, 426);
    EXPECT_TRUE(gridIsConsistent(*grid));
}

// Once scrolling has used a buffer up, the generator refills it at once:
// what it held is kept aside before the scroll.
TEST_F(FreshWorld, ScrollingToTheBufferEndSwitchesBuffers)
{
    // Copies row 499, the final 500 particles of the buffer.
    const std::vector<Particle> lastRowOfA(grid->terrainA.end() - size, grid->terrainA.end());
    // 425 + 75 = 500 uses up the first buffer exactly, so the switch happens at once, with
    // rowsUsed back at 0, and not on the next scroll.
    grid->scroll(75);
    EXPECT_EQ(grid->rowsUsed, 0);
    EXPECT_FALSE(grid->readingA);
    for (std::int32_t x = 0; x < size; ++x)
        ASSERT_TRUE(sameGround(*grid->getParticle(x, size - 1), lastRowOfA[static_cast<std::size_t>(x)]));
    EXPECT_TRUE(gridIsConsistent(*grid));
}

TEST_F(FreshWorld, ScrollingPastTheBufferEndTakesTheRestFromTheOtherBuffer)
{
    const std::vector<Particle> lastRowOfA(grid->terrainA.end() - size, grid->terrainA.end());
    // The first 75 rows come from buffer A and the other 5 from buffer B. A's last row therefore
    // ends up in screen row 494, and B's rows 0 to 4 in rows 495 to 499.
    grid->scroll(80);
    EXPECT_EQ(grid->rowsUsed, 5);
    EXPECT_FALSE(grid->readingA);
    for (std::int32_t x = 0; x < size; ++x) {
        ASSERT_TRUE(sameGround(*grid->getParticle(x, size - 6), lastRowOfA[static_cast<std::size_t>(x)]));
        for (std::int32_t r = 0; r < 5; ++r)
            ASSERT_TRUE(sameGround(*grid->getParticle(x, size - 5 + r), terrainB(x, r)));
    }
    EXPECT_TRUE(gridIsConsistent(*grid));
}

// The frame of a scrolling pass shows the raster as the scroll leaves it: the
// rows fed in at the bottom must show their own particles, not the colours of
// the rows that just left the top. A beam mark rides up with its cell.
TEST_F(FreshWorld, AfterAnyScrollEveryCellShowsItsParticle)
{
    // Compares the raster with the particles cell by cell, except for one marked cell that must
    // show the mark. A mark at (-1, -1) matches no cell, so then every cell must show its
    // particle's colour.
    auto showsParticles = [this](std::int32_t markX, std::int32_t markY, Color mark) -> ::testing::AssertionResult {
        for (std::int32_t y = 0; y < size; ++y)
            for (std::int32_t x = 0; x < size; ++x) {
                const Color shown = grid->colors()[static_cast<std::size_t>(grid->indexOf(x, y))];
                const Color expected = x == markX && y == markY ? mark : grid->getParticle(x, y)->color;
                if (!(shown == expected))
                    return ::testing::AssertionFailure() << "cell (" << x << ", " << y << ") shows the wrong colour";
            }
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(showsParticles(-1, -1, {})) << "after initialize";

    std::int32_t markY = 100;
    grid->tint(3, markY, Color{255, 0, 0, 200});
    // The colour is read back after the tint, so the test does not depend on how tint combines the
    // two colours.
    const Color mark = grid->getColor(3, markY);
    // The scrolls add up to 91 rows, past the 75 left in the first buffer. The mark rides from row
    // 100 to 99, 69 and then 9, so it is still on screen at the end.
    for (std::int32_t n : {1, 30, 60}) { // the last one changes buffers
        grid->scroll(n);
        markY -= n;
        EXPECT_TRUE(showsParticles(3, markY, mark)) << "after scroll(" << n << ")";
    }
    EXPECT_TRUE(gridIsConsistent(*grid));
}

TEST_F(FreshWorld, ParticlesScrolledOutAtTheTopAreGoneForGood)
{
    // Generated lives lie between 20 and 100 and the dirt band's are 100, so a life of 12345 marks
    // this one particle in the top row.
    grid->setParticle(Particle(Material::Stone, 7, 0, 0, 0, 12345));
    // rowsUsed goes from 425 to 325, 225 and 125, passing the end of a buffer each time, so every
    // scroll needs a buffer that was refilled after an earlier one.
    for (int i = 0; i < 3; ++i)
        grid->scroll(400); // three buffer changes: the generator keeps up
    // cells() gives the pool slot of the particle in each cell, so this looks at what the cells
    // hold now.
    for (std::int32_t slot : grid->cells())
        ASSERT_NE(grid->particles()[static_cast<std::size_t>(slot)].life, 12345);
    EXPECT_TRUE(gridIsConsistent(*grid));
}

TEST(TerrainGeneration, TheSameSeedGivesTheSameTerrain)
{
    ParticleGrid first(120, 90, 5u);
    ParticleGrid second(120, 90, 5u);
    first.waitForTerrain();
    second.waitForTerrain();
    for (std::size_t i = 0; i < first.terrainA.size(); ++i) {
        ASSERT_EQ(first.terrainA[i].material, second.terrainA[i].material) << i;
        ASSERT_EQ(first.terrainB[i].life, second.terrainB[i].life) << i;
    }
}

// The generator thread makes its dirt while the main thread makes dirt of its
// own (the first fill, sprays); the shades of both come out the same for the
// same seed, and differ for another.
TEST(TerrainGeneration, TheSameSeedGivesTheSameColoursWhileTheMainThreadMakesDirt)
{
    // Builds one world from a seed while both threads make dirt. The shades are seeded again on
    // each call, so that a second world with the same seed does not carry on from where the first
    // one's draws stopped.
    auto world = [](std::uint32_t seed) {
        seedDirtShades(runStream(seed, RunStream::DirtShades));
        auto grid = std::make_unique<ParticleGrid>(200, 150, seed); // the second buffer is being made
        grid->initialize();
        // These particles are thrown away; making them draws dirt shades on this thread while the
        // generator may be at work. If both threads shared one stream, the colours would depend on
        // timing.
        for (int i = 0; i < 20000; ++i)
            (void)Particle(Material::Dirt, 0, 0, 0, 0, 1);
        grid->waitForTerrain();
        return grid;
    };
    auto colours = [](const std::vector<Particle>& particles) {
        std::vector<Color> result;
        for (const Particle& p : particles)
            result.push_back(p.color);
        return result;
    };
    const auto first = world(5);
    const auto again = world(5);
    const auto other = world(6);
    EXPECT_TRUE(colours(first->terrainA) == colours(again->terrainA));
    EXPECT_TRUE(colours(first->terrainB) == colours(again->terrainB));
    EXPECT_TRUE(first->colors() == again->colors());
    // The buffers and the raster must also differ for another seed, or a generator that ignored
    // its seed would pass.
    EXPECT_FALSE(colours(first->terrainB) == colours(other->terrainB));
    EXPECT_FALSE(first->colors() == other->colors());
}

class TerrainBrush : public ::testing::Test {
protected:
    // The brush tests draw from grid.terrainRng and compare its state, so the generator must have
    // stopped using it first.
    void SetUp() override { grid.waitForTerrain(); }

    std::int32_t count(Material m) const
    {
        return static_cast<std::int32_t>(std::count_if(buffer.begin(), buffer.end(),
                                                       [m](const Particle& p) { return p.material == m; }));
    }

    ParticleGrid grid{21, 21, 3u};
    // A separate all-dirt buffer of the grid's size, indexed x + y * 21. Every particle starts at
    // position (0, 0), so a brush must set the coordinates of the cells it lays.
    std::vector<Particle> buffer = std::vector<Particle>(21 * 21, Particle(Material::Dirt, 0, 0, 0, 0, 50));
};

TEST_F(TerrainBrush, BlobBudgetZeroFillsNothingAndOneFillsTheStartCell)
{
    grid.fillBlob(buffer, 10, 10, Material::Water, 0);
    EXPECT_EQ(count(Material::Water), 0);
    grid.fillBlob(buffer, 10, 10, Material::Water, 1);
    EXPECT_EQ(count(Material::Water), 1);
    const Particle& cell = buffer[10 + 10 * 21];
    EXPECT_EQ(cell.material, Material::Water);
    EXPECT_EQ(std::make_pair(cell.x, cell.y), std::make_pair(10, 10));
}

// The budget limits how far a blob spreads, not how many cells it fills. One unit covers the start
// cell, so a budget of 6 reaches at most 5 steps away, counted along rows and columns, yet fills
// more than 6 cells.
TEST_F(TerrainBrush, BlobStaysWithinItsBudgetAndNeverReentersItsOwnMaterial)
{
    grid.fillBlob(buffer, 10, 10, Material::Oil, 6);
    for (std::int32_t y = 0; y < 21; ++y)
        for (std::int32_t x = 0; x < 21; ++x) {
            if (buffer[static_cast<std::size_t>(x + y * 21)].material == Material::Oil) {
                EXPECT_LE(std::abs(x - 10) + std::abs(y - 10), 5) << x << ", " << y;
            }
        }
    EXPECT_GT(count(Material::Oil), 6);

    // Comparing the generator's whole state shows that not even one number was drawn, which the
    // material count alone could not tell.
    const Mt19937 before = grid.terrainRng;
    grid.fillBlob(buffer, 10, 10, Material::Oil, 6);
    EXPECT_TRUE(grid.terrainRng == before) << "a blob started inside its own material draws nothing";
}

// Valid coordinates run from 0 to 20, so 21 is the first one outside; it is tried in x alone, in y
// alone and in both.
TEST_F(TerrainBrush, WalksStartedOutsideDrawNothingAndMakeNoDraws)
{
    const Mt19937 before = grid.terrainRng;
    grid.randomWalk(buffer, 21, 5, Material::Stone, 100);
    grid.randomWalk(buffer, 5, 21, Material::Stone, 100);
    grid.fillBlob(buffer, 21, 21, Material::Empty, 100);
    EXPECT_TRUE(grid.terrainRng == before);
    EXPECT_EQ(count(Material::Stone), 0);
    EXPECT_EQ(count(Material::Empty), 0);
}

// A walk of n + 1 steps from the same draws lays the cells of the walk of n
// steps and one more (or the same cell again): where each step lands, one
// cell at a time. Lives are drawn from a wide range, so that a cell laid again
// shows as changed.
TEST_F(TerrainBrush, AWalkTakesSingleStepsAndEndsAtTheEdgeOrItsLength)
{
    grid.lifeDist = {0, 1000000000};
    const Mt19937 draws = grid.terrainRng;
    const std::vector<Particle> ground = buffer;
    // Restores both the ground and the random state on each call, so that a longer walk repeats
    // the shorter one's steps before it adds its own.
    auto walkOf = [&](std::int32_t steps) {
        std::vector<Particle> walked = ground;
        grid.terrainRng = draws;
        grid.randomWalk(walked, 4, 16, Material::Sand, steps);
        return walked;
    };

    std::vector<Particle> before = ground;
    std::pair<std::int32_t, std::int32_t> at{4, 16};
    std::int32_t stepsInside = 0;
    for (std::int32_t steps = 1; steps <= 400; ++steps) {
        const std::vector<Particle> after = walkOf(steps);
        std::vector<std::pair<std::int32_t, std::int32_t>> changed;
        // Turns a cell index back into coordinates: the start cell 340 gives x = 340 % 21 = 4 and
        // y = 340 / 21 = 16.
        for (std::size_t cell = 0; cell < after.size(); ++cell)
            if (after[cell].life != before[cell].life || after[cell].material != before[cell].material)
                changed.emplace_back(static_cast<std::int32_t>(cell % 21), static_cast<std::int32_t>(cell / 21));
        if (changed.empty())
            break; // the walk left the buffer: every longer walk ends there too
        ASSERT_EQ(changed.size(), 1u) << "step " << steps;
        const auto [x, y] = changed.front();
        EXPECT_EQ(after[static_cast<std::size_t>(x + y * 21)].material, Material::Sand);
        if (steps == 1) {
            EXPECT_EQ(changed.front(), at) << "the first cell is the start";
        } else {
            // Both differences may be 1 at once, so a diagonal step passes, and so does staying in
            // place.
            EXPECT_LE(std::abs(x - at.first), 1) << "step " << steps;
            EXPECT_LE(std::abs(y - at.second), 1) << "step " << steps;
        }
        // The next round compares against this walk, so both the position and the buffer move on
        // together.
        at = changed.front();
        before = after;
        stepsInside = steps;
    }
    EXPECT_GT(stepsInside, 1);
    EXPECT_LT(stepsInside, 400) << "a walk this long leaves a 21 x 21 buffer";

    grid.terrainRng = draws;
    std::vector<Particle> oneStep = ground;
    grid.randomWalk(oneStep, 10, 10, Material::Plant, 1);
    EXPECT_EQ(std::count_if(oneStep.begin(), oneStep.end(),
                            [](const Particle& p) { return p.material == Material::Plant; }),
              1);
    EXPECT_EQ(oneStep[10 + 10 * 21].material, Material::Plant);
}

// ---- worlds of other sizes ----------------------------------------------------

struct WorldSize {
    std::int32_t width;
    std::int32_t height;
};

// Gives names such as 500x26; the x is there because GoogleTest does not accept punctuation in
// test names.
std::string sizeName(const ::testing::TestParamInfo<WorldSize>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// Rows below row 75 come from the terrain; a world of 75 rows or fewer holds
// only the open sky over the dirt band, the band at its bottom.
class SmallWorld : public ::testing::TestWithParam<WorldSize> {};

TEST_P(SmallWorld, InitialisesStepsAndScrollsInsideItsCells)
{
    const auto [width, height] = GetParam();
    ParticleGrid grid(width, height, 7u);
    grid.initialize();
    ASSERT_TRUE(gridIsConsistent(grid));
    // The band is the lowest 25 of the first 75 rows, or of all rows in a lower world. Height 200
    // gives 50, height 40 gives 15, and height 24 gives -1, which is raised to 0, so that world is
    // all dirt.
    const std::int32_t bandTop = std::max(0, std::min(height, 75) - 25);
    for (std::int32_t y = 0; y < std::min(height, 75); ++y)
        for (std::int32_t x = 0; x < width; ++x)
            ASSERT_EQ(grid.getParticle(x, y)->material, y < bandTop ? Material::Empty : Material::Dirt)
                << x << ", " << y;

    // Each WorldStep is destroyed at the end of its round, so none is left when the grid is
    // scrolled below.
    for (std::int32_t workers : {1, 4}) {
        WorldStep step(grid, workers);
        for (int i = 0; i < 3; ++i)
            step.run();
        ASSERT_TRUE(gridIsConsistent(grid)) << workers << " workers";
    }
    // The counts the main loop uses, then ones it never does.
    for (std::int32_t n : {1, height - 1, 0, -3, height + 5}) {
        // Zero, negative and larger than the world's height are all tried; only the grid's
        // consistency is checked, not what the rows hold.
        grid.scroll(n);
        ASSERT_TRUE(gridIsConsistent(grid)) << "after scroll(" << n << ")";
    }
}

// Heights 24 to 26 lie around the dirt band's own height, and 74 to 76 around the first generated
// row, of which a world of height 76 shows exactly one.
INSTANTIATE_TEST_SUITE_P(Sizes, SmallWorld,
                         ::testing::Values(WorldSize{1, 1}, WorldSize{40, 40}, WorldSize{3, 24}, WorldSize{1, 25},
                                           WorldSize{500, 26}, WorldSize{7, 74}, WorldSize{7, 75},
                                           WorldSize{7, 76}, WorldSize{2, 200}),
                         sizeName);

// A world needs a cell, and its cells must be numbered by 32-bit slots.
TEST(WorldSizes, SizesTheWorldCannotHoldAreRefusedByName)
{
    // 46341 x 46341 is 2147488281, just above the 32-bit signed limit of 2147483647. 65536 x 65536
    // is 2 to the power 32, which wraps to 0 in 32 bits, so a check made on the wrapped product
    // would miss how large it is.
    const WorldSize refused[] = {{0, 10}, {10, 0}, {-3, 5}, {5, -3}, {46341, 46341}, {65536, 65536}};
    // This size hides the file's constant of the same name inside the loop.
    for (const WorldSize size : refused) {
        try {
            ParticleGrid grid(size.width, size.height, 1u);
            ADD_FAILURE() << size.width << " x " << size.height << " was accepted";
        } catch (const std::invalid_argument& error) {
            // The message must hold the size as asked for, sign included, for example "-3 x 5".
            const std::string expected = std::to_string(size.width) + " x " + std::to_string(size.height);
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
    }
}

} // namespace
