/*
 * Checks how a player's body and gun sprites follow its position, the pointer and the cells it has
 * walked. updateSprites takes the grid's screen offset, the pointer in screen coordinates and the
 * gun's angle; it places both sprites, turns the body toward the pointer and advances the walking
 * pose. None of this needs a world; only the last test builds one, to drive the walk counter
 * through update.
 */
#include "TestWorld.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t offsetX = 150;
constexpr std::int32_t offsetY = 50;
constexpr std::int32_t bodyX = 250;
constexpr std::int32_t bodyY = 40;

} // namespace

TEST(PlayerSprites, StartUnmirroredWithTheGunPivotAtItsLeftEdge)
{
    Player player(bodyX, bodyY, Player::maxHealth, Player::maxAir);
    EXPECT_EQ(player.gunSprite.getOrigin(), sf::Vector2f(0.0f, 4.0f));
    EXPECT_EQ(player.bodySprite.getOrigin(), sf::Vector2f(0.0f, 0.0f));
    EXPECT_EQ(player.bodySprite.getScale(), sf::Vector2f(1.0f, 1.0f));
    EXPECT_FALSE(player.facingLeft);
    EXPECT_FALSE(player.walkFrame);
    EXPECT_FALSE(player.simpleFlashlight);
    EXPECT_EQ(player.depthOffset, 0u);
}

TEST(PlayerSprites, BodyOverItsCellsGunAtTheCentreTurnedByTheAim)
{
    Player player(bodyX, bodyY, Player::maxHealth, Player::maxAir);
    player.updateSprites(offsetX, offsetY, 700, 300, 45.0f);
    // Screen position is offset plus cell: 150 + 250 and 50 + 40. The gun sits 8 further right and
    // 16 further down, at the body's centre.
    EXPECT_EQ(player.bodySprite.getPosition(), sf::Vector2f(400.0f, 90.0f));
    EXPECT_EQ(player.gunSprite.getPosition(), sf::Vector2f(408.0f, 106.0f));
    EXPECT_FLOAT_EQ(player.gunSprite.getRotation(), 45.0f);
    // Straight up: the graphics library keeps rotations in 0 .. 360.
    player.updateSprites(offsetX, offsetY, 408, 0, -90.0f);
    EXPECT_FLOAT_EQ(player.gunSprite.getRotation(), 270.0f);
}

struct FacingCase {
    const char* name;
    // The border is the middle of the sixteen columns: 7 still faces left, 8 already right.
    std::int32_t pointerColumn; // relative to the body's left screen column
    bool facesLeft;
};

class PlayerFacing : public ::testing::TestWithParam<FacingCase> {};

TEST_P(PlayerFacing, FacesThePointer)
{
    const FacingCase& c = GetParam();
    Player player(bodyX, bodyY, Player::maxHealth, Player::maxAir);
    player.updateSprites(offsetX, offsetY, offsetX + bodyX + c.pointerColumn, 0, 0.0f);
    EXPECT_EQ(player.facingLeft, c.facesLeft);
    const sf::Vector2f scale = c.facesLeft ? sf::Vector2f(-1.0f, 1.0f) : sf::Vector2f(1.0f, 1.0f);
    // A scale of -1 flips the sprite around its origin, so with the origin at 0 it would cover the
    // sixteen columns left of the body. Moving the origin to 16 brings it back over its own.
    const sf::Vector2f origin = c.facesLeft ? sf::Vector2f(16.0f, 0.0f) : sf::Vector2f(0.0f, 0.0f);
    EXPECT_EQ(player.bodySprite.getScale(), scale);
    EXPECT_EQ(player.bodySprite.getOrigin(), origin);
    // The mirrored body covers the same sixteen screen columns.
    const sf::FloatRect covered = player.bodySprite.getTransform().transformRect(sf::FloatRect(0, 0, 16, 32));
    EXPECT_FLOAT_EQ(covered.left, static_cast<float>(offsetX + bodyX));
    EXPECT_FLOAT_EQ(covered.width, 16.0f);
}

INSTANTIATE_TEST_SUITE_P(PointerColumns, PlayerFacing,
                         ::testing::Values(FacingCase{"AtSeven", 7, true}, FacingCase{"AtEight", 8, false},
                                           FacingCase{"FarLeft", -200, true}, FacingCase{"FarRight", 300, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerFacing, MirrorChangesOnlyWhenTheFacingDoes)
{
    Player player(bodyX, bodyY, Player::maxHealth, Player::maxAir);
    player.setFacingLeft(true);
    // An origin that neither facing uses. It survives the repeated call, so a call without a
    // change leaves the sprite alone, and it is replaced once the facing changes.
    player.bodySprite.setOrigin(3.0f, 3.0f);
    player.setFacingLeft(true);
    EXPECT_EQ(player.bodySprite.getOrigin(), sf::Vector2f(3.0f, 3.0f));
    player.setFacingLeft(false);
    EXPECT_EQ(player.bodySprite.getOrigin(), sf::Vector2f(0.0f, 0.0f));
    EXPECT_FALSE(player.facingLeft);
}

struct PoseCase {
    const char* name;
    std::int32_t walkCounter;
    bool walkFrameAfter;
    // Above 20 the pose flips and the counter restarts at 0 without keeping the excess: 23 becomes
    // 0, not 3.
    std::int32_t walkCounterAfter;
};

class PlayerPose : public ::testing::TestWithParam<PoseCase> {};

TEST_P(PlayerPose, TogglesAfterMoreThanTwentyWalkedCells)
{
    const PoseCase& c = GetParam();
    Player player(bodyX, bodyY, Player::maxHealth, Player::maxAir);
    player.walkCounter = c.walkCounter;
    player.updateSprites(offsetX, offsetY, 0, 0, 0.0f);
    EXPECT_EQ(player.walkFrame, c.walkFrameAfter);
    EXPECT_EQ(player.walkCounter, c.walkCounterAfter);
}

INSTANTIATE_TEST_SUITE_P(Counters, PlayerPose,
                         ::testing::Values(PoseCase{"Twenty", 20, false, 20}, PoseCase{"TwentyOne", 21, true, 0},
                                           PoseCase{"TwentyThree", 23, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerPose, WalkingThreeCellsPerUpdateChangesPoseEverySevenUpdates)
{
    TestWorld world(400, 60);
    world.fill(0, 40, 399, 59, Material::Dirt);
    Player player(10, 8, Player::maxHealth, Player::maxAir);
    std::vector<bool> poses;
    for (std::int32_t i = 0; i < 14; ++i) {
        // Set before each update because friction would otherwise slow the body to a stop.
        player.vx = 3;
        player.update();
        player.updateSprites(offsetX, offsetY, 799, 0, 0.0f);
        poses.push_back(player.walkFrame);
    }
    // Seven updates of 3 cells make 21, the first total above 20, so the pose flips on the 7th and
    // again on the 14th. It stays set in between although the ground keeps stopping the body's
    // small drops, so that stop does not clear the pose of a walking body.
    const std::vector<bool> expected = {false, false, false, false, false, false, true,
                                        true,  true,  true,  true,  true,  true,  false};
    EXPECT_EQ(poses, expected);
}
