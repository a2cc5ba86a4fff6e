// Saving and loading the world: the byte reader and writer, the generators,
// the grid and the step.
#include "GeneratorState.h"
#include "GridInvariants.h"
#include "GridPicture.h"
#include "StateReader.h"
#include "StateWriter.h"
#include "WorldStep.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- bytes ------------------------------------------------------------------

TEST(StateBytes, EveryKindOfValueReadsBackAsWritten)
{
    // The reads below follow the order of these writes exactly. The bytes carry no kinds of their
    // own, so a read out of turn would take another value's bytes.
    StateWriter out;
    out.u8(0xAB);
    out.boolean(true);
    out.u16(0xBEEF);
    out.u32(0xDEADBEEFu);
    out.u64(0x0123456789ABCDEFull);
    out.i32(-7);
    out.i64(-1234567890123ll);
    out.f32(-2.5f);
    // A varint holds seven bits to a byte: 127 is the last value that fits in one byte, 128 the
    // first that needs two, and ~0 needs ten.
    for (std::uint64_t value : std::initializer_list<std::uint64_t>{0, 127, 128, 300, ~0ull})
        out.varint(value);
    // Zigzag folds the sign into the lowest bit (0, -1, 1 become 0, 1, 2), so -64 becomes 127 and
    // still fits in one byte, while 64 becomes 128 and takes two.
    for (std::int64_t value : std::initializer_list<std::int64_t>{0, -1, 1, -64, 64, INT64_MIN, INT64_MAX})
        out.zigzag(value);
    out.text("beam");

    StateReader in(out.written());
    std::uint8_t byte = 0;
    bool flag = false;
    std::uint16_t half = 0;
    std::uint32_t word = 0;
    std::uint64_t wide = 0;
    std::int32_t small = 0;
    std::int64_t large = 0;
    float real = 0;
    // The chain stops at the first read that fails, which leaves the later variables at zero for
    // the checks below to show.
    EXPECT_TRUE(in.u8(byte) && in.boolean(flag) && in.u16(half) && in.u32(word) && in.u64(wide) && in.i32(small) &&
                in.i64(large) && in.f32(real));
    EXPECT_EQ(byte, 0xAB);
    EXPECT_TRUE(flag);
    EXPECT_EQ(half, 0xBEEF);
    EXPECT_EQ(word, 0xDEADBEEFu);
    EXPECT_EQ(wide, 0x0123456789ABCDEFull);
    EXPECT_EQ(small, -7);
    EXPECT_EQ(large, -1234567890123ll);
    // Exact equality is right here: -2.5 has an exact binary form, and the bits should come back
    // unchanged.
    EXPECT_EQ(real, -2.5f);
    for (std::uint64_t value : std::initializer_list<std::uint64_t>{0, 127, 128, 300, ~0ull}) {
        // An assertion, not an expectation: after a failed read, `wide` could still hold an
        // earlier value.
        ASSERT_TRUE(in.varint(wide));
        EXPECT_EQ(wide, value);
    }
    for (std::int64_t value : std::initializer_list<std::int64_t>{0, -1, 1, -64, 64, INT64_MIN, INT64_MAX}) {
        ASSERT_TRUE(in.zigzag(large));
        EXPECT_EQ(large, value);
    }
    std::string text;
    EXPECT_TRUE(in.text(text, 10));
    EXPECT_EQ(text, "beam");
    // Being at the end shows that the reads together took as many bytes as the writes gave.
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(in.ok());
}

// Bytes that are no state: each read fails with its own reason, reads nothing
// past the end, and every read after it fails too.
TEST(StateBytes, BytesThatCannotBeReadFailWithTheirReason)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<bool(StateReader&)> read;
        // A part of the expected message, looked for anywhere in problem().
        const char* reason;
    };
    // Some of the numbers: eleven bytes of 0xFF all say that more follows, and ten of them already
    // carry 70 bits. FE FF FF FF 1F is the varint 0x1FFFFFFFE, which zigzag turns into 4294967295,
    // past the largest 32-bit signed number. The texts begin with a four-byte length, low byte
    // first: 5 is over the limit of 4, while 200 is within its limit of 1000 but has only one byte
    // behind it.
    const std::vector<Case> cases = {
        {"a number cut short", {1, 2, 3}, [](StateReader& in) { std::uint32_t v; return in.u32(v); }, "ends early"},
        {"nothing at all", {}, [](StateReader& in) { std::uint8_t v; return in.u8(v); }, "ends early"},
        {"a yes-or-no that is 2", {2}, [](StateReader& in) { bool v; return in.boolean(v); }, "yes-or-no"},
        {"a varint past 64 bits", Bytes(11, 0xFF), [](StateReader& in) { std::uint64_t v; return in.varint(v); },
         "past 64 bits"},
        {"a varint cut short", {0x80, 0x80}, [](StateReader& in) { std::uint64_t v; return in.varint(v); },
         "ends early"},
        {"a 32-bit number too large", {0xFE, 0xFF, 0xFF, 0xFF, 0x1F},
         [](StateReader& in) { std::int32_t v; return in.zigzag32(v); }, "out of range"},
        {"a text longer than allowed", {5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e'},
         [](StateReader& in) { std::string v; return in.text(v, 4); }, "more than 4"},
        {"a text longer than the bytes", {200, 0, 0, 0, 'a'},
         [](StateReader& in) { std::string v; return in.text(v, 1000); }, "ends early"},
        {"a count the bytes cannot hold", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3},
         [](StateReader& in) { std::uint32_t v; return in.count(v, 4); }, "more than the bytes left"},
    };
    for (const Case& c : cases) {
        // Each case needs a reader of its own, because a failure stays with the reader.
        StateReader in(c.bytes);
        EXPECT_FALSE(c.read(in)) << c.name;
        EXPECT_FALSE(in.ok()) << c.name;
        EXPECT_NE(in.problem().find(c.reason), std::string::npos) << c.name << ": " << in.problem();
        std::uint8_t after = 0;
        EXPECT_FALSE(in.u8(after)) << c.name << ": a read after a failure";
        // A failed reader reports nothing left even where bytes were not taken, as with the five
        // letters of the text that is longer than allowed.
        EXPECT_EQ(in.remaining(), 0u) << c.name;
    }
}

// ---- generators ---------------------------------------------------------------

// Wherever a generator stands among its words (fresh, at the end of its words,
// just after a refill, far on), a loaded copy draws on exactly the same.
TEST(GeneratorState, ALoadedGeneratorDrawsOnAsTheSavedOne)
{
    // The generator works through blocks of 624 words: 623 draws leave one word, 624 use up the
    // block, 625 take the first word of the next, and 5000 stand eight words into the ninth.
    for (int drawn : {0, 1, 623, 624, 625, 5000}) {
        Mt19937 saved(97);
        saved.discard(static_cast<unsigned long long>(drawn));
        StateWriter out;
        writeGenerator(out, saved);
        // Seeded unlike the saved one, so that only the load can make them equal.
        Mt19937 loaded(1);
        StateReader in(out.written());
        ASSERT_TRUE(readGenerator(in, loaded)) << in.problem();
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(loaded, saved) << drawn << " drawn";
        // 2000 draws go through more than three blocks, so every loaded word has its effect on
        // some draw, not just those near the current place.
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(loaded(), saved()) << drawn << " drawn, draw " << i;
    }
}

// The place is the last thing written, as two bytes with the low one first, so 0x71, 0x02 read as
// 0x0271 = 625, one past the 624 words. The words ahead of it are valid, so a load that stored
// them before checking the place would change `kept`.
TEST(GeneratorState, APlaceBeyondTheWordsIsRefusedAndLeavesTheGenerator)
{
    StateWriter out;
    writeGenerator(out, Mt19937(5));
    Bytes bytes = out.take();
    bytes[bytes.size() - 2] = 0x71; // place 625
    bytes[bytes.size() - 1] = 0x02;
    Mt19937 kept(8);
    StateReader in(bytes);
    EXPECT_FALSE(readGenerator(in, kept));
    EXPECT_NE(in.problem().find("beyond"), std::string::npos) << in.problem();
    EXPECT_EQ(kept, Mt19937(8));
}

// ---- the grid and the step ---------------------------------------------------

// A world with all a game leaves in it: terrain scrolled past a switch of
// buffers, loose material in motion, beam marks, a particle of no known
// material and lives no byte holds, stepped a while.
struct BusyWorld {
    // The step works on this grid, so the order of the members matters: the step is destroyed
    // first. The grid lives on the heap, so moving a BusyWorld does not move the grid under its
    // step.
    std::unique_ptr<ParticleGrid> grid;
    std::unique_ptr<WorldStep> step;
};

BusyWorld busyWorld(std::int32_t width, std::int32_t height)
{
    BusyWorld world{std::make_unique<ParticleGrid>(width, height, 77u), nullptr};
    ParticleGrid& grid = *world.grid;
    seedDirtShades(Mt19937(77));
    grid.initialize();
    world.step = std::make_unique<WorldStep>(grid, 2, 77u);
    // A fixed seed of its own, so the loose material does not depend on the draws of the grid or
    // the step.
    Mt19937 rng(3);
    const Material loose[] = {Material::Sand, Material::Water, Material::Oil, Material::Acid, Material::Fire};
    for (int round = 0; round < 12; ++round) {
        for (int i = 0; i < 300; ++i) {
            const auto x = static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(width));
            const auto y = static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(height));
            // Sideways speeds run from -2 to 2, vertical ones from -20 to 19, and lives from 0 to
            // 199. Two particles may draw the same cell.
            grid.setParticle(Particle(loose[rng() % 5], x, y, static_cast<std::int32_t>(rng() % 5) - 2,
                                      static_cast<std::int32_t>(rng() % 40) - 20,
                                      static_cast<std::int32_t>(rng() % 200)));
        }
        // Twelve scrolls of a third of the height come to about four heights in all, 600 rows for
        // a world of 150.
        grid.scroll(height / 3);
        world.step->run();
    }
    // Set after the last step, so that no update can change these odd particles before the world
    // is saved. They need a world at least 7 wide and 5 high.
    grid.setParticle(Particle(static_cast<Material>(12), 3, 4, 0, 0, 5));
    grid.setParticle(Particle(Material::Sand, 5, 4, 0, 0, 100000));
    grid.setParticle(Particle(Material::Water, 6, 4, 0, 0, -3));
    for (std::int32_t x = 0; x < width; x += 3)
        grid.tint(x, height / 2, Color{255, 0, 0, 0});
    return world;
}

bool sameParticles(const std::vector<Particle>& a, const std::vector<Particle>& b)
{
    // Compares raw bytes, so every field counts, floating or not; padding or a pointer added to
    // Particle would make equal worlds look different. The sizes come first, so that memcmp stays
    // within both arrays.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Particle)) == 0;
}

// Every array of two grids, the terrain buffers and generators included.
::testing::AssertionResult sameWorld(const ParticleGrid& a, const ParticleGrid& b)
{
    // The checks stop at the first difference, so a message says nothing about the arrays checked
    // after it.
    if (a.cells() != b.cells())
        return ::testing::AssertionFailure() << "the cell index differs";
    if (!sameParticles(a.particles(), b.particles()))
        return ::testing::AssertionFailure() << "the pool differs";
    if (a.cellTags() != b.cellTags() || a.cellLife() != b.cellLife() || a.rowWrites() != b.rowWrites())
        return ::testing::AssertionFailure() << "the cells' bytes differ";
    if (a.colors() != b.colors())
        return ::testing::AssertionFailure() << "the raster differs";
    if (!sameParticles(a.terrainA, b.terrainA) || !sameParticles(a.terrainB, b.terrainB))
        return ::testing::AssertionFailure() << "the terrain buffers differ";
    if (a.readingA != b.readingA || a.fillingA != b.fillingA || a.rowsUsed != b.rowsUsed)
        return ::testing::AssertionFailure() << "the terrain stands elsewhere";
    if (a.rng != b.rng || a.terrainRng != b.terrainRng || a.terrainShadeRng != b.terrainShadeRng)
        return ::testing::AssertionFailure() << "a generator differs";
    return ::testing::AssertionSuccess();
}

Bytes savedWorld(BusyWorld& world)
{
    StateWriter out;
    // The grid goes first and the step right behind it; a load must take them from one reader in
    // the same order.
    world.grid->save(out);
    world.step->save(out);
    return out.take();
}

// Saved, loaded into a grid of another seed, and stepped and scrolled on
// with 1, 2 or 12 workers: the same world as the saved one stepped on, step
// for step.
TEST(GridState, ALoadedWorldIsTheSavedOneAndStepsOnTheSame)
{
    for (std::int32_t workers : {1, 2, 12}) {
        // The saved world steps with two workers each time, while the loaded one uses 1, 2 or 12,
        // so the number of workers must not show in the result either.
        BusyWorld saved = busyWorld(97, 150); // bands cut unevenly
        const Bytes bytes = savedWorld(saved);
        // Both are built from seed 5 where the saved world had 77: a generator the load left out
        // would give itself away.
        ParticleGrid loaded(97, 150, 5u);
        WorldStep loadedStep(loaded, workers, 5u);
        StateReader in(bytes);
        ASSERT_TRUE(loaded.load(in) && loadedStep.load(in)) << in.problem();
        EXPECT_TRUE(in.atEnd());
        ASSERT_TRUE(sameWorld(*saved.grid, loaded)) << workers << " workers";
        EXPECT_EQ(gridInconsistency(loaded), "");
        StateWriter again;
        // Saving again also covers the step's own state, which sameWorld does not look at.
        loaded.save(again);
        loadedStep.save(again);
        EXPECT_TRUE(again.written() == bytes) << "saved again, the same bytes";
        for (int i = 0; i < 40; ++i) {
            // Scrolls come at i = 9, 19, 29 and 39, 280 rows in all against a height of 150, so
            // the terrain state that was loaded has to carry on correctly too.
            if (i % 10 == 9) {
                saved.grid->scroll(70);
                loaded.scroll(70);
            }
            saved.step->run();
            loadedStep.run();
            ASSERT_EQ(worldHash(*saved.grid), worldHash(loaded)) << workers << " workers, step " << i;
        }
        // The last scroll comes in the last round, and sameWorld reads the terrain buffers and
        // generators directly, so both grids must have finished their terrain first.
        saved.grid->waitForTerrain();
        loaded.waitForTerrain();
        EXPECT_TRUE(sameWorld(*saved.grid, loaded)) << workers << " workers, after the steps";
    }
}

// A world loads only into a grid of its own size, and the step only into a
// step of as many bands.
TEST(GridState, AWorldOfAnotherSizeIsRefused)
{
    BusyWorld saved = busyWorld(40, 70);
    const Bytes bytes = savedWorld(saved);
    ParticleGrid other(40, 71, 5u);
    StateReader in(bytes);
    EXPECT_FALSE(other.load(in));
    // The message must name the size of the saved world, not just that of the grid that refuses
    // it.
    EXPECT_NE(in.problem().find("40 x 70"), std::string::npos) << in.problem();
}

// Hand-made faults in a saved quiet world (every cell an empty hole at rest,
// the cell index in order): each is refused with its own reason, cut short
// anywhere it is refused too, and nothing is read past the end.
TEST(GridState, AWorldWhoseBytesLieIsRefusedWithTheReason)
{
    constexpr std::int32_t width = 8;
    constexpr std::int32_t height = 6;
    constexpr std::size_t cells = width * height;
    ParticleGrid quiet(width, height, 9u);
    StateWriter out;
    quiet.save(out);
    const Bytes bytes = out.take();
    // The width and height take the first eight bytes; then come one tag and one life byte per
    // cell, so with 48 cells the lives start at 56 and the cell index at 592.
    const std::size_t tags = 8;
    const std::size_t lives = tags + cells;
    const std::size_t slots = 16 + 12 * cells; // after the planes: two empty lists, steps of one byte
    // Slots are saved as zigzag steps from the one before. In an index in order each step is +1,
    // written as 2 in a single byte, so the row marks start 48 bytes further on, at 640.
    ASSERT_EQ(bytes[slots], 2) << "the first step of the cell index (slot 0 after -1)";
    const std::size_t rowMarks = slots + cells;

    struct Case {
        const char* name;
        std::size_t offset;
        std::uint8_t value;
        const char* reason;
    };
    // Each case replaces one byte and keeps the length, so the other offsets stay true. In the
    // cell index, a step of 0 at cell 1 names slot 0 again, and 0x7E at cell 4 is a step of +63
    // from slot 3, to slot 66, where there are only 48 cells. 0x7E is also still a varint of one
    // byte, so it does not swallow the step after it.
    const std::vector<Case> cases = {
        {"a tag of no material", tags + 3, 0x4C, "names no material"},
        {"a tag that says unknown with no list", tags + 3, 0x49, "material of cell 3 is not told"},
        {"a resting tag taken off", tags + 5, 0x00, "does not tell"},
        {"a step mark of its own", tags + 7, 0xC0, "does not tell"},
        {"a life byte with no life told", lives + 2, 0xFF, "not told"},
        {"a raster entry not its particle's", slots - cells + 9, 0x01, "raster of cell 9"},
        {"a slot named twice", slots + 1, 0x00, "twice"},
        {"a slot outside the pool", slots + 4, 0x7E, "outside"},
        {"a row mark of no meaning", rowMarks + 1, 0x04, "row mark"},
        {"a width of another world", 0, width + 1, "not 8 x 6"},
    };
    // Some expected parts are shared, as "does not tell" is by two cases, so the whole messages
    // are collected to show that they differ.
    std::set<std::string> reasons;
    for (const Case& c : cases) {
        Bytes damaged = bytes;
        damaged[c.offset] = c.value;
        ParticleGrid grid(width, height, 9u);
        StateReader in(damaged);
        EXPECT_FALSE(grid.load(in)) << c.name;
        EXPECT_NE(in.problem().find(c.reason), std::string::npos) << c.name << ": " << in.problem();
        reasons.insert(in.problem());
    }
    EXPECT_EQ(reasons.size(), cases.size()) << "each fault its own reason";
    {
        // Sand that may fall, in rows the step would pass over whole.
        Bytes damaged = bytes;
        // Cell 20 lies in row 2 of a grid 8 wide (20 = 2 * 8 + 4), the row the message must name.
        // The refusal has to come from comparing the tag with the row marks, so both are changed.
        damaged[tags + 20] = 0x42;
        for (std::size_t row = 0; row < height; ++row)
            damaged[rowMarks + row] = 0;
        ParticleGrid grid(width, height, 9u);
        StateReader in(damaged);
        EXPECT_FALSE(grid.load(in));
        EXPECT_NE(in.problem().find("row 2 would be passed over"), std::string::npos) << in.problem();
    }
    // The cuts fall before anything, inside the size, exactly between tags and lives, inside the
    // cell index, and one byte before the end.
    for (std::size_t length : {std::size_t{0}, std::size_t{5}, lives, slots + 3, bytes.size() - 1}) {
        ParticleGrid grid(width, height, 9u);
        // The span only shortens the view: the true bytes still lie behind the cut, so a read past
        // it would find good values and the load would not report an early end.
        StateReader in(std::span(bytes.data(), length));
        EXPECT_FALSE(grid.load(in)) << "cut at " << length;
        EXPECT_NE(in.problem().find("ends early"), std::string::npos) << in.problem();
    }
}

} // namespace
