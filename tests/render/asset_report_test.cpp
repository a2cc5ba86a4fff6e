// What the game says about asset files it cannot use: shaders that cannot be
// read or do not compile, and fonts that load but cannot draw the HUD.

#include "AssetReport.h"
#include "FileText.h"
#include "FontCheck.h"
#include "HudMath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class AssetFileReading : public testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("cinderwell-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string path(const char* name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

sf::Glyph glyph(float advance, sf::FloatRect bounds, sf::IntRect textureRect)
{
    sf::Glyph g;
    g.advance = advance;
    g.bounds = bounds;
    g.textureRect = textureRect;
    return g;
}

// The stand-in box of a font, and a real letter beside it.
const sf::Glyph standIn = glyph(12.0f, {1.0f, -14.0f, 10.0f, 14.0f}, {2, 2, 12, 16});
const sf::Glyph letter = glyph(11.0f, {0.5f, -15.0f, 9.5f, 15.0f}, {16, 2, 11, 17});

} // namespace

TEST_F(AssetFileReading, AWholeFileIsRead)
{
    std::ofstream(path("light.sfx"), std::ios::binary) << "void main() {}\n";
    const FileText file = readWholeFile(path("light.sfx"));
    EXPECT_TRUE(file.read);
    EXPECT_EQ(file.text, "void main() {}\n");
}

// Reading a directory throws inside the standard streams; here it is a reason.
TEST_F(AssetFileReading, APathThatCannotBeReadGivesTheSystemsReason)
{
    std::filesystem::create_directory(path("light.sfx"));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"light.sfx", "Is a directory"},
        {"gone.sfx", "No such file or directory"},
    };
    for (const auto& c : cases) {
        const FileText file = readWholeFile(path(c.name));
        EXPECT_FALSE(file.read) << c.name;
        EXPECT_EQ(file.reason, c.reason) << c.name;
        EXPECT_TRUE(file.text.empty()) << c.name;
    }
}

TEST(ShaderReport, OneLineNamingTheFileTheFaultAndWhatTheGameDoesInstead)
{
    const struct {
        ShaderFault fault;
        bool inUse;
        const char* fault_text;
        const char* outcome;
    } cases[] = {
        {ShaderUnreadable{"Is a directory"}, true, "cannot read shader file \"S/f.sfx\" (Is a directory)",
         "; the world is drawn without the flashlight"},
        {ShaderUnreadable{"Is a directory"}, false, "cannot read shader file \"S/f.sfx\" (Is a directory)",
         "; this flashlight variant is not the one in use, so the game looks the same"},
        {ShaderDoesNotCompile{}, true, "shader file \"S/f.sfx\" does not compile",
         "; the world is drawn without the flashlight"},
        {ShaderDoesNotCompile{}, false, "shader file \"S/f.sfx\" does not compile",
         "; this flashlight variant is not the one in use"},
    };
    for (const auto& c : cases) {
        const std::string line = shaderProblemLine("S/f.sfx", c.fault, c.inUse);
        EXPECT_EQ(line.rfind("cinderwell: ", 0), 0u) << line;
        EXPECT_TRUE(contains(line, c.fault_text)) << line;
        EXPECT_TRUE(contains(line, c.outcome)) << line;
        // A spare variant lost must not claim the world goes dark.
        EXPECT_EQ(contains(line, "without the flashlight"), c.inUse) << line;
        EXPECT_FALSE(contains(line, "\n")) << line;
    }
}

TEST(FontCheck, GlyphsThatCannotShowTheirCharacter)
{
    const struct {
        const char* what;
        sf::Glyph glyph;
        bool unusable;
    } cases[] = {
        {"a letter", letter, false},
        {"the stand-in box", standIn, true},
        {"the stand-in box at another place on the texture", glyph(12.0f, {1.0f, -14.0f, 10.0f, 14.0f}, {40, 30, 12, 16}), true},
        {"no pixels", glyph(11.0f, {}, {16, 2, 0, 0}), true},
        {"no height", glyph(11.0f, {0.5f, -15.0f, 9.5f, 0.0f}, {16, 2, 11, 0}), true},
        {"no advance", glyph(0.0f, {0.5f, -15.0f, 9.5f, 15.0f}, {16, 2, 11, 17}), true},
        {"the box's size but not its advance", glyph(9.0f, {1.0f, -14.0f, 10.0f, 14.0f}, {2, 2, 12, 16}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(glyphIsUnusable(c.glyph, standIn), c.unusable) << c.what;
}

// The check covers every character the HUD draws, whatever the figures.
TEST(FontCheck, HudCharactersCoverEveryHudText)
{
    const std::string texts = depthText(1234567890) + frameRateText(60);
    for (char character : texts) {
        if (character != ' ') {
            EXPECT_NE(hudCharacters.find(character), std::string_view::npos) << character;
        }
    }
}

TEST(FontReport, OneLineNamingTheFontAndTheCharacters)
{
    const std::string line = fontProblemLine("Font/ModernAntiqua.ttf", "Dep");
    EXPECT_EQ(line, "cinderwell: font file \"Font/ModernAntiqua.ttf\" has no usable glyphs for \"Dep\"; the HUD "
                    "texts will be unreadable");
}
