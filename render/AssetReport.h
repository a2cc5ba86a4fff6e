#pragma once

#include <string>
#include <string_view>
#include <variant>

// The lines the game prints about asset files it cannot use, one per file,
// each naming the file, what is wrong and what the player sees instead.

// Why a flashlight shader is not used: its file could not be read (with the
// reason), or its source did not compile.
struct ShaderUnreadable {
    std::string reason;
};
struct ShaderDoesNotCompile {};
using ShaderFault = std::variant<ShaderUnreadable, ShaderDoesNotCompile>;

// inUse tells whether the world is drawn through this variant; losing the
// other variant changes nothing on screen, and the line says so.
std::string shaderProblemLine(const std::string& path, const ShaderFault& fault, bool inUse);

// A font that loaded but cannot draw some of the HUD's characters, listed in
// brokenCharacters.
std::string fontProblemLine(const std::string& path, std::string_view brokenCharacters);
