#pragma once

#include "DrillEnemy.h"
#include "GameSound.h"
#include "InputState.h"
#include "Material.h"
#include "ParticleGrid.h"
#include "Player.h"
#include "Renderer.h"
#include "WorldStep.h"

#include <SFML/System/Clock.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>

// The application: owns everything that lives for a run, wires the parts to
// each other through the process-wide pointers, and runs the main loop.
class Game {
public:
    static constexpr std::int32_t enemySlots = 10;

    // The world is seeded from the clock unless worldSeed is given, which
    // makes the terrain the same on every run (benchmarks, tests).
    Game(std::int32_t windowWidth, std::int32_t windowHeight, const std::string& title, std::int32_t worldWidth,
         std::int32_t worldHeight, std::int32_t framesPerStep, std::int32_t threadCount,
         std::optional<std::uint32_t> worldSeed = std::nullopt);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void parseArguments(int argc, const char* const argv[]);
    // The main loop: paced passes until the window asks to close.
    void run();
    // One attempt to bring an enemy in; called when the spawn clock runs out.
    void spawnEnemy();

    // The pieces of run(), open so that one pass can be timed on its own.
    void beginRun();
    InputState pollInput() const;
    void runPass(const InputState& input);
    // Every live enemy's turn: drill, count beam marks, steer, move.
    void moveEnemies();

    bool showAuthor = false;
    bool startMuted = false; // --mute
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<ParticleGrid> grid;
    std::unique_ptr<Player> player;
    std::array<DrillEnemy, enemySlots> enemies;
    std::int32_t spawnInterval = 0; // milliseconds, drawn once
    std::unique_ptr<WorldStep> worldStep;
    std::int32_t threadCount = 1;
    std::mt19937 rng;
    bool quit = false;
    std::int32_t framesPerStep = 1;

    // State of the running loop.
    Material selectedMaterial = Material::Empty;
    std::int32_t passCounter = 0; // passes since the last world step
    sf::Clock spawnClock;
    // Made by run(); passes driven without it (tests, benchmarks) are silent.
    std::unique_ptr<GameSound> sound;

private:
    void publishWorld();
    void stepWorldWhenDue();
    void steerPlayer(const InputState& input);
    void useTools(const InputState& input);
    void scrollWhenDeep();
    void aimSprites(const InputState& input);
    void updateEnemySprites();
    float aimAt(const InputState& input) const;
};
