#include "FontCheck.h"

namespace {

// A code point no font maps (a Unicode noncharacter): the glyph drawn for it
// is the font's stand-in for every character it lacks.
constexpr sf::Uint32 unmappedCodePoint = 0x10FFFF;

bool sameShape(const sf::Glyph& a, const sf::Glyph& b)
{
    return a.advance == b.advance && a.bounds == b.bounds && a.textureRect.width == b.textureRect.width &&
           a.textureRect.height == b.textureRect.height;
}

} // namespace

bool glyphIsUnusable(const sf::Glyph& glyph, const sf::Glyph& standIn)
{
    const bool empty = glyph.textureRect.width <= 0 || glyph.textureRect.height <= 0;
    const bool piledUp = glyph.advance <= 0.0f; // the next character lands on top of it
    return empty || piledUp || sameShape(glyph, standIn);
}

std::string unusableCharacters(const sf::Font& font, std::string_view characters, unsigned characterSize)
{
    const sf::Glyph standIn = font.getGlyph(unmappedCodePoint, characterSize, false);
    std::string unusable;
    for (char character : characters) {
        const auto codePoint = static_cast<sf::Uint32>(static_cast<unsigned char>(character));
        if (glyphIsUnusable(font.getGlyph(codePoint, characterSize, false), standIn))
            unusable += character;
    }
    return unusable;
}
