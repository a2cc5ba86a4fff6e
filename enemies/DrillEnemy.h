#pragma once

#include "Mt19937.h"
#include "ParticleGrid.h"
#include "StateReader.h"
#include "StateWriter.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>

// A 16 x 16 drilling machine placed by its top-left cell. A record whose
// health is 0 or less is a free slot.
//
// Every pass a live enemy eats the diamond of cells within 8 steps of its
// body centre, is worn down by the fire and acid it meets there and by the
// beam's marks around it, turns toward its target at a limited rate and moves
// on. Worn out, or touching the player, it bursts into fire (acid for the red
// kind). Like the player, it reads the cells through the grid's const road
// and changes them through the grid's writes (damageAt, setParticle).
class DrillEnemy {
public:
    static constexpr std::int32_t size = 16;
    static constexpr std::int32_t halfSize = 8;     // body centre: 8 right and 8 down of the corner
    static constexpr std::int32_t drillReach = 8;   // the diamond: Manhattan distance from the centre
    static constexpr std::int32_t worldMargin = 32; // cells it may stray beyond an edge

    DrillEnemy(std::int32_t x, std::int32_t y, float heading, float speed, float turnRate, std::int32_t health,
               bool red);

    // Reads the four images the first time it is called; later calls find
    // them loaded (the pictures cannot change during a run).
    static void loadTextures();
    // One pass of a live enemy heading for target (radians, 0 right, pi/2 down).
    void update(float target);
    // Eats the diamond around the body centre, paying for fire and acid.
    void drill();
    // Turns at most turnRate toward target, the shorter way round.
    void turnToward(float target);
    // Frees the slot and bursts.
    void destroy();
    // Bursts into a diamond of fire (acid for the red kind) around the body centre.
    void explode();
    // Alternates the animation frame and places the sprite on the body centre.
    void updateSprite(std::int32_t offsetX, std::int32_t offsetY);

    // The slot whole: place, exact position, speed, turn rate, health,
    // heading, kind, animation frame and the sprite's place and turn.
    void save(StateWriter& out) const;
    bool load(StateReader& in);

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
    // The bursts' draws: the game's seeded generator, or the C library's
    // rand when none is set.
    static Mt19937* burstRng;
    // False in a game without a window: no image is read and no texture made,
    // since a texture needs the graphics context that a window brings.
    static bool imagesWanted;

    // More than worldMargin cells beyond an edge of the grid: gone without a
    // burst.
    bool hasLeftWorld() const;

private:
    // Eats the particle in a cell inside the grid.
    void eat(std::int32_t col, std::int32_t row);
    std::int32_t beamMarksAround() const;
    // Along the heading at speed; x and y follow the exact position, truncated.
    void moveAlongHeading();
    static int burstDraw();
};
