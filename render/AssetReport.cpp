/*
 * Each line joins what is wrong to what the player will notice, and printing it is left to the
 * caller.
 */
#include "AssetReport.h"

namespace {

std::string quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

} // namespace

std::string shaderProblemLine(const std::string& path, const ShaderFault& fault, bool inUse)
{
    // The variant has just two alternatives, so whatever is not unreadable failed to compile;
    // std::get runs only once the first is confirmed.
    const std::string what = std::holds_alternative<ShaderUnreadable>(fault)
                                 ? "cannot read shader file " + quoted(path) + " (" +
                                       std::get<ShaderUnreadable>(fault).reason + ")"
                                 : "shader file " + quoted(path) + " does not compile";
    // Depends on inUse alone, whichever fault it was.
    const std::string outcome = inUse ? "the world is drawn without the flashlight"
                                      : "this flashlight variant is not the one in use, so the game looks the same";
    return "cinderwell: " + what + "; " + outcome;
}

std::string fontProblemLine(const std::string& path, std::string_view brokenCharacters)
{
    return "cinderwell: font file " + quoted(path) + " has no usable glyphs for \"" + std::string(brokenCharacters) +
           "\"; the HUD texts will be unreadable";
}
