// A run saved and loaded into a new game goes on exactly as the saved run:
// the same checksum after every pass, with any number of workers, for
// worlds in every state a run can leave them in.
#include "Game.h"
#include "GridInvariants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t worldSize = 500;
// The world area starts at (150, 50) on the screen: a cell's screen place.
constexpr std::int32_t screenX = 150;
constexpr std::int32_t screenY = 50;

std::unique_ptr<Game> headlessGame(std::uint32_t seed, std::int32_t workers)
{
    return std::make_unique<Game>(800, 600, "Cinderwell", worldSize, worldSize, 1, workers, seed,
                                  Game::Display::None);
}

// The screen place of the player's body centre, offset by (dx, dy).
void pointAtPlayer(const Game& game, InputState& input, std::int32_t dx, std::int32_t dy)
{
    input.mouseX = screenX + game.player->x + Player::halfWidth + dx;
    input.mouseY = screenY + game.player->y + Player::halfHeight + dy;
}

// Holds digit key n (1 to 9) for this pass.
void choose(InputState& input, int key) { input.digitHeld[static_cast<std::size_t>(key - 1)] = true; }

// Empties the cells under the player's body, so that it falls on and the
// world scrolls under it.
void digUnder(Game& game)
{
    for (std::int32_t y = game.player->y + Player::height; y < game.player->y + Player::height + 12; ++y)
        for (std::int32_t x = game.player->x; x < game.player->x + Player::width; ++x)
            game.grid->setMaterialAt(x, y, Material::Empty);
}

// One case of the table: the pass i of its script (which may lay cells out
// by hand before it, as a level would), when it is saved, how long it goes
// on, and what the saved world must show for the case to be what it says.
struct WorldCase {
    const char* name;
    std::int32_t savedAfter;
    std::int32_t passesAfter;
    std::function<PassRecord(Game&, std::int32_t)> pass;
    std::function<bool(const Game&)> shows;
};

PassRecord idlePass(Game& game, std::int32_t i)
{
    PassRecord pass;
    pointAtPlayer(game, pass.input, 40, -10);
    pass.input.dHeld = i % 40 < 15;
    pass.input.aHeld = i % 40 >= 25;
    return pass;
}

// Water, sand, oil and fire sprayed about while the beam digs: much of the
// world in motion.
PassRecord churningPass(Game& game, std::int32_t i)
{
    PassRecord pass;
    InputState& input = pass.input;
    pointAtPlayer(game, input, 60 - (i % 120), 30 + i % 25);
    const int materials[] = {3, 9, 2, 5, 6, 4};
    if (i % 40 == 0)
        choose(input, materials[(i / 40) % 6]);
    input.rightButtonHeld = i % 40 > 2;
    input.leftButtonHeld = i % 35 < 8;
    input.aHeld = i % 90 < 20;
    input.dHeld = i % 90 > 60;
    return pass;
}

std::int32_t movingCells(const Game& game)
{
    std::int32_t moving = 0;
    for (std::uint8_t tag : game.grid->cellTags())
        moving += (tag & ParticleGrid::tagRestingBit) == 0 ? 1 : 0;
    return moving;
}

// Falling down a shaft dug under the body: the world scrolls by hundreds of
// rows, through a switch of terrain buffers and on into the next.
PassRecord deepPass(Game& game, std::int32_t i)
{
    digUnder(game);
    PassRecord pass;
    pointAtPlayer(game, pass.input, 30, 40);
    pass.input.leftButtonHeld = i % 20 < 5;
    return pass;
}

// Enemies come in from the edges and bore toward the player; later one is
// set down against the player's body and bursts, drawing on the bursts'
// generator.
PassRecord enemyPass(Game& game, std::int32_t i)
{
    PassRecord pass = idlePass(game, i);
    pass.spawnDue = i == 2 || i == 4 || i == 6 || i == 8 || i == 170;
    if (i == 175)
        for (DrillEnemy& enemy : game.enemies)
            if (enemy.health > 0) {
                enemy.x = game.player->x;
                enemy.y = game.player->y + 8;
                break;
            }
    return pass;
}

std::int32_t liveEnemies(const Game& game)
{
    std::int32_t live = 0;
    for (const DrillEnemy& enemy : game.enemies)
        live += enemy.health > 0 ? 1 : 0;
    return live;
}

// Landed, the player's ground turns into a deep pool; it swims up and down,
// and fire is laid over and about its body now and then.
PassRecord swimmingPass(Game& game, std::int32_t i)
{
    Player& player = *game.player;
    if (i == 40)
        for (std::int32_t y = player.y + Player::halfHeight; y < player.y + 140; ++y)
            for (std::int32_t x = player.x - 40; x < player.x + 60; ++x)
                if (game.grid->contains(x, y))
                    game.grid->setParticle(Particle(Material::Water, x, y, 0, 0, 100));
    if (i > 60 && i % 9 == 0)
        for (std::int32_t y = player.y - Player::halfHeight - 1; y <= player.y + Player::halfHeight; y += 3)
            for (std::int32_t x = player.x - Player::halfWidth - 1; x <= player.x + Player::halfWidth; x += 3)
                game.grid->setParticle(Particle(Material::Fire, x, y, 0, -1, 50));
    PassRecord pass;
    pointAtPlayer(game, pass.input, -30, 20);
    pass.input.wHeld = i % 40 < 4;
    pass.input.sHeld = i % 40 >= 20 && i % 40 < 25;
    return pass;
}

const std::vector<WorldCase>& worldCases()
{
    static const std::vector<WorldCase> cases = {
        {"Fresh", 0, 60, idlePass, [](const Game& game) { return game.passesRun == 0; }},
        {"Churning", 320, 80, churningPass, [](const Game& game) { return movingCells(game) > 200; }},
        {"DeepAfterScrolling", 150, 140, deepPass,
         [](const Game& game) { return game.player->depthOffset > 300 && !game.grid->readingA; }},
        {"EnemiesDrilling", 150, 90, enemyPass, [](const Game& game) { return liveEnemies(game) >= 2; }},
        {"PlayerSwimmingAndBurning", 100, 80, swimmingPass,
         [](const Game& game) { return game.player->inLiquid && game.player->health < Player::maxHealth; }},
    };
    return cases;
}

bool sameParticles(const std::vector<Particle>& a, const std::vector<Particle>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Particle)) == 0;
}

// Where two byte strings first differ; the length of b when they do not.
std::size_t firstDifference(const Bytes& a, const Bytes& b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return a.size() == b.size() && at == b.size() ? b.size() : at;
}

void PrintTo(const WorldCase& world, std::ostream* out) { *out << world.name; }

class SavedRun : public ::testing::TestWithParam<WorldCase> {};

TEST_P(SavedRun, GoesOnAfterLoadingAsWithoutSaving)
{
    const WorldCase& world = GetParam();
    constexpr std::uint32_t seed = 2024;
    Bytes saved;
    std::vector<std::uint64_t> expected;
    std::vector<Particle> terrainA;
    std::vector<Particle> terrainB;
    {
        const auto game = headlessGame(seed, 12);
        game->beginRun();
        for (std::int32_t i = 0; i < world.savedAfter; ++i)
            game->playPass(world.pass(*game, i));
        ASSERT_TRUE(world.shows(*game)) << "the saved world is not what the case says: player at (" << game->player->x
                                        << ", " << game->player->y << "), in liquid " << game->player->inLiquid
                                        << ", health " << game->player->health << ", "
                                        << liveEnemies(*game) << " enemies, " << movingCells(*game)
                                        << " cells moving, depth " << game->player->depthOffset;
        StateWriter out;
        game->saveState(out);
        saved = out.take();
        terrainA = game->grid->terrainA;
        terrainB = game->grid->terrainB;
        for (std::int32_t i = world.savedAfter; i < world.savedAfter + world.passesAfter; ++i) {
            game->playPass(world.pass(*game, i));
            expected.push_back(game->checksum());
        }
    }
    for (std::int32_t workers : {1, 2, 12}) {
        const auto game = headlessGame(seed + 1, workers);
        StateReader in(saved);
        ASSERT_TRUE(game->loadState(in)) << in.problem();
        EXPECT_EQ(game->seed, seed);
        EXPECT_EQ(gridInconsistency(*game->grid), "") << workers << " workers";
        EXPECT_TRUE(sameParticles(game->grid->terrainA, terrainA) && sameParticles(game->grid->terrainB, terrainB))
            << "the terrain buffers come out as they were";
        StateWriter again;
        game->saveState(again);
        EXPECT_EQ(firstDifference(again.written(), saved), saved.size()) << "saved again at once, the same bytes";
        game->beginRun();
        for (std::int32_t i = world.savedAfter; i < world.savedAfter + world.passesAfter; ++i) {
            game->playPass(world.pass(*game, i));
            ASSERT_EQ(game->checksum(), expected[static_cast<std::size_t>(i - world.savedAfter)])
                << workers << " workers, pass " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, SavedRun, ::testing::ValuesIn(worldCases()),
                         [](const ::testing::TestParamInfo<WorldCase>& info) { return info.param.name; });

// A state that does not belong to this game is refused, not half taken in.
TEST(SavedRunRefused, AStateOfAnotherWorldSizeOrWithMoreAfterItIsRefused)
{
    Bytes saved;
    {
        const auto game = headlessGame(7, 2);
        game->beginRun();
        StateWriter out;
        game->saveState(out);
        saved = out.take();
    }
    {
        const auto smaller = std::make_unique<Game>(800, 600, "Cinderwell", 400, 400, 1, 2, 7, Game::Display::None);
        StateReader in(saved);
        EXPECT_FALSE(smaller->loadState(in));
        EXPECT_NE(in.problem().find("not 400 x 400"), std::string::npos) << in.problem();
    }
    saved.push_back(0);
    const auto game = headlessGame(7, 2);
    StateReader in(saved);
    EXPECT_FALSE(game->loadState(in));
    EXPECT_NE(in.problem().find("more follows"), std::string::npos) << in.problem();
}

} // namespace
