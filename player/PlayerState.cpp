// Saving and loading the player (Player::save and load).
#include "GeneratorState.h"
#include "Player.h"

namespace {

// No place or count of a player comes near this: the world's edges hold it.
constexpr std::int32_t farOutside = 1 << 20;

void writePlace(StateWriter& out, const sf::Vector2f& place)
{
    out.f32(place.x);
    out.f32(place.y);
}

void readPlace(StateReader& in, sf::Vector2f& place)
{
    in.f32(place.x);
    in.f32(place.y);
}

} // namespace

void Player::save(StateWriter& out) const
{
    for (std::int32_t value : {x, y, vx, vy, health, air, walkCounter})
        out.i32(value);
    out.u64(depthOffset);
    for (bool value : {inLiquid, walkFrame, facingLeft, simpleFlashlight})
        out.boolean(value);
    writeGenerator(out, rng);
    writePlace(out, bodySprite.getPosition());
    writePlace(out, gunSprite.getPosition());
    out.f32(gunSprite.getRotation());
}

bool Player::load(StateReader& in)
{
    for (std::int32_t* value : {&x, &y, &vx, &vy, &health, &air, &walkCounter})
        in.i32(*value);
    in.u64(depthOffset);
    bool left = false;
    for (bool* value : {&inLiquid, &walkFrame, &left, &simpleFlashlight})
        in.boolean(*value);
    readGenerator(in, rng);
    sf::Vector2f body;
    sf::Vector2f gun;
    float aim = 0.0f;
    readPlace(in, body);
    readPlace(in, gun);
    in.f32(aim);
    if (!in.ok())
        return false;
    auto near = [](std::int32_t value) { return value > -farOutside && value < farOutside; };
    if (!in.check(near(x) && near(y) && near(vx) && near(vy) && near(walkCounter),
                  "the player is far outside the world") ||
        !in.check(health >= 0 && health <= maxHealth && air >= 0 && air <= maxAir,
                  "the player's health or air is out of range"))
        return false;
    // The sprites as the last pass left them, so that the first frame shows
    // the player where it was.
    showPose();
    facingLeft = !left;
    setFacingLeft(left);
    bodySprite.setPosition(body);
    gunSprite.setPosition(gun);
    gunSprite.setRotation(aim);
    return true;
}
