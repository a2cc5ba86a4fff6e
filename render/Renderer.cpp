#include "Renderer.h"

#include "AssetPath.h"
#include "AssetReport.h"
#include "DrillEnemy.h"
#include "FileText.h"
#include "FlashlightParameters.h"
#include "FontCheck.h"
#include "HudLayout.h"
#include "HudMath.h"
#include "OutlineRing.h"
#include "Player.h"
#include "WorldArea.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Window/Mouse.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <iostream>
#include <string>

namespace {

constexpr unsigned bitsPerPixel = 32;
constexpr float worldFrameThickness = 2.0f;
constexpr float worldMaskThickness = 64.0f;
constexpr float barFrameThickness = 1.0f;
const sf::Color transparent{0, 0, 0, 0};
const sf::Color worldBackgroundColor{40, 20, 10, 255};
const sf::Color healthColor{255, 0, 0, 255};
const sf::Color airColor{0, 128, 128, 255};
const char* const creditLine = "Made by Tovrel";
// Presses kept for a game that reads none (tests, benchmarks) stop here.
constexpr std::size_t maxPressedKeys = 32;

void layOutArea(sf::RectangleShape& shape, sf::Vector2f position, sf::Vector2f size)
{
    shape.setPosition(position);
    shape.setSize(size);
}

void outline(sf::RectangleShape& shape, float thickness, sf::Color color)
{
    shape.setFillColor(transparent);
    shape.setOutlineThickness(thickness);
    shape.setOutlineColor(color);
}

void showWhole(sf::Sprite& sprite, const sf::Texture& texture, sf::Vector2f position)
{
    sprite.setTexture(texture, true);
    sprite.setPosition(position);
}

// Every way a shader can fail is told here, once, naming the file: the
// graphics library's compiler log leaves the file out, and its own reading
// of a file would throw on a directory.
bool loadFlashlight(sf::Shader& shader, const std::string& path, bool inUse)
{
    const FileText file = readWholeFile(path);
    if (!file.read) {
        std::cerr << shaderProblemLine(path, ShaderUnreadable{file.reason}, inUse) << std::endl;
        return false;
    }
    if (shader.loadFromMemory(file.text, sf::Shader::Fragment))
        return true;
    std::cerr << shaderProblemLine(path, ShaderDoesNotCompile{}, inUse) << std::endl;
    return false;
}

} // namespace

Renderer::Renderer(std::uint32_t windowWidth, std::uint32_t windowHeight, const std::string& title,
                   std::uint32_t worldWidth, std::uint32_t worldHeight)
{
    this->title = title;
    this->windowWidth = windowWidth;
    this->windowHeight = windowHeight;
    icon.loadFromFile(assetPath("Graphics/icon.png"));
    window = std::make_unique<sf::RenderWindow>();
    createWindow(sf::VideoMode(windowWidth, windowHeight, bitsPerPixel), sf::Style::Default);
    worldTexture.create(worldWidth, worldHeight);
    this->worldWidth = worldWidth;
    this->worldHeight = worldHeight;
    worldOffsetX = centredOffset(windowWidth, worldWidth);
    worldOffsetY = centredOffset(windowHeight, worldHeight);
    loadHud();
    loadShaders();
    seedFrameTimes(frameTimes, frameTimeSum);
}

Renderer::~Renderer()
{
    window.reset(); // closes the window before the resources it showed go
}

// No frame-rate limit and no vertical sync: the main loop paces itself. The
// view is the logical area, whatever size the window has: a window's
// picture is stretched over it, full screen keeps the picture's shape
// between black bars.
void Renderer::createWindow(sf::VideoMode mode, std::uint32_t style)
{
    window->create(mode, title, style);
    sf::View view(sf::FloatRect(0.0f, 0.0f, static_cast<float>(windowWidth), static_cast<float>(windowHeight)));
    if (style == sf::Style::Fullscreen)
        view.setViewport(boxedViewport());
    window->setView(view);
    // A held key gives one press: holding F11 or Esc does not flicker.
    window->setKeyRepeatEnabled(false);
    if (icon.getSize().x > 0)
        window->setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
    currentWidth = window->getSize().x;
    currentHeight = window->getSize().y;
}

sf::FloatRect Renderer::boxedViewport() const
{
    const sf::Vector2u screen = window->getSize();
    const Letterbox box = Letterbox::fit(windowWidth, windowHeight, screen.x, screen.y);
    if (screen.x == 0 || screen.y == 0)
        return {0.0f, 0.0f, 1.0f, 1.0f};
    const auto across = static_cast<float>(screen.x);
    const auto down = static_cast<float>(screen.y);
    return {static_cast<float>(box.left) / across, static_cast<float>(box.top) / down,
            static_cast<float>(box.width) / across, static_cast<float>(box.height) / down};
}

void Renderer::setFullscreen(bool on)
{
    if (on == fullscreen)
        return;
    if (on) {
        windowedSize = window->getSize();
        createWindow(sf::VideoMode::getDesktopMode(), sf::Style::Fullscreen);
    } else {
        createWindow(sf::VideoMode(windowedSize.x, windowedSize.y, bitsPerPixel), sf::Style::Default);
    }
    fullscreen = on;
}

void Renderer::setWindowSize(std::uint32_t width, std::uint32_t height)
{
    if (fullscreen) {
        windowedSize = {width, height};
        return;
    }
    window->setSize({width, height});
    currentWidth = width;
    currentHeight = height;
}

void Renderer::loadHud()
{
    loadFont(assetPath("Font/ModernAntiqua.ttf"));
    layOutWorldArea();
    layOutBars();
    loadHudImages();
}

// The graphics library reports a font it cannot open; one that opens but
// cannot draw the HUD's characters is reported here.
void Renderer::loadFont(const std::string& path)
{
    if (!font.loadFromFile(path))
        return;
    const std::string unusable = unusableCharacters(font, hudCharacters, HudLayout::depthTextSize);
    if (!unusable.empty())
        std::cerr << fontProblemLine(path, unusable) << std::endl;
}

void Renderer::layOutWorldArea()
{
    const sf::Vector2f position(static_cast<float>(worldOffsetX), static_cast<float>(worldOffsetY));
    const sf::Vector2f size(static_cast<float>(worldWidth), static_cast<float>(worldHeight));
    layOutArea(worldFrame, position, size);
    outline(worldFrame, worldFrameThickness, sf::Color::White);
    // A wide opaque band hides whatever strays outside the world area.
    layOutArea(worldMask, position, size);
    outline(worldMask, worldMaskThickness, sf::Color::Black);
    layOutArea(worldBackground, position, size);
    worldBackground.setFillColor(worldBackgroundColor);
    worldMaskRing = outlineRing(worldMask);
    worldFrameRing = outlineRing(worldFrame);
}

void Renderer::layOutBars()
{
    const HudLayout layout =
        HudLayout::forArea(worldOffsetX, worldOffsetY, windowWidth, windowHeight, worldHeight);
    const sf::Vector2f fullBar(fullBarWidth, HudLayout::barHeight);
    layOutArea(healthBar, layout.healthBar, fullBar);
    healthBar.setFillColor(healthColor);
    layOutArea(healthFrame, layout.healthBar, fullBar);
    outline(healthFrame, barFrameThickness, sf::Color::White);
    layOutArea(airBar, layout.airBar, fullBar);
    airBar.setFillColor(airColor);
    layOutArea(airFrame, layout.airBar, fullBar);
    outline(airFrame, barFrameThickness, sf::Color::White);
}

// A missing image leaves its texture empty and its sprite blank; the graphics
// library says so on stderr and the game goes on.
void Renderer::loadHudImages()
{
    inventoryTexture.loadFromFile(assetPath("Graphics/GUI/inventory.png"));
    healthTexture.loadFromFile(assetPath("Graphics/GUI/health.png"));
    airTexture.loadFromFile(assetPath("Graphics/GUI/air.png"));
    const HudLayout layout =
        HudLayout::forArea(worldOffsetX, worldOffsetY, windowWidth, windowHeight, worldHeight);
    showWhole(leftInventorySprite, inventoryTexture, layout.leftInventory);
    showWhole(rightInventorySprite, inventoryTexture, layout.rightInventory);
    layOutArea(selectedSwatch, layout.selectedSwatch, {HudLayout::swatchWidth, HudLayout::swatchHeight});
    showWhole(healthIcon, healthTexture, layout.healthIcon);
    showWhole(airIcon, airTexture, layout.airIcon);
}

// Each flag keeps its own load's result, so the flashlight is on wherever the
// platform compiles the shaders and a broken source only loses its variant.
void Renderer::loadShaders()
{
    if (!sf::Shader::isAvailable())
        return;
    // Nothing sets Player::simpleFlashlight: the world is drawn through the
    // full variant, and only its loss shows.
    simpleShaderReady = loadFlashlight(simpleShader, assetPath("Shaders/flashlight-simple.sfx"), false);
    fullShaderReady = loadFlashlight(fullShader, assetPath("Shaders/flashlight.sfx"), true);
}

void Renderer::setShaderParameters(bool simple)
{
    if (!(simple ? simpleShaderReady : fullShaderReady))
        return;
    sf::Shader& shader = simple ? simpleShader : fullShader;
    // While paused the light stays where the gun points.
    if (!overlay.paused && !overlay.help)
        lightPointer = aimedPointer();
    const sf::Vector2i mouse = lightPointer;
    const FlashlightParameters light =
        FlashlightParameters::compute(player->x, player->y, mouse.x, mouse.y, worldOffsetX, worldOffsetY);
    const sf::Vector2u areaSize = worldTexture.getSize();
    shader.setUniform("playingArea", worldTexture);
    shader.setUniform("playerPosition", sf::Glsl::Vec2(light.lightX, light.lightY));
    shader.setUniform("playingAreaSize",
                      sf::Glsl::Vec2(static_cast<float>(areaSize.x), static_cast<float>(areaSize.y)));
    shader.setUniform("lookingAngle", light.lookingAngle);
    shader.setUniform("arcAngle", FlashlightParameters::arcAngle);
    shader.setUniform("darknessLevel", FlashlightParameters::darknessLevel);
    if (!simple)
        shader.setUniform("flashlife", FlashlightParameters::flashlife);
}

void Renderer::pollEvents()
{
    while (window->pollEvent(event)) {
        if (event.type == sf::Event::Closed)
            quitRequested = true;
        else if (event.type == sf::Event::KeyPressed && pressedKeys.size() < maxPressedKeys)
            pressedKeys.push_back(event.key.code);
        else if (event.type == sf::Event::Resized) {
            // The view stays: the logical area is stretched over the new size.
            currentWidth = event.size.width;
            currentHeight = event.size.height;
        }
    }
}

// The picture's part of the window: all of it, but for full screen's bars.
Letterbox Renderer::pictureBox() const
{
    if (!fullscreen)
        return {0, 0, currentWidth, currentHeight};
    const sf::Vector2u screen = window->getSize();
    return Letterbox::fit(windowWidth, windowHeight, screen.x, screen.y);
}

sf::Vector2i Renderer::getMousePosition() const
{
    const sf::Vector2i raw = sf::Mouse::getPosition(*window);
    const Letterbox::Point point = pictureBox().toLogical({raw.x, raw.y}, windowWidth, windowHeight);
    return {point.x, point.y};
}

sf::Vector2i Renderer::aimedPointer() const
{
    return replayedPointer.value_or(padAimPoint.value_or(getMousePosition()));
}

void Renderer::recordFrameTime(float seconds)
{
    ::recordFrameTime(frameTimes, frameTimeSum, seconds);
}

// The order matters: the band covers stray enemy parts, the HUD lies on the
// band, and the world goes last so that only its empty and translucent cells
// show the player and the enemies beneath.
void Renderer::drawFrame()
{
    pollEvents();
    window->clear(sf::Color::Black);
    window->draw(leftInventorySprite);
    drawSelectedSwatch();
    window->draw(rightInventorySprite);
    window->draw(worldBackground);
    drawEnemies();
    window->draw(worldMaskRing);
    window->draw(worldFrameRing);
    drawPlayerAndHud();
    drawWorld();
    drawPadAimPoint();
    if (worldDrawn)
        worldDrawn();
    drawOverlays();
    if (frameDrawn)
        frameDrawn();
    window->display();
    finishFrameTiming();
}

void Renderer::drawSelectedSwatch()
{
    const std::optional<Color> color = swatchColor(selectedMaterial);
    if (!color)
        return;
    selectedSwatch.setFillColor(sf::Color(color->r, color->g, color->b, color->a));
    window->draw(selectedSwatch);
}

void Renderer::drawEnemies()
{
    if (enemies == nullptr)
        return;
    for (std::int32_t i = 0; i < DrillEnemy::slotCount; ++i)
        if (enemies[i].health > 0)
            window->draw(enemies[i].sprite);
}

void Renderer::drawPlayerAndHud()
{
    if (player == nullptr)
        return;
    window->draw(player->bodySprite);
    window->draw(player->gunSprite);
    drawBars();
    drawTexts();
}

void Renderer::drawBars()
{
    window->draw(healthIcon);
    noteHealth();
    healthBar.setSize({barWidth(player->health, Player::maxHealth), HudLayout::barHeight});
    if (healthBarShown(hitFlashFramesLeft))
        window->draw(healthBar);
    window->draw(healthFrame);
    window->draw(airIcon);
    airBar.setSize({barWidth(player->air, Player::maxAir), HudLayout::barHeight});
    window->draw(airBar);
    window->draw(airFrame);
}

void Renderer::drawTexts()
{
    const HudLayout layout =
        HudLayout::forArea(worldOffsetX, worldOffsetY, windowWidth, windowHeight, worldHeight);
    sf::Text text;
    text.setFont(font);
    setHudText(text, depthText(depthInFeet(player->depthOffset, player->y)), HudLayout::depthTextSize,
               layout.depthText);
    window->draw(text);

    setHudText(text, frameRateText(frameRate(frameTimeSum)), HudLayout::smallTextSize, layout.frameRateText);
    window->draw(text);

    if (!showAuthor)
        return;
    setHudText(text, creditLine, HudLayout::smallTextSize, layout.creditText);
    window->draw(text);
}

// The credit line's place near the bottom edge leaves no room for the
// descenders of a real font; it moves up by what sticks out.
void Renderer::setHudText(sf::Text& text, const std::string& string, unsigned characterSize,
                          sf::Vector2f position) const
{
    text.setString(string);
    text.setCharacterSize(characterSize);
    text.setPosition(HudLayout::keepInside(position, text.getLocalBounds(), windowWidth, windowHeight));
}

// A small ring with a dark edge, seen on dirt and in the dark alike.
void Renderer::drawPadAimPoint()
{
    if (!padAimPoint)
        return;
    constexpr float radius = 4.0f;
    sf::CircleShape ring(radius);
    ring.setFillColor(sf::Color::Transparent);
    ring.setOutlineThickness(1.5f);
    ring.setOutlineColor(sf::Color(255, 255, 255, 220));
    ring.setOrigin(radius, radius);
    ring.setPosition(static_cast<float>(padAimPoint->x), static_cast<float>(padAimPoint->y));
    window->draw(ring);
    ring.setRadius(radius + 1.5f);
    ring.setOrigin(radius + 1.5f, radius + 1.5f);
    ring.setOutlineThickness(1.0f);
    ring.setOutlineColor(sf::Color(0, 0, 0, 200));
    window->draw(ring);
}

void Renderer::drawWorld()
{
    if (worldPixels == nullptr)
        return;
    worldTexture.update(reinterpret_cast<const sf::Uint8*>(worldPixels));
    sf::Sprite world(worldTexture);
    world.setPosition(static_cast<float>(worldOffsetX), static_cast<float>(worldOffsetY));
    window->draw(world, worldRenderStates());
}

// The flashlight follows the player: without one published the world is
// drawn plain.
sf::RenderStates Renderer::worldRenderStates()
{
    if (player == nullptr)
        return sf::RenderStates::Default;
    const bool simple = player->simpleFlashlight;
    if (!(simple ? simpleShaderReady : fullShaderReady))
        return sf::RenderStates::Default;
    setShaderParameters(simple);
    return sf::RenderStates(simple ? &simpleShader : &fullShader);
}

void Renderer::finishFrameTiming()
{
    recordFrameTime(frameSeconds(frameClock.getElapsedTime().asMilliseconds()));
    frameClock.restart();
}
