/*
 * Turns the facts about a display into the line that refuses it, naming a missing GLX before any
 * lack of colour.
 */
#include "DisplayRequirements.h"

std::optional<std::string> drawingShortfall(const DisplayFacts& facts, const std::string& displayName)
{
    const std::string display = "display \"" + displayName + "\"";
    if (!facts.hasGlx)
        return "cinderwell: " + display + " has no OpenGL (the GLX extension is missing); start the game on a "
               "desktop with OpenGL";
    // Exactly 24 bits is enough; 16 fails even with a TrueColor visual.
    if (facts.screenDepth < leastScreenDepth || !facts.hasTrueColorVisual)
        return "cinderwell: " + display + " shows " + std::to_string(facts.screenDepth) +
               "-bit colour; the game needs true colour of at least " + std::to_string(leastScreenDepth) + " bits";
    return std::nullopt;
}
