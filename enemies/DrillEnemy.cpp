#include "DrillEnemy.h"

#include <SFML/Graphics/Image.hpp>

#include <array>
#include <cmath>
#include <memory>
#include <cstdlib>
#include <numbers>

ParticleGrid* DrillEnemy::grid = nullptr;
DrillEnemy* DrillEnemy::slots = nullptr;
std::int32_t DrillEnemy::slotCount = 0;

namespace {

enum Frame { Normal, Normal2, Red, Red2, FrameCount };

// Lives until the process ends, after every game object is gone.
std::array<std::unique_ptr<sf::Texture>, FrameCount>& enemyTextures()
{
    static std::array<std::unique_ptr<sf::Texture>, FrameCount> textures;
    return textures;
}

// Reads an image into its texture; a file that cannot be read leaves the
// texture as it was (the graphics library says why on the error stream).
void loadFrame(Frame frame, const char* path)
{
    sf::Image image;
    if (!image.loadFromFile(path))
        return;
    auto& texture = enemyTextures()[frame];
    if (!texture)
        texture = std::make_unique<sf::Texture>();
    texture->loadFromImage(image);
}

} // namespace

const sf::Texture* DrillEnemy::texture() { return enemyTextures()[Normal].get(); }
const sf::Texture* DrillEnemy::texture2() { return enemyTextures()[Normal2].get(); }
const sf::Texture* DrillEnemy::redTexture() { return enemyTextures()[Red].get(); }
const sf::Texture* DrillEnemy::redTexture2() { return enemyTextures()[Red2].get(); }

DrillEnemy::DrillEnemy(std::int32_t x, std::int32_t y, float heading, float speed, float turnRate,
                       std::int32_t health, bool red)
    : x(x), y(y), posX(static_cast<float>(x)), posY(static_cast<float>(y)), speed(speed), turnRate(turnRate),
      health(health), heading(heading), red(red)
{
    loadTextures();
    sprite.setOrigin(8.0f, 8.0f);
}

void DrillEnemy::loadTextures()
{
    loadFrame(Normal, "Graphics/Obstacles/drillEnemy.png");
    loadFrame(Normal2, "Graphics/Obstacles/drillEnemy2.png");
    loadFrame(Red, "Graphics/Obstacles/drillEnemyred.png");
    loadFrame(Red2, "Graphics/Obstacles/drillEnemyred2.png");
}

void DrillEnemy::destroy()
{
    health = -1;
    explode();
}

void DrillEnemy::explode()
{
    if (grid == nullptr)
        return;
    const Material burst = red ? Material::Acid : Material::Fire;
    for (std::int32_t i = -8; i <= 8; ++i)
        for (std::int32_t k = 0; k <= 16; ++k) {
            if (std::abs(i) + std::abs(k - 8) > 8)
                continue;
            const int r1 = std::rand();
            const int r2 = std::rand();
            const int r3 = std::rand();
            grid->setParticle(Particle(burst, x + 8 + i, y + k, r3 % 11 - 5, r2 % 11 - 5, r1 % 200));
        }
}

void DrillEnemy::updateSprite(std::int32_t offsetX, std::int32_t offsetY)
{
    const sf::Texture* first = red ? redTexture() : texture();
    const sf::Texture* second = red ? redTexture2() : texture2();
    if (const sf::Texture* image = firstFrame ? first : second)
        sprite.setTexture(*image); // the rectangle is kept once set
    firstFrame = !firstFrame;
    sprite.setPosition(static_cast<float>(offsetX + x + 8), static_cast<float>(offsetY + y + 8));
    sprite.setRotation(static_cast<float>(heading * 180.0 / std::numbers::pi));
}
