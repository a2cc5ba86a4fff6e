#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Glyph.hpp>

#include <string>
#include <string_view>

// A damaged font can load and still draw nothing useful: characters it has no
// glyph for come out as its stand-in box, glyphs with their outlines lost
// come out empty, and glyphs that lost their widths pile up on one spot. The
// HUD's texts then turn to garbage without a word from the graphics library,
// so the game looks for itself.

// Every character the HUD always draws: those of depthText and frameRateText
// ("Depth: 12 ft", "FPS: 60"), spaces aside.
inline constexpr std::string_view hudCharacters = "Depth:0123456789ftFPS";

// Whether glyph, drawn for a visible character, shows nothing, takes no room,
// or is only the stand-in that the font draws for characters it lacks.
bool glyphIsUnusable(const sf::Glyph& glyph, const sf::Glyph& standIn);

// The characters of characters that font cannot draw at characterSize, in
// their order; empty for a sound font. Needs the window's graphics context.
std::string unusableCharacters(const sf::Font& font, std::string_view characters, unsigned characterSize);
