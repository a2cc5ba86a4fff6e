#include "Player.h"

#include "AssetPath.h"
#include "BeamRay.h"
#include "DrillEnemy.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

ParticleGrid* Player::grid = nullptr;
bool Player::imagesWanted = true;

namespace {

// Side probes skip the body's two top and two bottom rows; the lowest eight
// rows they do examine are the zone where an obstacle is a step, not a wall.
constexpr std::int32_t sideFirstRow = 2;
constexpr std::int32_t stepZoneFirstRow = 22;
constexpr std::int32_t sideLastRow = 29;
// Top and bottom probes skip the body's two outer columns on each side.
constexpr std::int32_t edgeFirstColumn = 2;
constexpr std::int32_t edgeLastColumn = 13;
constexpr std::int32_t stepHeight = 4;
constexpr std::int32_t fastestFall = 5;

constexpr std::int32_t fireHurt = 20;
constexpr std::int32_t acidHurt = 1;
constexpr std::int32_t acidWear = 2;
constexpr std::int32_t quench = 99999;
constexpr std::int32_t enemyHurt = 5;
constexpr std::int32_t enemyReach = 7;

constexpr std::int32_t beamRaysEachSide = 3;
constexpr float beamStartDistance = 8.0f;
constexpr float beamRaySpacing = 0.5f;

constexpr std::int32_t patchHalfWidth = 2;
constexpr std::int32_t patchDepth = 5;
constexpr float patchDistance = 16.0f;
constexpr float sprayStepCount = 20.0f;
constexpr std::int32_t sprayLife = 100;

constexpr std::int32_t posePeriod = 20;
constexpr std::int32_t facingColumn = 7;

std::int32_t signOf(std::int32_t value) { return value < 0 ? -1 : 1; }

std::int32_t truncated(float value) { return static_cast<std::int32_t>(value); }

// Cells outside the world are as solid as the ground itself.
bool isSolidCell(const ParticleGrid& grid, std::int32_t col, std::int32_t row)
{
    const Particle* particle = grid.getParticle(col, row);
    if (particle == nullptr)
        return true;
    const Material m = particle->material;
    return m == Material::Dirt || m == Material::Stone || m == Material::Plant;
}

bool isPlaceable(Material material)
{
    return material >= Material::Dirt && material <= Material::Fire;
}

// The image is read first: a texture, which needs the graphics driver, is
// made only when there is a picture to put in it.
void loadTexture(std::optional<sf::Texture>& texture, const std::string& path)
{
    if (!Player::imagesWanted)
        return;
    sf::Image image;
    if (!image.loadFromFile(assetPath(path)))
        return;
    texture.emplace();
    texture->loadFromImage(image);
}

void showTexture(sf::Sprite& sprite, const std::optional<sf::Texture>& texture)
{
    // The rectangle stays as first set, so both poses show through it.
    if (texture)
        sprite.setTexture(*texture, false);
}

// cos and sin of the aim are taken in double precision and kept as floats.
float cosineOf(float angle) { return static_cast<float>(std::cos(static_cast<double>(angle))); }
float sineOf(float angle) { return static_cast<float>(std::sin(static_cast<double>(angle))); }

} // namespace

Player::Player(std::int32_t x, std::int32_t y, std::int32_t health, std::int32_t air)
    : health(health), air(air), x(x), y(y)
{
    loadTexture(standingTexture, "Graphics/Player/maincharacterstanding.png");
    loadTexture(walkingTexture, "Graphics/Player/maincharacter.png");
    loadTexture(gunTexture, "Graphics/Player/charactergun.png");
    showTexture(bodySprite, standingTexture);
    showTexture(gunSprite, gunTexture);
    gunSprite.setOrigin(0.0f, 4.0f);
}

// ---- Body ----------------------------------------------------------------

void Player::update()
{
    if (grid == nullptr)
        return;
    updateLiquidState();
    move();
    applyCellContacts();
    checkEnemyContacts();
}

bool Player::isGrounded() const { return grid != nullptr && probe(false, +1) == Wall; }

void Player::updateLiquidState()
{
    const Particle* centre = grid->getParticle(x + halfWidth, y + halfHeight);
    inLiquid = centre != nullptr && isLiquid(centre->material);
    // Swimming animates the body on every frame.
    if (inLiquid)
        walkCounter += 1;
}

std::int32_t Player::probe(bool horizontal, std::int32_t direction) const
{
    if (!horizontal) {
        const std::int32_t row = y + halfHeight + halfHeight * direction;
        for (std::int32_t col = x + edgeFirstColumn; col <= x + edgeLastColumn; ++col)
            if (isSolidCell(*grid, col, row))
                return Wall;
        return Free;
    }
    const std::int32_t col = x + halfWidth + halfWidth * direction;
    bool step = false;
    for (std::int32_t row = y + sideFirstRow; row <= y + sideLastRow; ++row) {
        if (!isSolidCell(*grid, col, row))
            continue;
        if (row < y + stepZoneFirstRow)
            return Wall;
        step = true;
    }
    return step ? Step : Free;
}

void Player::move()
{
    // The cells to travel this frame are the velocities on entry.
    std::int32_t h = vx;
    std::int32_t v = vy;
    const std::int32_t sx = signOf(h);
    const std::int32_t sy = signOf(v);

    if (vx != 0)
        vx -= signOf(vx);
    if (inLiquid) {
        if (vy != 0)
            vy -= signOf(vy);
    } else if (vy < fastestFall) {
        vy += 1;
    }

    // Sideways and vertical steps alternate one cell at a time.
    while (h != 0 || v != 0) {
        if (h != 0) {
            stepHorizontally(h, sx);
            if (v != 0)
                stepVertically(v, sy);
        } else {
            // A body that only rises or falls shows the standing pose.
            if (!inLiquid)
                walkFrame = false;
            stepVertically(v, sy);
        }
    }
}

void Player::stepHorizontally(std::int32_t& h, std::int32_t sx)
{
    const std::int32_t blocked = probe(true, sx);
    if (blocked == Free) {
        x += sx;
        h -= sx;
        walkCounter += 1;
        return;
    }
    // A step is climbed only with room above the head.
    if (blocked == Step && probe(false, -1) == Free) {
        y -= stepHeight;
        walkCounter += 1;
    }
    vx = 0;
    h = 0;
}

void Player::stepVertically(std::int32_t& v, std::int32_t sy)
{
    if (probe(false, sy) == Free) {
        y += sy;
        v -= sy;
        return;
    }
    vy = 0;
    v = 0;
}

void Player::applyCellContacts()
{
    for (std::int32_t col = x; col < x + width; ++col)
        for (std::int32_t row = y; row < y + height; ++row) {
            const Particle* particle = grid->getParticle(col, row);
            if (particle == nullptr)
                continue;
            // Each test reads the material afresh: a quenched fire is no longer fire.
            if (particle->material == Material::Fire) {
                changeHealth(-fireHurt);
                grid->damageAt(col, row, quench);
            }
            if (particle->material == Material::Acid) {
                changeHealth(-acidHurt);
                grid->damageAt(col, row, acidWear);
            }
            if (particle->material == Material::Sand)
                grid->damageAt(col, row, quench);
        }
}

void Player::checkEnemyContacts()
{
    if (DrillEnemy::slots == nullptr)
        return;
    for (std::int32_t j = 0; j < DrillEnemy::slotCount; ++j) {
        DrillEnemy& enemy = DrillEnemy::slots[j];
        // Centre to centre: the enemy's is 8 right and 8 down of its corner.
        // Taken wide, since an enemy may be anywhere outside the world.
        const std::int64_t distance =
            std::abs(std::int64_t{enemy.x} - x) + std::abs(std::int64_t{enemy.y} - (y + 8));
        if (enemy.health > 0 && distance <= enemyReach) {
            changeHealth(-enemyHurt);
            enemy.destroy();
        }
    }
}

void Player::breathe()
{
    air -= inLiquid ? 2 : 1;
    if (air < 0) {
        changeHealth(air);
        air = 0;
    }
}

void Player::changeHealth(std::int64_t delta)
{
    health = static_cast<std::int32_t>(std::clamp<std::int64_t>(health + delta, 0, maxHealth));
}

// ---- Tools ---------------------------------------------------------------

void Player::dig(float angle)
{
    const float c = cosineOf(angle);
    const float s = sineOf(angle);
    BeamRay ray(*grid, rng, scatterDistribution, igniteDistribution);
    // Seven rays half a cell apart, side by side across the aim.
    for (std::int32_t i = -beamRaysEachSide; i <= beamRaysEachSide; ++i) {
        const float side = beamRaySpacing * static_cast<float>(i);
        const float startX = static_cast<float>(x + halfWidth) + beamStartDistance * c + side * s;
        const float startY = static_cast<float>(y + halfHeight) + beamStartDistance * s - side * c;
        if (ray.start(startX, startY, angle, c, s))
            ray.run();
    }
}

void Player::placeMaterial(float angle, Material material)
{
    if (!isPlaceable(material))
        return;
    const float c = cosineOf(angle);
    const float s = sineOf(angle);
    const float centreX = static_cast<float>(x + halfWidth) + patchDistance * c;
    const float centreY = static_cast<float>(y + halfHeight) + patchDistance * s;
    // i runs across the aim, d back toward the body: a square turned with the aim.
    for (std::int32_t i = -patchHalfWidth; i <= patchHalfWidth; ++i)
        for (std::int32_t d = 0; d < patchDepth; ++d) {
            const auto across = static_cast<float>(i);
            const auto back = static_cast<float>(d);
            const std::int32_t col = truncated(centreX + across * s - back * c);
            const std::int32_t row = truncated(centreY + across * c + back * s);
            const Particle* target = grid->getParticle(col, row);
            if (target == nullptr || target->material != Material::Empty)
                continue;
            grid->setParticle(Particle(material, col, row, truncated(sprayStepCount * c),
                                       truncated(sprayStepCount * s), sprayLife));
        }
}

// ---- Sprites -------------------------------------------------------------

// The facing depends on the pointer's column only.
void Player::updateSprites(std::int32_t offsetX, std::int32_t offsetY, std::int32_t mouseX, std::int32_t /*mouseY*/,
                           float angleDegrees)
{
    if (walkCounter > posePeriod) {
        walkFrame = !walkFrame;
        walkCounter = 0;
    }
    showPose();
    bodySprite.setPosition(static_cast<float>(offsetX + x), static_cast<float>(offsetY + y));
    gunSprite.setPosition(static_cast<float>(offsetX + x + halfWidth), static_cast<float>(offsetY + y + halfHeight));
    gunSprite.setRotation(angleDegrees);
    setFacingLeft(offsetX + x + facingColumn >= mouseX);
}

void Player::showPose() { showTexture(bodySprite, walkFrame ? walkingTexture : standingTexture); }

void Player::setFacingLeft(bool left)
{
    if (left == facingLeft)
        return;
    // Mirrored about its right edge, the body covers the same 16 columns.
    bodySprite.setScale(left ? -1.0f : 1.0f, 1.0f);
    bodySprite.setOrigin(left ? static_cast<float>(width) : 0.0f, 0.0f);
    facingLeft = left;
}
