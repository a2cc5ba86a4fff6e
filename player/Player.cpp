#include "Player.h"

ParticleGrid* Player::grid = nullptr;

Player::Player(std::int32_t x, std::int32_t y, std::int32_t health, std::int32_t air)
    : health(health), air(air), x(x), y(y)
{
}

void Player::update() {}
bool Player::isGrounded() const { return false; }
void Player::breathe() {}
void Player::dig(float) {}
void Player::placeMaterial(float, Material) {}
void Player::updateSprites(std::int32_t, std::int32_t, std::int32_t, std::int32_t, float) {}
void Player::setFacingLeft(bool) {}
