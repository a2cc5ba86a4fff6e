#pragma once

#include "Color.h"
#include "Letterbox.h"
#include "Material.h"
#include "Overlay.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <span>
#include <string>
#include <vector>

class DrillEnemy;
class Player;

// Everything that reaches the screen: the window, the world texture, the
// flashlight shaders and the heads-up display.
//
// Drawing works in logical pixels: a fixed windowWidth x windowHeight area,
// stretched over the window whatever its size (no view is ever set). The
// world is drawn one cell per logical pixel with its top-left cell at
// (worldOffsetX, worldOffsetY).
class Renderer {
public:
    Renderer(std::uint32_t windowWidth, std::uint32_t windowHeight, const std::string& title,
             std::uint32_t worldWidth, std::uint32_t worldHeight);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Handles the window's events, draws and presents one frame, and times it.
    void drawFrame();
    // Drains the event queue: close requests and resizes.
    void pollEvents();
    // The pointer in logical pixels; not clamped to the window.
    sf::Vector2i getMousePosition() const;
    // What the flashlight aims at: the pointer, or replayedPointer when
    // set, else padAimPoint when set.
    sf::Vector2i aimedPointer() const;
    void recordFrameTime(float seconds);

    // Called in every frame once the world area is drawn, before anything
    // is drawn over it (the pause, the help, a notice): what a clip shows.
    std::function<void()> worldDrawn;
    // Called in every frame once it is whole, just before it is shown:
    // what a screenshot shows.
    std::function<void()> frameDrawn;
    // The world area as the frame drawn so far shows it, worldWidth ×
    // worldHeight RGBA pixels, rows from the top; a window of another size
    // than the logical area is sampled back to one pixel a cell.
    void readWorldArea(std::span<std::uint8_t> rgba);
    // The frame drawn so far, at the window's size in device pixels, its
    // rows from the bottom up: flipVertically gives the picture.
    sf::Image readWindowBottomUp() const;

    // Gives the HUD's text object its string and size and puts it at
    // position, or as near as keeps every glyph inside the window.
    void setHudText(sf::Text& text, const std::string& string, unsigned characterSize, sf::Vector2f position) const;

    // Full screen on the desktop's mode, or back to a window of the size it
    // had; the picture keeps its logical area either way.
    void setFullscreen(bool on);
    // The window's size in device pixels; the picture is stretched over it.
    void setWindowSize(std::uint32_t width, std::uint32_t height);

    void loadHud();
    void loadShaders();
    // Hands the chosen flashlight its values for this frame.
    void setShaderParameters(bool simple);

    std::unique_ptr<sf::RenderWindow> window;
    sf::Event event{};
    const Color* worldPixels = nullptr; // the grid's raster, published by the game
    Player* player = nullptr;
    DrillEnemy* enemies = nullptr; // first of DrillEnemy::slotCount records
    sf::Texture worldTexture;
    std::queue<float> frameTimes; // the last 60 frame durations, in seconds
    float frameTimeSum = 0.0f;
    sf::Clock frameClock;
    sf::Font font;
    bool quitRequested = false;
    // A replay's recorded pointer, which the flashlight follows instead of
    // the live one.
    std::optional<sf::Vector2i> replayedPointer;
    // Where a pad's stick aims, in logical pixels, while it rules the aim:
    // marked in the frame, since no pointer shows it.
    std::optional<sf::Vector2i> padAimPoint;
    bool simpleShaderReady = false;
    bool fullShaderReady = false;
    sf::Shader simpleShader;
    sf::Shader fullShader;
    bool showAuthor = false;
    // What the right button sprays; the game sets it every pass.
    Material selectedMaterial = Material::Empty;
    sf::RectangleShape worldFrame;
    sf::RectangleShape worldMask;
    sf::RectangleShape worldBackground;
    sf::RectangleShape healthFrame;
    sf::RectangleShape healthBar;
    sf::RectangleShape airFrame;
    sf::RectangleShape airBar;
    sf::RectangleShape selectedSwatch;
    sf::Sprite leftInventorySprite;
    sf::Sprite rightInventorySprite;
    sf::Sprite healthIcon;
    sf::Sprite airIcon;
    sf::Texture inventoryTexture;
    sf::Texture healthTexture;
    sf::Texture airTexture;
    std::uint32_t worldOffsetX = 0;
    std::uint32_t worldOffsetY = 0;
    std::uint32_t windowWidth = 0;
    std::uint32_t windowHeight = 0;
    std::uint32_t worldWidth = 0;
    std::uint32_t worldHeight = 0;
    std::uint32_t currentWidth = 0;  // the window's size in device pixels
    std::uint32_t currentHeight = 0;
    // What of worldMask and worldFrame is ever seen: their outlines, drawn
    // without the transparent fills that would cover the world area twice.
    sf::VertexArray worldMaskRing;
    sf::VertexArray worldFrameRing;

    std::string title;
    bool fullscreen = false;
    sf::Vector2u windowedSize; // the window's size before full screen
    sf::Image icon; // "Graphics/icon.png", shown by the window manager
    // Keys pressed since the game last read them (at most a few dozen kept).
    std::vector<sf::Keyboard::Key> pressedKeys;
    Overlay overlay;
    // The health seen by the last frame, and the frames the hit flash has left.
    std::int32_t lastHealth = -1;
    std::int32_t hitFlashFramesLeft = 0;
    sf::Vector2i lightPointer; // the pointer the flashlight last followed
    std::vector<std::uint8_t> readBack; // the world area's device pixels, bottom row first

private:
    void createWindow(sf::VideoMode mode, std::uint32_t style);
    // Full screen's part of the window for the picture (Letterbox), as a
    // view's viewport.
    sf::FloatRect boxedViewport() const;
    Letterbox pictureBox() const;
    void drawOverlays();
    void drawHitFlash();
    void dimWorld();
    void drawPaused();
    void drawCentredLine(sf::Text& text, const std::string& line, unsigned size, sf::Vector2f centre);
    void drawHelp();
    void drawHelpHint();
    void drawNotice();
    void drawReplayLines();
    void noteHealth();
    void loadFont(const std::string& path);
    void layOutWorldArea();
    void layOutBars();
    void loadHudImages();
    void drawSelectedSwatch();
    void drawEnemies();
    void drawPlayerAndHud();
    void drawBars();
    void drawTexts();
    void drawWorld();
    void drawPadAimPoint();
    sf::RenderStates worldRenderStates();
    void finishFrameTiming();
};
