#include "Game.h"

#include "PadMapping.h"
#include "PassLogic.h"
#include "RunStream.h"
#include "SpawnRanges.h"
#include "StateChecksum.h"
#include "WorldArea.h"

#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <cstdlib>
#include <ctime>
#include <utility>

namespace {

constexpr std::int32_t startingHealth = Player::maxHealth;
constexpr std::int32_t startingAir = Player::maxAir;

// A free slot: health -1, nothing drawn and nothing attacks until a spawn.
DrillEnemy idleEnemy()
{
    return DrillEnemy(0, 0, 0.0f, 1.0f, 1.0f, -1, false);
}

template <std::size_t... Slot>
std::array<DrillEnemy, sizeof...(Slot)> idleEnemies(std::index_sequence<Slot...>)
{
    return {{((void)Slot, idleEnemy())...}};
}

std::uint32_t secondsNow()
{
    return static_cast<std::uint32_t>(std::time(nullptr));
}

// The player and the enemies read their images only when there is a window
// to make textures for.
Game::Display withImagesFor(Game::Display display)
{
    Player::imagesWanted = display == Game::Display::Window;
    DrillEnemy::imagesWanted = display == Game::Display::Window;
    return display;
}
} // namespace

Game::Game(std::int32_t windowWidth, std::int32_t windowHeight, const std::string& title, std::int32_t worldWidth,
           std::int32_t worldHeight, std::int32_t framesPerStep, std::int32_t threadCount,
           std::optional<std::uint32_t> runSeed, Display display)
    : display(withImagesFor(display)), seed(runSeed.value_or(secondsNow())),
      enemies(idleEnemies(std::make_index_sequence<enemySlots>()))
{
    if (display == Display::Window)
        renderer = std::make_unique<Renderer>(static_cast<std::uint32_t>(windowWidth),
                                              static_cast<std::uint32_t>(windowHeight), title,
                                              static_cast<std::uint32_t>(worldWidth),
                                              static_cast<std::uint32_t>(worldHeight));
    worldOffsetX = centredOffset(static_cast<std::uint32_t>(windowWidth), static_cast<std::uint32_t>(worldWidth));
    worldOffsetY = centredOffset(static_cast<std::uint32_t>(windowHeight), static_cast<std::uint32_t>(worldHeight));
    grid = std::make_unique<ParticleGrid>(worldWidth, worldHeight, seed);
    player = std::make_unique<Player>(worldWidth / 2, 0, startingHealth, startingAir);
    spawnXDist.max = worldWidth;
    spawnYDist.max = worldHeight;
    rng = runStream(seed, RunStream::Spawns);
    burstRng = runStream(seed, RunStream::Bursts);
    publishWorld();
    spawnInterval = spawnIntervalDist(rng);
    DrillEnemy::slots = enemies.data();
    if (renderer) {
        renderer->enemies = enemies.data();
        renderer->overlay.seedLine = "Seed: " + std::to_string(seed);
    }
    this->framesPerStep = framesPerStep;
    // Fewer than two requested workers give one, which never leaves the main thread.
    worldStep = std::make_unique<WorldStep>(*grid, threadCount, seed);
    this->threadCount = worldStep->workerCount();
}

void Game::publishWorld()
{
    Player::grid = grid.get();
    if (renderer) {
        renderer->worldPixels = grid->colors().data();
        renderer->player = player.get();
    }
    Particle::grid = grid.get();
    DrillEnemy::grid = grid.get();
    DrillEnemy::slotCount = enemySlots;
    DrillEnemy::burstRng = &burstRng;
}

// The workers go before the grid they work on; the shared pointers go with
// the objects they point to. The enemy records follow, last to first.
Game::~Game()
{
    renderer.reset();
    worldStep.reset();
    grid.reset();
    player.reset();
    Particle::grid = nullptr;
    Player::grid = nullptr;
    DrillEnemy::grid = nullptr;
    DrillEnemy::slots = nullptr;
    DrillEnemy::slotCount = 0;
    DrillEnemy::burstRng = nullptr;
    withImagesFor(Display::Window);
}

void Game::takeArguments(const Arguments& arguments)
{
    showAuthor = showAuthor || arguments.showAuthor;
    if (showAuthor && renderer)
        renderer->showAuthor = true;
    startMuted = startMuted || arguments.mute;
}

void Game::run()
{
    sf::Clock passClock;
    sound.reset(); // a run after a new world: one sound device at a time
    sound = std::make_unique<GameSound>(GameSound::Settings{startMuted, masterVolume});
    beginRun();
    if (quit)
        return;
    do {
        readPad();
        // A paused pass changes nothing in the game, so none is recorded.
        if (controls != nullptr && !controls->update(*renderer, spawnClock))
            runPausedPass();
        else
            playAndRecord(takePass());
        sf::sleep(sf::milliseconds(pacingDelay(passClock.getElapsedTime().asMilliseconds())));
        passClock.restart();
    } while (!quit);
    finishRecording();
}

void Game::beginRun()
{
    // A loaded run goes on where it was: its clock counts on from there.
    if (stateLoaded) {
        spawnClock.resume();
        recordingStart = passesRun;
        return;
    }
    seedDirtShades(runStream(seed, RunStream::DirtShades));
    spawnClock.restart();
    grid->initialize();
    selectedMaterial = Material::Empty;
    if (renderer)
        renderer->selectedMaterial = selectedMaterial;
    passCounter = 0;
    passesRun = 0;
    recordingStart = 0;
}

InputState Game::pollInput() const
{
    InputState input;
    for (std::size_t key = 0; key < input.digitHeld.size(); ++key)
        input.digitHeld[key] = keys.held(static_cast<Action>(static_cast<std::size_t>(firstMaterialAction) + key));
    input.aHeld = keys.held(Action::WalkLeft);
    input.dHeld = keys.held(Action::WalkRight);
    input.wHeld = keys.held(Action::Jump);
    input.sHeld = keys.held(Action::Down);
    input.leftButtonHeld = sf::Mouse::isButtonPressed(sf::Mouse::Left);
    input.rightButtonHeld = sf::Mouse::isButtonPressed(sf::Mouse::Right);
    const sf::Vector2i mouse = renderer->getMousePosition();
    input.mouseX = mouse.x;
    input.mouseY = mouse.y;
    // The keyboard and buttons are read from the whole desktop.
    input = heldOnlyWithFocus(input, renderer->window->hasFocus());
    // The pad adds what it holds, and aims around the body while its stick rules.
    const std::int32_t centreX = static_cast<std::int32_t>(worldOffsetX) + player->x + Player::halfWidth;
    const std::int32_t centreY = static_cast<std::int32_t>(worldOffsetY) + player->y + Player::halfHeight;
    return withPad(input, pad.reading(), digitOf(selectedMaterial), centreX, centreY);
}

void Game::readPad()
{
    const sf::Vector2i mouse = renderer->getMousePosition();
    pad.update(mouse.x, mouse.y, renderer->window->hasFocus());
}

PassRecord Game::takePass() const
{
    PassRecord pass;
    pass.input = pollInput();
    pass.spawnDue = spawnDueNow();
    return pass;
}

void Game::runPass(const InputState& input) { playPass(PassRecord{input, spawnDueNow()}); }

bool Game::spawnDueNow() const { return spawnDue(spawnClock.getElapsedTime().asMilliseconds(), spawnInterval); }

// The window's close button, or a request from outside (a signal) to end.
void Game::quitWhenAsked()
{
    if ((renderer && renderer->quitRequested) || (endRequested != nullptr && endRequested()))
        quit = true;
}

// A close request, or a signal to end, still lets the pass run to its end,
// frame included.
void Game::playPass(const PassRecord& pass)
{
    const InputState& input = pass.input;
    if (sound)
        sound->beforePass(*this);
    if (pass.spawnDue) {
        spawnEnemy();
        spawnClock.restart();
    }
    quitWhenAsked();
    selectedMaterial = selectMaterial(selectedMaterial, input.digitHeld);
    if (renderer)
        renderer->selectedMaterial = selectedMaterial;
    if (renderer && replaying)
        renderer->replayedPointer = sf::Vector2i(input.mouseX, input.mouseY);
    if (renderer)
        renderer->padAimPoint = padAimPoint(input);
    stepWorldWhenDue();
    steerPlayer(input);
    useTools(input);
    scrollWhenDeep();
    player->breathe();
    aimSprites(input);
    moveEnemies();
    updateEnemySprites();
    if (renderer && (!frameWanted || frameWanted()))
        renderer->drawFrame();
    if (sound)
        sound->afterPass(*this, input);
    passesRun += 1;
}

std::uint64_t Game::checksum() const { return stateChecksum(*grid, *player, enemies); }

RecordingHeader Game::recordingHeader(std::string_view version) const
{
    return recordingHeaderFor(version, seed, grid->width, grid->height, framesPerStep);
}

RecordingHeader Game::recordingHeaderFor(std::string_view version, std::uint32_t seed, std::int32_t worldWidth,
                                         std::int32_t worldHeight, std::int32_t framesPerStep)
{
    return RecordingHeader{std::string(version), seed, worldWidth, worldHeight, framesPerStep, StepKind::Banded, {}};
}

// Every pass is written as soon as it is done, a checksum with every
// checksumInterval-th.
void Game::playAndRecord(const PassRecord& pass)
{
    playPass(pass);
    if (!recorder)
        return;
    if (passesRecorded() % checksumInterval != 0) {
        recorder->pass(pass, nullptr);
        return;
    }
    const std::uint64_t sum = checksum();
    recorder->pass(pass, &sum);
}

void Game::finishRecording()
{
    if (!recorder)
        return;
    recorder->finish(passesRecorded(), checksum());
    recorder.reset();
}

void Game::runPausedPass()
{
    quitWhenAsked();
    renderer->drawFrame();
}

void Game::stepWorldWhenDue()
{
    passCounter += 1;
    if (passCounter < framesPerStep)
        return;
    worldStep->run();
    passCounter = 0;
}

void Game::steerPlayer(const InputState& input)
{
    player->vx = walkVelocity(input, player->vx, player->inLiquid);
    const bool mayJump = input.wHeld && !player->inLiquid;
    const bool grounded = mayJump && player->isGrounded();
    player->vy = climbVelocity(input, player->vy, player->inLiquid, grounded);
    player->update();
}

// The beam first: cells it empties can be filled in the same pass.
void Game::useTools(const InputState& input)
{
    const float angle = aimAt(input);
    if (input.leftButtonHeld)
        player->dig(angle);
    if (input.rightButtonHeld)
        player->placeMaterial(angle, selectedMaterial);
}

// The world moves up under a player who has dug deep; everything standing in
// it moves along, and the rows gone above count toward the depth.
void Game::scrollWhenDeep()
{
    const std::int32_t amount = scrollAmount(player->y, grid->height);
    if (amount == 0)
        return;
    grid->scroll(amount);
    player->y -= amount;
    player->depthOffset += static_cast<std::uint64_t>(amount);
    for (DrillEnemy& enemy : enemies)
        if (enemy.health > 0) {
            enemy.y -= amount;
            enemy.posY -= static_cast<float>(amount);
        }
}

void Game::aimSprites(const InputState& input)
{
    player->updateSprites(static_cast<std::int32_t>(worldOffsetX), static_cast<std::int32_t>(worldOffsetY),
                          input.mouseX, input.mouseY, toDegrees(aimAt(input)));
}

// After the player has moved and the world has scrolled: each live enemy
// drills and steers for where the player is now.
void Game::moveEnemies()
{
    for (DrillEnemy& enemy : enemies)
        if (enemy.health > 0)
            enemy.update(enemyTargetAngle(enemy.x, enemy.y, player->x, player->y));
}

// Free slots too: their sprites keep animating, they are just not drawn.
void Game::updateEnemySprites()
{
    for (DrillEnemy& enemy : enemies)
        enemy.updateSprite(static_cast<std::int32_t>(worldOffsetX), static_cast<std::int32_t>(worldOffsetY));
}

// While the stick rules the aim, the pass's pointer is its aim point.
std::optional<sf::Vector2i> Game::padAimPoint(const InputState& input) const
{
    if (replaying || !pad.reading().aim)
        return std::nullopt;
    return sf::Vector2i(input.mouseX, input.mouseY);
}

float Game::aimAt(const InputState& input) const
{
    return aimAngle(input.mouseX, input.mouseY, worldOffsetX, worldOffsetY, player->x, player->y);
}
