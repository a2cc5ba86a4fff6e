#include "DrillEnemy.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

sf::Texture DrillEnemy::texture;
sf::Texture DrillEnemy::texture2;
sf::Texture DrillEnemy::redTexture;
sf::Texture DrillEnemy::redTexture2;
ParticleGrid* DrillEnemy::grid = nullptr;
DrillEnemy* DrillEnemy::slots = nullptr;
std::int32_t DrillEnemy::slotCount = 0;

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
    texture.loadFromFile("Graphics/Obstacles/drillEnemy.png");
    texture2.loadFromFile("Graphics/Obstacles/drillEnemy2.png");
    redTexture.loadFromFile("Graphics/Obstacles/drillEnemyred.png");
    redTexture2.loadFromFile("Graphics/Obstacles/drillEnemyred2.png");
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
    const sf::Texture& first = red ? redTexture : texture;
    const sf::Texture& second = red ? redTexture2 : texture2;
    sprite.setTexture(firstFrame ? first : second);
    firstFrame = !firstFrame;
    sprite.setPosition(static_cast<float>(offsetX + x + 8), static_cast<float>(offsetY + y + 8));
    sprite.setRotation(static_cast<float>(heading * 180.0 / std::numbers::pi));
}
