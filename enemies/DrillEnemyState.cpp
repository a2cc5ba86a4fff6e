// Saving and loading an enemy slot (DrillEnemy::save and load).
#include "DrillEnemy.h"

#include <cmath>

namespace {

// No enemy comes near this: one that strays past the world's margin is gone.
constexpr float farOutside = 1 << 20;

bool isNear(float value) { return std::isfinite(value) && std::fabs(value) < farOutside; }

} // namespace

void DrillEnemy::save(StateWriter& out) const
{
    out.i32(x);
    out.i32(y);
    out.i32(health);
    for (float value : {posX, posY, speed, turnRate, heading})
        out.f32(value);
    out.boolean(red);
    out.boolean(firstFrame);
    out.f32(sprite.getPosition().x);
    out.f32(sprite.getPosition().y);
    out.f32(sprite.getRotation());
}

bool DrillEnemy::load(StateReader& in)
{
    in.i32(x);
    in.i32(y);
    in.i32(health);
    for (float* value : {&posX, &posY, &speed, &turnRate, &heading})
        in.f32(*value);
    in.boolean(red);
    in.boolean(firstFrame);
    sf::Vector2f place;
    float turn = 0.0f;
    in.f32(place.x);
    in.f32(place.y);
    if (!in.f32(turn))
        return false;
    const bool near = std::abs(std::int64_t{x}) < farOutside && std::abs(std::int64_t{y}) < farOutside &&
                      std::abs(std::int64_t{health}) < farOutside;
    if (!in.check(near && isNear(posX) && isNear(posY) && isNear(speed) && isNear(turnRate) && isNear(heading),
                  "an enemy is far outside the world"))
        return false;
    // The frame the last pass showed: updateSprite shows one, then turns to
    // the other.
    const sf::Texture* shown = firstFrame ? (red ? redTexture2() : texture2()) : (red ? redTexture() : texture());
    if (shown != nullptr)
        sprite.setTexture(*shown);
    sprite.setPosition(place);
    sprite.setRotation(turn);
    return true;
}
