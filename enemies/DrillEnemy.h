#pragma once

#include "ParticleGrid.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>

// A 16 x 16 drilling machine placed by its top-left cell. A record whose
// health is 0 or less is a free slot.
class DrillEnemy {
public:
    DrillEnemy(std::int32_t x, std::int32_t y, float heading, float speed, float turnRate, std::int32_t health,
               bool red);

    static void loadTextures();
    // Frees the slot and bursts.
    void destroy();
    // Bursts into a diamond of fire (acid for the red kind) around the body centre.
    void explode();
    // Alternates the animation frame and places the sprite on the body centre.
    void updateSprite(std::int32_t offsetX, std::int32_t offsetY);

    bool alive() const { return health > 0; }

    std::int32_t x;
    std::int32_t y;
    float posX;
    float posY;
    float speed;
    float turnRate;
    std::int32_t health;
    float heading;
    bool red;
    bool firstFrame = true;
    sf::Sprite sprite;

    // The four shared images: normal and red kind, two frames each; null
    // until their file has been read. A texture is only made for an image
    // that loaded, since every texture needs the graphics context that a
    // window brings.
    static const sf::Texture* texture();
    static const sf::Texture* texture2();
    static const sf::Texture* redTexture();
    static const sf::Texture* redTexture2();
    static ParticleGrid* grid;
    static DrillEnemy* slots;
    static std::int32_t slotCount;
};
