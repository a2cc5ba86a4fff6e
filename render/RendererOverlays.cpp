// What the frame shows besides the original picture: the pause, the help
// page, the first start's hint, a notice and the flash of a hit. With none
// of them active nothing here draws, and the frame is the original one.

#include "Renderer.h"

#include "HelpText.h"
#include "HudLayout.h"
#include "HudMath.h"
#include "Player.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>

namespace {

const sf::Color pauseDim{0, 0, 0, 160};
const sf::Color helpDim{0, 0, 0, 235};
const sf::Color hitRed{255, 40, 40, 190};
const sf::Color hintColor{200, 200, 200, 255};
const sf::Color noticeColor{255, 210, 120, 255};
constexpr float hitEdge = 10.0f;
constexpr unsigned titleSize = 40;
constexpr unsigned headingSize = 18;
constexpr unsigned lineSize = 14;
constexpr float lineSpacing = 22.0f;
constexpr float controlsLeft = 40.0f;
constexpr float controlsWhatLeft = 180.0f;
constexpr float materialsLeft = 420.0f;
constexpr float materialsTop = 70.0f;
constexpr float swatchSide = 14.0f;
// The notice's lines, in the margin above the world: as many as fit there.
constexpr unsigned noticeSize = 14;
constexpr float noticeSpacing = 15.0f;
constexpr float noticeTop = 2.0f;
constexpr float noticeRightMargin = 6.0f;

// The replay's lines in the right margin.
constexpr unsigned replaySize = 14;
constexpr float replaySpacing = 18.0f;

// line as text shows it in at most `room` pixels: whole, or cut short with
// "...".
std::string cutToFit(sf::Text& text, const std::string& line, float room)
{
    text.setString(line);
    std::size_t kept = line.size();
    std::string shown = line;
    while (text.getLocalBounds().width > room && kept > 0) {
        const float share = room / text.getLocalBounds().width;
        kept = std::min(kept - 1, static_cast<std::size_t>(static_cast<float>(kept) * share));
        shown = line.substr(0, kept > 3 ? kept - 3 : 0) + "...";
        text.setString(shown);
    }
    return shown;
}

sf::Color toSf(Color color)
{
    return {color.r, color.g, color.b, color.a};
}

} // namespace

// Works by comparing the player's health with the value kept from the previous call. A hit refills
// the counter even while a flash is still running, so repeated hits prolong it; a call without a
// hit takes one off, down to zero. lastHealth has to be stored last, or the comparison would see
// no change.
void Renderer::noteHealth()
{
    if (healthFellByHit(lastHealth, player->health))
        hitFlashFramesLeft = hitFlashFrames;
    else if (hitFlashFramesLeft > 0)
        --hitFlashFramesLeft;
    lastHealth = player->health;
}

void Renderer::drawOverlays()
{
    if (overlay.help)
        drawHelp();
    else if (overlay.paused)
        drawPaused();
    if (overlay.helpHint)
        drawHelpHint();
    if (!overlay.help)
        drawNotice();
    if (!overlay.replayLines.empty())
        drawReplayLines();
    if (hitFlashFramesLeft > 0)
        drawHitFlash();
}

void Renderer::drawHitFlash()
{
    const sf::Vector2f area(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    sf::RectangleShape side;
    side.setFillColor(hitRed);
    // The top and bottom strips span the full width, and the side strips fit between them. For a
    // height of 600 the sides run from 10 to 590. Overlapping corners would blend the translucent
    // red twice and show as darker squares.
    const sf::FloatRect edges[] = {{0.0f, 0.0f, area.x, hitEdge},
                                   {0.0f, area.y - hitEdge, area.x, hitEdge},
                                   {0.0f, hitEdge, hitEdge, area.y - 2.0f * hitEdge},
                                   {area.x - hitEdge, hitEdge, hitEdge, area.y - 2.0f * hitEdge}};
    for (const sf::FloatRect& edge : edges) {
        side.setPosition(edge.left, edge.top);
        side.setSize({edge.width, edge.height});
        window->draw(side);
    }
}

// Covers the whole window, not just the world area. It has to be drawn before any overlay text,
// which would otherwise be dimmed too.
void Renderer::dimWorld()
{
    sf::RectangleShape dim({static_cast<float>(windowWidth), static_cast<float>(windowHeight)});
    dim.setFillColor(overlay.help ? helpDim : pauseDim);
    window->draw(dim);
}

// "Paused" in the middle of the world area, the keys that matter below it.
void Renderer::drawPaused()
{
    dimWorld();
    const float centreX = static_cast<float>(worldOffsetX) + static_cast<float>(worldWidth) / 2.0f;
    const float centreY = static_cast<float>(worldOffsetY) + static_cast<float>(worldHeight) / 2.0f;
    sf::Text text("Paused", font, titleSize);
    sf::FloatRect bounds = text.getLocalBounds();
    text.setPosition(centreX - bounds.left - bounds.width / 2.0f, centreY - 60.0f);
    window->draw(text);
    drawCentredLine(text, overlay.pausedKeys, 16, {centreX, centreY + 10.0f});
    // The run's seed, so that a player can start the same world again.
    drawCentredLine(text, overlay.seedLine, 16, {centreX, centreY + 40.0f});
    // A world taken up from the save: where it was, and how to leave it.
    if (!overlay.worldLine.empty())
        drawCentredLine(text, overlay.worldLine, 14, {centreX, centreY + 80.0f});
}

// One line of the pause screen, centred on centre.x with its top at
// centre.y, and moved inside the window where it would stick out.
void Renderer::drawCentredLine(sf::Text& text, const std::string& line, unsigned size, sf::Vector2f centre)
{
    text.setString(line);
    text.setCharacterSize(size);
    const sf::FloatRect bounds = text.getLocalBounds();
    text.setPosition(HudLayout::keepInside({centre.x - bounds.left - bounds.width / 2.0f, centre.y}, bounds,
                                           windowWidth, windowHeight));
    window->draw(text);
}

void Renderer::drawHelp()
{
    dimWorld();
    sf::Text text("Controls", font, headingSize);
    text.setPosition(controlsLeft, materialsTop - 30.0f);
    window->draw(text);
    text.setCharacterSize(lineSize);
    float y = materialsTop;
    for (const auto& [keys, what] : overlay.controls) {
        setHudText(text, keys, lineSize, {controlsLeft, y});
        window->draw(text);
        setHudText(text, what, lineSize, {controlsWhatLeft, y});
        window->draw(text);
        y += lineSpacing;
    }

    setHudText(text, "Materials", headingSize, {materialsLeft, materialsTop - 30.0f});
    window->draw(text);
    sf::RectangleShape swatch({swatchSide, swatchSide});
    swatch.setOutlineThickness(1.0f);
    swatch.setOutlineColor(sf::Color(128, 128, 128));
    y = materialsTop;
    for (const MaterialNote& note : materialNotes()) {
        swatch.setFillColor(toSf(helpSwatchColor(note.material)));
        swatch.setPosition(materialsLeft, y + 2.0f);
        window->draw(swatch);
        setHudText(text, std::string(1, note.key) + "  " + std::string(note.name), lineSize,
                   {materialsLeft + 22.0f, y});
        window->draw(text);
        setHudText(text, std::string(note.words), lineSize, {materialsLeft + 100.0f, y});
        window->draw(text);
        y += lineSpacing;
    }

    // The tips go a line below the longer of the two lists.
    const std::size_t rows = std::max(overlay.controls.size(), materialNotes().size());
    y = materialsTop + static_cast<float>(rows + 1) * lineSpacing + 10.0f;
    for (std::string_view tip : helpTips()) {
        setHudText(text, std::string(tip), lineSize, {controlsLeft, y});
        window->draw(text);
        y += lineSpacing;
    }
    setHudText(text, overlay.closeHelp, lineSize, {controlsLeft, y + lineSpacing});
    window->draw(text);
}

void Renderer::drawHelpHint()
{
    sf::Text text;
    text.setFont(font);
    text.setFillColor(hintColor);
    // Placed beside the world area, 18 pixels right of its edge, so the hint does not cover the
    // world.
    setHudText(text, overlay.hintText, 16,
               {static_cast<float>(worldOffsetX + worldWidth) + 18.0f, static_cast<float>(worldOffsetY) + 6.0f});
    window->draw(text);
}

void Renderer::drawReplayLines()
{
    sf::Text text;
    text.setFont(font);
    text.setFillColor(hintColor);
    const float left = static_cast<float>(worldOffsetX + worldWidth) + 18.0f;
    float y = static_cast<float>(worldOffsetY) + 40.0f;
    for (const std::string& line : overlay.replayLines) {
        text.setCharacterSize(replaySize);
        text.setString(cutToFit(text, line, static_cast<float>(windowWidth) - left - noticeRightMargin));
        text.setPosition(left, y);
        window->draw(text);
        y += replaySpacing;
    }
}

// Each line from the world area's left edge, cut short with "..." where it
// would run out of the window; lines that do not fit above the world are
// left out.
void Renderer::drawNotice()
{
    const std::vector<std::string>& lines = overlay.notice.linesForFrame();
    if (lines.empty())
        return;
    sf::Text text("", font, noticeSize);
    text.setFillColor(noticeColor);
    const auto left = static_cast<float>(worldOffsetX);
    const float room = static_cast<float>(windowWidth) - left - noticeRightMargin;
    float y = noticeTop;
    for (const std::string& line : lines) {
        if (y + noticeSpacing > static_cast<float>(worldOffsetY))
            break;
        text.setString(cutToFit(text, line, room));
        text.setPosition(left, y);
        window->draw(text);
        y += noticeSpacing;
    }
}
