// The Game built for real, in a window, and driven pass by pass with made-up
// input records. Runs under a virtual X server, from the staged asset folder.

#include "Game.h"
#include "HudMath.h"
#include "OutlineRing.h"
#include "PassLogic.h"
#include "PlayControls.h"
#include "RunStream.h"
#include "ShutdownSignals.h"
#include "SpawnRanges.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Mouse.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <queue>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// Every game of these tests plays the same seeded run.
constexpr std::uint32_t runSeed = 5489;

Game makeGame(std::int32_t threads = 12)
{
    return Game(800, 600, "Cinderwell", 500, 500, 1, threads, runSeed);
}

// Keys are given by the digit printed on them, starting at 1, and key 1 lands in digitHeld[0]. A 0
// would turn into a huge index.
InputState holdingDigits(std::initializer_list<int> keys)
{
    InputState input;
    for (int key : keys)
        input.digitHeld[static_cast<std::size_t>(key - 1)] = true;
    return input;
}

// Events arrive from the X server in their own time.
template <typename Condition>
bool pollUntil(Renderer& renderer, Condition condition)
{
    // Gives up after 200 rounds of 10 milliseconds, about two seconds. The condition is asked
    // before each poll, so one that already holds costs no wait.
    for (int attempt = 0; attempt < 200 && !condition(); ++attempt) {
        renderer.pollEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Asked once more, so that a condition met by the last poll still counts.
    return condition();
}

// What a drawing leaves on a picture of the logical area over a busy backdrop.
template <typename Drawable>
sf::Image pictureOf(const Drawable& drawable)
{
    sf::RenderTexture target;
    target.create(800, 600);
    target.clear(sf::Color(90, 60, 30));
    // The half-transparent stripes give the backdrop two different colours, so a drawing with the
    // wrong opacity or a gap leaves different pixels behind.
    sf::RectangleShape stripe({800.0f, 40.0f});
    stripe.setFillColor(sf::Color(10, 200, 120, 128));
    for (float y = 0.0f; y < 600.0f; y += 80.0f) {
        stripe.setPosition(0.0f, y);
        target.draw(stripe);
    }
    target.draw(drawable);
    // The texture holds the finished drawing only after display, so the copy has to come after it.
    target.display();
    return target.getTexture().copyToImage();
}

bool samePixels(const sf::Image& a, const sf::Image& b)
{
    // Each pixel takes four bytes, 1,920,000 for a picture of 800 by 600. The sizes are compared
    // first, because with a smaller second picture the byte comparison would read past its end.
    const std::size_t bytes = static_cast<std::size_t>(a.getSize().x) * a.getSize().y * 4;
    return a.getSize() == b.getSize() && std::equal(a.getPixelsPtr(), a.getPixelsPtr() + bytes, b.getPixelsPtr());
}

std::int32_t liveEnemies(const Game& game)
{
    return static_cast<std::int32_t>(
        std::count_if(game.enemies.begin(), game.enemies.end(), [](const DrillEnemy& e) { return e.health > 0; }));
}

// A frame time the game never records, as it times whole milliseconds.
constexpr float unrecordedTime = 0.0005f;

// Fills the sixty frame times the rate is averaged over with a time the game
// never records, and restarts the frame clock, so that what the next passes
// record shows, and what they take (not the time it took to fill the world).
void markFrameTimes(Renderer& renderer)
{
    renderer.frameTimes = {};
    for (int i = 0; i < 60; ++i)
        renderer.frameTimes.push(unrecordedTime);
    renderer.frameTimeSum = 60 * unrecordedTime;
    renderer.frameClock.restart();
}

// Expects the passes since markFrameTimes to have timed `frames` frames: the
// newest `frames` times recorded, every older one still the mark, and the
// recorded ones, in whole milliseconds, together no longer than the passes
// took (timed from before the marking).
void expectFramesTimed(const Renderer& renderer, std::size_t frames, const sf::Clock& passes)
{
    const std::int32_t tookMilliseconds = passes.getElapsedTime().asMilliseconds();
    std::vector<float> times; // oldest first
    for (std::queue<float> queue = renderer.frameTimes; !queue.empty(); queue.pop())
        times.push_back(queue.front());
    ASSERT_EQ(times.size(), 60u) << "the rate is averaged over sixty frames";
    const std::size_t unrecorded = times.size() - frames;
    for (std::size_t i = 0; i < unrecorded; ++i)
        EXPECT_EQ(times[i], unrecordedTime) << "frame time " << i << " was recorded";
    std::int64_t recordedMilliseconds = 0;
    for (std::size_t i = unrecorded; i < times.size(); ++i) {
        EXPECT_NE(times[i], unrecordedTime) << "frame time " << i << " was not recorded";
        recordedMilliseconds += std::lround(times[i] * 1000.0f);
    }
    EXPECT_LE(recordedMilliseconds, tookMilliseconds);
    float sum = 0.0f;
    for (const float t : times)
        sum += t;
    EXPECT_NEAR(renderer.frameTimeSum, sum, 1e-3f) << "the sum the rate is read from";
}

} // namespace

// The Game is not movable; a factory returning it relies on guaranteed elision.
class GameInWindow : public ::testing::Test {
protected:
    // Each test gets a fixture of its own, and with it a newly built Game, so nothing a test
    // changes here carries over to the next.
    Game game = makeGame();
};

// The game starts with every slot free and holds ten enemies at most: with a
// spawn due on every pass, each pass brings one more into the world until
// ten are in, and an attempt then draws nothing.
TEST_F(GameInWindow, TenEnemiesComeInOneAPassAndNoMore)
{
    EXPECT_EQ(liveEnemies(game), 0);
    game.beginRun();
    game.spawnInterval = -1; // due on every pass
    for (std::int32_t pass = 1; pass <= 10; ++pass) {
        game.runPass({});
        EXPECT_EQ(liveEnemies(game), pass);
    }
    const Mt19937 drawsSoFar = game.rng;
    game.runPass({});
    EXPECT_EQ(liveEnemies(game), 10);
    EXPECT_EQ(game.rng, drawsSoFar) << "an attempt with every slot live draws nothing";
}

// The world the game fills is the one the player stands on and the frame
// shows: the player falls onto the dirt band, and the world drawn is the
// grid's raster, cell for pixel.
TEST_F(GameInWindow, ThePlayerLandsOnTheWorldTheFrameShows)
{
    game.beginRun();
    game.spawnInterval = 1 << 30;
    for (std::int32_t pass = 0; pass < 200 && !game.player->isGrounded(); ++pass)
        game.runPass({});
    EXPECT_EQ(game.player->y + Player::height, 50) << "on the dirt band, whose top row is 50";
    const sf::Image shown = game.renderer->worldTexture.copyToImage();
    ASSERT_EQ(shown.getSize(), sf::Vector2u(500, 500));
    const auto* raster = reinterpret_cast<const sf::Uint8*>(game.grid->colors().data());
    EXPECT_TRUE(std::equal(raster, raster + 500 * 500 * 4, shown.getPixelsPtr()));
}

// The first draw of the run's spawn stream is its spawn interval, between 10
// and 20 seconds; the spawn positions then span the world built. The bursts
// and the grid's own pass draw streams of their own, not the seed's.
TEST_F(GameInWindow, TheSpawnIntervalIsTheFirstDrawOfTheSpawnStream)
{
    EXPECT_EQ(game.spawnInterval, 11732); // of 10000 .. 20000 from the spawn stream of seed 5489
    EXPECT_EQ(spawnXDist.max, 500);
    EXPECT_EQ(spawnYDist.max, 500);
    EXPECT_TRUE(game.burstRng == runStream(runSeed, RunStream::Bursts));
    EXPECT_TRUE(game.grid->rng == runStream(runSeed, RunStream::SinglePass));
}

TEST_F(GameInWindow, FlashlightIsOnWhereShadersWork)
{
    // Compared with what the machine offers, not with true, so the test also holds where there are
    // no shaders.
    EXPECT_EQ(game.renderer->fullShaderReady, sf::Shader::isAvailable());
    EXPECT_EQ(game.renderer->simpleShaderReady, sf::Shader::isAvailable());
}

TEST_F(GameInWindow, DigitKeysAlternateAcrossPasses)
{
    game.beginRun();
    // The same input goes into all three passes, so the alternation has to come from the choice
    // the game remembers: with both keys held, a pass takes the one that is not selected yet.
    const InputState input = holdingDigits({2, 3});
    game.runPass(input);
    EXPECT_EQ(game.selectedMaterial, Material::Dirt);
    game.runPass(input);
    EXPECT_EQ(game.selectedMaterial, Material::Water);
    game.runPass(input);
    EXPECT_EQ(game.selectedMaterial, Material::Dirt);
}

TEST_F(GameInWindow, TheRendererLearnsTheChoiceInTheSamePass)
{
    game.beginRun();
    // Empty is both the starting choice and the material of key 1, so Water is chosen in between
    // to make the return to Empty visible.
    EXPECT_EQ(game.renderer->selectedMaterial, Material::Empty);
    game.runPass(holdingDigits({3}));
    EXPECT_EQ(game.renderer->selectedMaterial, Material::Water);
    game.runPass(holdingDigits({1}));
    EXPECT_EQ(game.renderer->selectedMaterial, Material::Empty);
}

// With the bundled font: the longest depth figure, a frame rate and the credit line.
TEST_F(GameInWindow, EveryHudTextLiesInsideTheWindow)
{
    // The depth is the largest 64-bit value, with 20 digits, and the frame rate is the highest
    // that frameRate gives, the one for a sum of zero.
    const struct {
        std::string string;
        unsigned size;
        sf::Vector2f position;
    } texts[] = {
        {depthText(18446744073709551615ull), 20, {150, 550}},
        {frameRateText(1000000000), 18, {0, 0}},
        {"Made by Tovrel", 18, {600, 580}},
    };
    // Without a loaded font the glyph bounds measured below would prove nothing, so the test stops
    // here.
    ASSERT_GT(game.renderer->font.getInfo().family.size(), 0u) << "run from the staged asset folder";
    for (const auto& t : texts) {
        sf::Text text;
        text.setFont(game.renderer->font);
        // The font has to be set before this call, since placing the text inside the window
        // depends on the size of its glyphs.
        game.renderer->setHudText(text, t.string, t.size, t.position);
        const sf::FloatRect glyphs = text.getGlobalBounds();
        EXPECT_GE(glyphs.left, 0.0f) << t.string;
        EXPECT_GE(glyphs.top, 0.0f) << t.string;
        EXPECT_LE(glyphs.left + glyphs.width, 800.0f) << t.string;
        EXPECT_LE(glyphs.top + glyphs.height, 600.0f) << t.string;
        // These three may be lifted to fit, by at most 6 pixels, but must not move sideways.
        EXPECT_EQ(text.getPosition().x, t.position.x) << t.string;
        EXPECT_LE(t.position.y - text.getPosition().y, 6.0f) << t.string;
    }
}

TEST_F(GameInWindow, ACloseRequestEndsTheLoopAfterThePass)
{
    game.beginRun();
    game.runPass({});
    EXPECT_FALSE(game.quit);
    // Set by hand in place of a close event. The renderer only records the wish; the game turns it
    // into quit during the next pass.
    game.renderer->quitRequested = true;
    game.runPass({});
    EXPECT_TRUE(game.quit);
}

// Five passes time five frames, each replacing the oldest time.
TEST_F(GameInWindow, EveryPassDrawsAndTimesAFrame)
{
    game.beginRun();
    const sf::Clock passes;
    markFrameTimes(*game.renderer);
    for (int pass = 0; pass < 5; ++pass)
        game.runPass({});
    expectFramesTimed(*game.renderer, 5, passes);
}

TEST_F(GameInWindow, EnemySpritesAnimateInFreeSlotsToo)
{
    game.beginRun();
    game.runPass({});
    for (const DrillEnemy& enemy : game.enemies) {
        EXPECT_FALSE(enemy.firstFrame);
        // The world's offset (150, 50) plus 8 each way, the distance from an enemy's corner to the
        // middle of its body.
        EXPECT_EQ(enemy.sprite.getPosition(), sf::Vector2f(158, 58));
    }
}

TEST_F(GameInWindow, ScrollingCarriesThePlayerAndLiveEnemies)
{
    game.beginRun();
    // A reference, so the changes reach the game's own slot and not a copy.
    DrillEnemy& live = game.enemies[3];
    live.health = 100;
    live.speed = 0.0f; // it drills and turns, but stays put
    live.x = 10;
    live.y = 200;
    // The position is kept twice, as whole cells and as floats, and both have to be set to the
    // same place before the pass.
    live.posX = 10.0f;
    live.posY = 200.0f;
    // Six rows below 300, the row the player is brought back to, so the world has to scroll by at
    // least 6.
    game.player->y = 306;

    game.runPass({});

    // Read back and not assumed to be 6, since the player can also move during the pass. With 6
    // rows the enemy would go from 200 to 194.
    const auto scrolled = static_cast<std::int32_t>(game.player->depthOffset);
    EXPECT_GE(scrolled, 6);
    EXPECT_EQ(game.player->y, 300);
    EXPECT_EQ(live.y, 200 - scrolled);
    EXPECT_EQ(live.posY, static_cast<float>(200 - scrolled));
    EXPECT_EQ(live.x, 10);
    EXPECT_EQ(game.enemies[0].y, 0); // free slots stay where they are
}

TEST_F(GameInWindow, ASpawnDueComesInAndMovesInTheSamePass)
{
    game.beginRun();
    game.spawnInterval = -1; // due at once
    game.enemies[0].health = 7;
    const sf::Clock pass;
    game.runPass({});
    const DrillEnemy& spawned = game.enemies[1];
    ASSERT_GT(spawned.health, 0) << "the lowest free slot";
    const bool onAnEdge = spawned.y == -16 || spawned.y == 500 || spawned.x == -16 || spawned.x == 500;
    EXPECT_FALSE(onAnEdge && spawned.posX == static_cast<float>(spawned.x) &&
                 spawned.posY == static_cast<float>(spawned.y))
        << "moved from its entry in the same pass";
    EXPECT_FALSE(spawned.firstFrame) << "its sprite was updated";
    const sf::Texture* firstImage = spawned.red ? DrillEnemy::redTexture() : DrillEnemy::texture();
    ASSERT_NE(firstImage, nullptr);
    EXPECT_EQ(spawned.sprite.getTexture(), firstImage) << "the first image of its pair";
    // The clock started before the world was filled; had the pass not
    // restarted it, it would read longer than the pass itself, read after it.
    const sf::Int64 sinceSpawnClockStart = game.spawnClock.getElapsedTime().asMicroseconds();
    const sf::Int64 sincePassStart = pass.getElapsedTime().asMicroseconds();
    EXPECT_LE(sinceSpawnClockStart, sincePassStart) << "the clock restarted";
}

TEST_F(GameInWindow, LiveEnemiesSteerForThePlayerAfterItHasMoved)
{
    game.beginRun();
    // More than a thousand million, which the clock cannot reach within the test, so no spawn adds
    // a second live enemy.
    game.spawnInterval = 1 << 30;
    DrillEnemy& enemy = game.enemies[2];
    enemy = DrillEnemy(100, 200, 0.0f, 0.0f, 10.0f, 500, false); // turns straight to its target
    game.runPass(InputState{.dHeld = true});
    // The expected angle uses the player's position after the pass. An enemy steered before the
    // player moved would still hold the angle to the old place.
    EXPECT_EQ(enemy.heading, enemyTargetAngle(100, 200, game.player->x, game.player->y));
    // Walks the cells with |i| + |j| of at most 8 around the middle (108, 208): one cell at i =
    // -8, seventeen at i = 0, 145 in all. None may hold anything but empty space, water or oil.
    for (std::int32_t i = -8; i <= 8; ++i)
        for (std::int32_t j = std::abs(i) - 8; j <= 8 - std::abs(i); ++j) {
            const Material m = game.grid->getParticle(108 + i, 208 + j)->material;
            EXPECT_TRUE(m == Material::Empty || m == Material::Water || m == Material::Oil)
                << "solid ground left in its diamond at (" << 108 + i << ", " << 208 + j << ")";
        }
    for (std::size_t j = 0; j < game.enemies.size(); ++j) {
        if (j == 2)
            continue;
        EXPECT_EQ(game.enemies[j].health, -1) << "free slots stay free";
    }
}

TEST_F(GameInWindow, MouseInLogicalPixelsAfterAResize)
{
    Renderer& renderer = *game.renderer;
    renderer.window->setSize({1600, 1200});
    // The renderer learns its new size from the resize event, so the pointer must not be tested
    // before that event has been polled.
    ASSERT_TRUE(pollUntil(renderer, [&] { return renderer.currentWidth == 1600; }));
    EXPECT_EQ(renderer.currentHeight, 1200u);

    sf::Mouse::setPosition({800, 600}, *renderer.window);
    ASSERT_TRUE(pollUntil(renderer, [&] { return sf::Mouse::getPosition(*renderer.window).x == 800; }));
    // The window is twice its logical size, so (800, 600) becomes (400, 300). The odd position
    // (401, 301) further down gives 200.5 and 150.5, cut to (200, 150).
    EXPECT_EQ(renderer.getMousePosition(), sf::Vector2i(400, 300));

    sf::Mouse::setPosition({401, 301}, *renderer.window);
    ASSERT_TRUE(pollUntil(renderer, [&] { return sf::Mouse::getPosition(*renderer.window).x == 401; }));
    EXPECT_EQ(renderer.getMousePosition(), sf::Vector2i(200, 150));
}

TEST_F(GameInWindow, WindowShrunkToNothingStillGivesAPointer)
{
    Renderer& renderer = *game.renderer;
    sf::Mouse::setPosition({30, 40}, *renderer.window);
    ASSERT_TRUE(pollUntil(renderer, [&] { return sf::Mouse::getPosition(*renderer.window).x == 30; }));
    renderer.currentWidth = 0;
    renderer.currentHeight = 0;
    EXPECT_EQ(renderer.getMousePosition(), sf::Vector2i(30, 40));
    // The flashlight reads the pointer too: the pass still draws and times
    // a whole frame, and the pointer is still given after it.
    game.beginRun();
    const sf::Clock pass;
    markFrameTimes(renderer);
    game.runPass({});
    expectFramesTimed(renderer, 1, pass);
    EXPECT_EQ(renderer.currentWidth, 0u);
    EXPECT_EQ(renderer.getMousePosition(), sf::Vector2i(30, 40));
    EXPECT_FALSE(game.quit);
}

TEST_F(GameInWindow, WorldBandAndFrameLookAsTheirShapes)
{
    const Renderer& renderer = *game.renderer;
    // Each ring and the shape it stands for are drawn alone over the same backdrop and have to
    // match in every byte.
    EXPECT_TRUE(samePixels(pictureOf(renderer.worldMask), pictureOf(renderer.worldMaskRing)));
    EXPECT_TRUE(samePixels(pictureOf(renderer.worldFrame), pictureOf(renderer.worldFrameRing)));
}

TEST(GameLifetime, DestructionWithdrawsTheSharedPointers)
{
    {
        // The inner block destroys the game before the checks. The static pointers outlive it and
        // would otherwise point at freed memory.
        Game game = makeGame(2);
    }
    EXPECT_EQ(Particle::grid, nullptr);
    EXPECT_EQ(Player::grid, nullptr);
    EXPECT_EQ(DrillEnemy::grid, nullptr);
    EXPECT_EQ(DrillEnemy::slots, nullptr);
}

// The player's keys, as the window reports them, pause and resume the game,
// hold its spawn clock and show the help; the focus is left out of it.
TEST_F(GameInWindow, PauseAndHelpKeysReachTheGameAndTheFrame)
{
    Settings settings;
    settings.pauseOnFocusLoss = false;
    PlayControls controls(game, SettingsFile::unkept(settings));
    Renderer& renderer = *game.renderer;

    EXPECT_TRUE(controls.update(renderer, game.spawnClock));
    renderer.pressedKeys = {sf::Keyboard::Escape};
    EXPECT_FALSE(controls.update(renderer, game.spawnClock));
    EXPECT_TRUE(renderer.pressedKeys.empty()) << "each press is read once";
    EXPECT_TRUE(game.spawnClock.held());
    EXPECT_TRUE(renderer.overlay.paused);
    EXPECT_FALSE(controls.update(renderer, game.spawnClock)) << "stays paused without a key";

    renderer.pressedKeys = {sf::Keyboard::F1};
    EXPECT_FALSE(controls.update(renderer, game.spawnClock));
    EXPECT_TRUE(renderer.overlay.help);
    renderer.drawFrame(); // the help page draws

    renderer.pressedKeys = {sf::Keyboard::F1, sf::Keyboard::P};
    EXPECT_TRUE(controls.update(renderer, game.spawnClock));
    EXPECT_FALSE(game.spawnClock.held());
    EXPECT_FALSE(renderer.overlay.paused || renderer.overlay.help);
}

// A settings file with problems shows them in the margin above the world,
// the first two and how many more, from the first frame for a few seconds.
TEST_F(GameInWindow, SettingsProblemsShowInTheMarginForAFewSeconds)
{
    const auto folder = std::filesystem::temp_directory_path() /
                        ("cinderwell-notice-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / "settings.ini";
    std::ofstream(path) << "jmp = W\nvolume = loud\nmute = maybe\n[keys]\nkey_jump = Up\n";
    PlayControls controls(game, SettingsFile::load(path));
    std::filesystem::remove_all(folder);
    Renderer& renderer = *game.renderer;
    const std::vector<std::string> expected{"settings.ini: line 1: unknown setting 'jmp'",
                                            "settings.ini: line 2: bad value 'loud' for volume: expected a whole "
                                            "number from 0 to 100",
                                            "...and 2 more problems"};
    EXPECT_EQ(renderer.overlay.notice.lines(), expected);
    EXPECT_EQ(game.keys.of(Action::Jump), std::vector<sf::Keyboard::Key>{sf::Keyboard::Up}) << "the rest is used";

    const auto firstFrame = Notice::Clock::now();
    EXPECT_EQ(renderer.overlay.notice.linesForFrame(firstFrame), expected);
    renderer.drawFrame(); // the notice draws
    EXPECT_EQ(renderer.overlay.notice.linesForFrame(firstFrame + settingsNoticeTime - std::chrono::milliseconds(1)),
              expected);
    EXPECT_TRUE(renderer.overlay.notice.linesForFrame(firstFrame + settingsNoticeTime).empty());
    EXPECT_TRUE(renderer.overlay.notice.lines().empty()) << "gone for good";
}

TEST_F(GameInWindow, WithoutControlsNothingOfThePauseShows)
{
    EXPECT_FALSE(game.renderer->overlay.paused || game.renderer->overlay.help || game.renderer->overlay.helpHint);
    EXPECT_EQ(game.keys, KeyBindings::defaults());
}

// SIGTERM during play ends the run as the close button does: the pass under
// way is played to its end, frame included, the game is taken down in order,
// and only then does the process end by the signal. Run in a fresh process
// of its own, since the signal is process-wide.
TEST(GameSignals, ASignalEndsTheRunAfterItsPassThenTheProcessBySignal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ShutdownSignals::install();
            {
                Game game = makeGame();
                game.endRequested = ShutdownSignals::endRequested; // as the entry point hands it in
                std::raise(SIGTERM); // arrives as the run starts
                const sf::Clock run;
                game.run(); // one pass, then the loop ends
                // The frame clock restarts as the pass's frame is finished.
                const bool frameFinished = game.renderer->frameClock.getElapsedTime() <= run.getElapsedTime();
                if (game.quit && frameFinished)
                    std::cerr << "one pass played and drawn" << std::endl;
            }
            std::cerr << "game taken down" << std::endl;
            ShutdownSignals::endAsReceived();
        },
        testing::KilledBySignal(SIGTERM), "one pass played and drawn\ngame taken down");
}
