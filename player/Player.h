#pragma once

#include "IntRange.h"
#include "Material.h"
#include "Mt19937.h"
#include "ParticleGrid.h"
#include "StateReader.h"
#include "StateWriter.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <optional>

// The one character the user steers: a 16 x 32 body in world cells, placed by
// its top-left cell, with a digging beam, a material sprayer and two sprites.
class Player {
public:
    static constexpr std::int32_t width = 16;
    static constexpr std::int32_t height = 32;
    static constexpr std::int32_t halfWidth = 8;
    static constexpr std::int32_t halfHeight = 16;
    static constexpr std::int32_t maxHealth = 100000;
    static constexpr std::int32_t maxAir = 10000;

    // The one world; null until the game sets it.
    static ParticleGrid* grid;
    // False in a game without a window: no image is read and no texture made.
    static bool imagesWanted;

    Player(std::int32_t x, std::int32_t y, std::int32_t health, std::int32_t air);
    // The sprites point at this player's own textures.
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Liquid state, movement, then contacts with cells and enemies.
    void update();
    // A solid cell right under the body.
    bool isGrounded() const;
    // Air runs down (twice as fast in liquid); without air, health does.
    void breathe();

    // The seven-ray digging beam along angle (radians, 0 right, pi/2 down).
    void dig(float angle);
    // A 5 x 5 patch of material, turned with the aim, into empty cells.
    void placeMaterial(float angle, Material material);

    // Pose, placement, facing and gun rotation, in logical pixels.
    void updateSprites(std::int32_t offsetX, std::int32_t offsetY, std::int32_t mouseX, std::int32_t mouseY,
                       float angleDegrees);
    void setFacingLeft(bool left);

    // Everything of the player that changes in a run: body, steps, health,
    // air, depth, liquid, pose, facing, the sprites' places and the aim, and
    // the generator of its tools. Loading leaves the textures as they are.
    void save(StateWriter& out) const;
    bool load(StateReader& in);

    // A texture needs the graphics driver, so one is made only for an image
    // that loaded; without the image files the player needs no display.
    std::optional<sf::Texture> standingTexture;
    std::optional<sf::Texture> walkingTexture;
    std::optional<sf::Texture> gunTexture;
    sf::Sprite bodySprite;
    sf::Sprite gunSprite;
    std::int32_t health;
    std::int32_t air;
    std::int32_t walkCounter = 0;
    std::int32_t x;
    std::int32_t y;
    std::uint64_t depthOffset = 0;
    std::int32_t vx = 0;
    std::int32_t vy = 0;
    bool inLiquid = false;
    bool walkFrame = false;
    bool facingLeft = false;
    bool simpleFlashlight = false;
    Mt19937 rng{5489};
    IntRange scatterDistribution{-5, 5};
    IntRange igniteDistribution{0, 10};

private:
    // What a probe meets: nothing, a wall, or a low step that can be climbed.
    enum Blocked : std::int32_t { Free = 0, Wall = 1, Step = 2 };

    // Leading column (horizontal) or row (vertical) of the body in direction -1 / +1.
    std::int32_t probe(bool horizontal, std::int32_t direction) const;
    void updateLiquidState();
    void move();
    void stepHorizontally(std::int32_t& h, std::int32_t sx);
    void stepVertically(std::int32_t& v, std::int32_t sy);
    void applyCellContacts();
    void checkEnemyContacts();
    void changeHealth(std::int64_t delta);
    void showPose();
};
