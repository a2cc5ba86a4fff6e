#include "DrillEnemy.h"

#include "AssetPath.h"

#include <SFML/Graphics/Image.hpp>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

ParticleGrid* DrillEnemy::grid = nullptr;
DrillEnemy* DrillEnemy::slots = nullptr;
std::int32_t DrillEnemy::slotCount = 0;
Mt19937* DrillEnemy::burstRng = nullptr;
bool DrillEnemy::imagesWanted = true;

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
    if (!image.loadFromFile(assetPath(path)))
        return;
    auto& texture = enemyTextures()[frame];
    if (!texture)
        texture = std::make_unique<sf::Texture>();
    texture->loadFromImage(image);
}

constexpr double pi = std::numbers::pi;
constexpr double twoPi = 2.0 * std::numbers::pi;

constexpr std::int32_t fireCost = 20; // health per fire cell in the diamond
constexpr std::int32_t acidCost = 1;  // health per acid cell in the diamond
constexpr std::int32_t acidWear = 2;  // life the acid loses to the drill
constexpr std::int32_t eaten = 99999; // damage that empties any cell
constexpr std::int32_t markReach = 6; // the beam-mark square: columns centre -6 .. centre +6
constexpr std::int32_t markTop = 2;   //   and rows y + 2 .. y + 14
constexpr std::int32_t markBottom = 14;
constexpr std::uint8_t beamRed = 255; // a beam mark's red channel

// Positions are kept this far from the limits of a 32-bit column, so that a
// body corner plus any offset of the body stays a valid number.
constexpr float farthestPosition = 1.0e9f;

// Cells an enemy touches are named wide: the sum of a corner far outside the
// world and an offset must not overflow.
bool insideGrid(const ParticleGrid& grid, std::int64_t col, std::int64_t row)
{
    return col >= 0 && row >= 0 && col < grid.width && row < grid.height;
}

bool insideDiamond(std::int32_t i, std::int32_t j) { return std::abs(i) + std::abs(j) <= DrillEnemy::drillReach; }

// x := posX truncated toward zero (-0.5 gives 0). A position beyond any world,
// or not a number, is pinned far outside, where the next update lets it go.
std::int32_t truncated(float position)
{
    if (std::isnan(position))
        return static_cast<std::int32_t>(-farthestPosition);
    const float pinned = std::fmax(-farthestPosition, std::fmin(position, farthestPosition));
    return static_cast<std::int32_t>(pinned);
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
    static bool loaded = false; // enemies are built on the main thread only
    if (loaded || !imagesWanted)
        return;
    loaded = true;
    loadFrame(Normal, "Graphics/Obstacles/drillEnemy.png");
    loadFrame(Normal2, "Graphics/Obstacles/drillEnemy2.png");
    loadFrame(Red, "Graphics/Obstacles/drillEnemyred.png");
    loadFrame(Red2, "Graphics/Obstacles/drillEnemyred2.png");
}

void DrillEnemy::update(float target)
{
    if (grid == nullptr)
        return;
    if (hasLeftWorld()) {
        health = -1; // gone without a burst
        return;
    }
    drill();
    health -= beamMarksAround();
    if (health <= 0) {
        explode();
        return;
    }
    turnToward(target);
    moveAlongHeading();
}

bool DrillEnemy::hasLeftWorld() const
{
    const std::int64_t margin = worldMargin;
    return x < -margin || x > std::int64_t{grid->width} + margin || y < -margin ||
           y > std::int64_t{grid->height} + margin;
}

void DrillEnemy::drill()
{
    if (grid == nullptr)
        return;
    for (std::int32_t i = -drillReach; i <= drillReach; ++i)
        for (std::int32_t j = -drillReach; j <= drillReach; ++j) {
            const std::int64_t col = std::int64_t{x} + halfSize + i;
            const std::int64_t row = std::int64_t{y} + halfSize + j;
            if (insideDiamond(i, j) && insideGrid(*grid, col, row))
                eat(static_cast<std::int32_t>(col), static_cast<std::int32_t>(row));
        }
}

void DrillEnemy::eat(std::int32_t col, std::int32_t row)
{
    switch (grid->getParticle(col, row)->material) {
    case Material::Fire: // fire + drill: health -20, fire put out
        health -= fireCost;
        grid->damageAt(col, row, eaten);
        break;
    case Material::Acid: // acid + drill: health -1, acid -2
        health -= acidCost;
        grid->damageAt(col, row, acidWear);
        break;
    case Material::Dirt:
    case Material::Sand:
    case Material::Stone:
    case Material::Plant: // solid ground: bored away
        grid->damageAt(col, row, eaten);
        break;
    default: // empty cells and liquids: passed through
        break;
    }
}

// The beam's marks in the 13 x 13 square about the body centre, one health
// each. Cells outside the grid read transparent and never count.
std::int32_t DrillEnemy::beamMarksAround() const
{
    std::int32_t marks = 0;
    for (std::int64_t i = -markReach; i <= markReach; ++i)
        for (std::int64_t row = std::int64_t{y} + markTop; row <= std::int64_t{y} + markBottom; ++row) {
            const std::int64_t col = std::int64_t{x} + halfSize + i;
            if (insideGrid(*grid, col, row) &&
                grid->getColor(static_cast<std::int32_t>(col), static_cast<std::int32_t>(row)).r == beamRed)
                ++marks;
        }
    return marks;
}

// The difference is taken between target + pi and heading + pi, each rounded
// to float; a half turn either way is settled the same way every time (d = pi
// turns down, d = -pi turns up).
void DrillEnemy::turnToward(float target)
{
    const float d = static_cast<float>(target + pi) - static_cast<float>(heading + pi);
    if (std::fabs(d) <= turnRate) {
        heading = target;
        return;
    }
    const bool turnDown = d > 0.0f ? twoPi - d <= d : -d < twoPi + d;
    heading = turnDown ? heading - turnRate : heading + turnRate;
    if (heading < -pi)
        heading = static_cast<float>(heading + twoPi);
    else if (heading > pi)
        heading = static_cast<float>(heading - twoPi);
}

void DrillEnemy::moveAlongHeading()
{
    posX = static_cast<float>(posX + std::cos(static_cast<double>(heading)) * speed);
    posY = static_cast<float>(posY + std::sin(static_cast<double>(heading)) * speed);
    x = truncated(posX);
    y = truncated(posY);
}

void DrillEnemy::destroy()
{
    health = -1;
    explode();
}

// rand's range on this platform, 0 to 2^31 - 1, from either source.
int DrillEnemy::burstDraw()
{
    if (burstRng == nullptr)
        return std::rand();
    return static_cast<int>((*burstRng)() >> 1);
}

void DrillEnemy::explode()
{
    if (grid == nullptr)
        return;
    const Material burst = red ? Material::Acid : Material::Fire;
    for (std::int32_t i = -drillReach; i <= drillReach; ++i)
        for (std::int32_t k = 0; k <= 2 * halfSize; ++k) {
            if (!insideDiamond(i, k - halfSize))
                continue;
            const int r1 = burstDraw();
            const int r2 = burstDraw();
            const int r3 = burstDraw();
            const std::int64_t col = std::int64_t{x} + halfSize + i;
            const std::int64_t row = std::int64_t{y} + k;
            if (insideGrid(*grid, col, row))
                grid->setParticle(Particle(burst, static_cast<std::int32_t>(col), static_cast<std::int32_t>(row),
                                           r3 % 11 - 5, r2 % 11 - 5, r1 % 200));
        }
}

void DrillEnemy::updateSprite(std::int32_t offsetX, std::int32_t offsetY)
{
    const sf::Texture* first = red ? redTexture() : texture();
    const sf::Texture* second = red ? redTexture2() : texture2();
    if (const sf::Texture* image = firstFrame ? first : second)
        sprite.setTexture(*image); // the rectangle is kept once set
    firstFrame = !firstFrame;
    sprite.setPosition(static_cast<float>(std::int64_t{offsetX} + x + halfSize),
                       static_cast<float>(std::int64_t{offsetY} + y + halfSize));
    sprite.setRotation(static_cast<float>(heading * 180.0 / std::numbers::pi));
}
