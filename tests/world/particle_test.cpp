#include "IntRange.h"
#include "Mt19937.h"
#include "Particle.h"
#include "RealRange.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>

namespace {

struct PaletteCase {
    Material material;
    Color created;
    Color set;
};

// The set palette uses 255 where the creation palette stops at 254: that is
// how the drill enemy tells beam-lit or reignited cells from fresh ones.
const PaletteCase palettes[] = {
    {Material::Empty, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {Material::Sand, {254, 254, 0, 255}, {255, 255, 0, 255}},
    {Material::Stone, {222, 222, 222, 255}, {222, 222, 222, 255}},
    {Material::Plant, {0, 128, 0, 255}, {0, 128, 0, 255}},
    {Material::Water, {0, 100, 254, 200}, {0, 100, 255, 200}},
    {Material::Acid, {0, 254, 0, 200}, {0, 255, 0, 200}},
    {Material::Oil, {178, 34, 34, 200}, {178, 34, 34, 200}},
    {Material::Fire, {254, 0, 0, 200}, {255, 0, 0, 200}},
};

std::tuple<int, int, int, int> rgba(Color c) { return {c.r, c.g, c.b, c.a}; }

TEST(ParticlePalette, ConstructorAndSetMaterialUseTheirOwnPalettes)
{
    for (const PaletteCase& c : palettes) {
        SCOPED_TRACE(static_cast<int>(c.material));
        const Particle made(c.material, 1, 2, 3, 4, 5);
        EXPECT_EQ(rgba(made.color), rgba(c.created));
        Particle recoloured(Material::Stone, 1, 2, 3, 4, 5);
        recoloured.setMaterial(c.material);
        EXPECT_EQ(rgba(recoloured.color), rgba(c.set));
    }
}

TEST(ParticlePalette, FreshDirtIsShadedWithinTenOfBrownAndSetDirtIsFlat)
{
    std::set<std::tuple<int, int, int, int>> shades;
    for (int i = 0; i < 50; ++i) {
        const Particle dirt(Material::Dirt, 0, 0, 0, 0, 100);
        EXPECT_GE(dirt.color.r, 150);
        EXPECT_LE(dirt.color.r, 170);
        EXPECT_GE(dirt.color.g, 72);
        EXPECT_LE(dirt.color.g, 92);
        EXPECT_GE(dirt.color.b, 35);
        EXPECT_LE(dirt.color.b, 55);
        EXPECT_EQ(dirt.color.a, 255);
        shades.insert(rgba(dirt.color));
    }
    EXPECT_GT(shades.size(), 10u);

    Particle flat(Material::Water, 0, 0, 0, 0, 100);
    flat.setMaterial(Material::Dirt);
    EXPECT_EQ(rgba(flat.color), std::make_tuple(160, 82, 45, 255));
}

TEST(ParticlePalette, UnknownMaterialIsOpaqueBlackWhenMadeAndKeepsItsColourWhenSet)
{
    const Particle odd(static_cast<Material>(9), 0, 0, 0, 0, 100);
    EXPECT_EQ(rgba(odd.color), std::make_tuple(0, 0, 0, 255));

    Particle sand(Material::Sand, 0, 0, 0, 0, 100);
    sand.setMaterial(static_cast<Material>(42));
    EXPECT_EQ(static_cast<std::uint32_t>(sand.material), 42u);
    EXPECT_EQ(rgba(sand.color), std::make_tuple(254, 254, 0, 255));
}

TEST(ParticleLife, SetMaterialKeepsPositionStepCountsAndLife)
{
    Particle water(Material::Water, 7, 8, -2, 3, 42);
    water.setMaterial(Material::Plant);
    EXPECT_EQ(water.material, Material::Plant);
    EXPECT_EQ(std::make_tuple(water.x, water.y, water.velX, water.velY, water.life), std::make_tuple(7, 8, -2, 3, 42));
}

TEST(ParticleLife, OnlyANegativeLifeKillsAndTheDeadKeepTheirNumbers)
{
    Particle dirt(Material::Dirt, 0, 0, 2, -1, 10);
    dirt.damage(10);
    EXPECT_EQ(dirt.material, Material::Dirt);
    EXPECT_EQ(dirt.life, 0);
    dirt.damage(1);
    EXPECT_EQ(dirt.material, Material::Empty);
    EXPECT_EQ(dirt.life, -1);
    EXPECT_EQ(dirt.velX, 2);
    EXPECT_EQ(dirt.velY, -1);
    EXPECT_EQ(dirt.color.a, 0);
}

// The game's generator keeps its state in 32-bit words; it must still draw
// the standard MT19937 sequence, or every seed and recording changes world.
TEST(UniformDraws, TheGeneratorDrawsTheStandardSequence)
{
    Mt19937 fromDefault;
    fromDefault.discard(9999);
    EXPECT_EQ(fromDefault(), 4123659995u); // the standard's own check of the 10000th output

    std::seed_seq seeds{2024u, 7u}; // as the world step seeds a band's generator
    Mt19937 fromSeeds(seeds);
    std::mt19937 standard(seeds);
    for (int draw = 0; draw < 2000; ++draw) // past the first refill of the state
        ASSERT_EQ(fromSeeds(), standard()) << "draw " << draw;
}

// The first output of a default-seeded MT19937 is 3499211612.
TEST(UniformDraws, IntegerDrawScalesAndRejectsExactly)
{
    struct Case {
        IntRange range;
        std::int32_t expected;
    };
    const Case cases[] = {
        {{0, 1}, 1},                // scale 2147483647: 3499211612 / scale = 1
        {{-10, 10}, 7},             // n 21, scale 204522252: -10 + 17
        {{1000, 10000}, 8333},      // n 9001, scale 477165: 1000 + 7333
        {{INT32_MIN, INT32_MAX}, static_cast<std::int32_t>(0x80000000u + 3499211612u)}, // full range: raw output
    };
    for (const Case& c : cases) {
        Mt19937 rng;
        EXPECT_EQ(c.range(rng), c.expected) << c.range.min << " .. " << c.range.max;
    }
}

TEST(UniformDraws, IntegerDrawDrawsAgainAtOrAboveTheLimit)
{
    // n = 2^31 gives scale 1 and limit 2^31: every output with the top bit
    // set is thrown away, so about half the draws take more than one output.
    const IntRange lowerHalf{0, INT32_MAX};
    Mt19937 rng;
    Mt19937 reference;
    int rejected = 0;
    for (int i = 0; i < 200; ++i) {
        std::uint32_t expected = reference();
        while (expected >= 0x80000000u) {
            ++rejected;
            expected = reference();
        }
        ASSERT_EQ(lowerHalf(rng), static_cast<std::int32_t>(expected)) << "draw " << i;
    }
    EXPECT_GT(rejected, 50);
}

TEST(UniformDraws, RealDrawUsesOneOutputScaledBy2ToTheMinus32)
{
    Mt19937 rng;
    const RealRange speed{0.5f, 2.5f};
    EXPECT_FLOAT_EQ(speed(rng), 0.5f + 2.0f * static_cast<float>(3499211612.0 / 4294967296.0));
    Mt19937 fresh;
    fresh.discard(1);
    Mt19937 used;
    (void)speed(used);
    EXPECT_EQ(used(), fresh());
}

} // namespace
