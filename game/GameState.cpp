// Saving and loading the run's whole state (Game::saveState and loadState).
#include "Game.h"

#include "GeneratorState.h"

#include <string>

namespace {

// No pointer the flashlight follows comes near this.
constexpr std::int32_t farOutside = 1 << 20;
// No world steps more rarely than this in any game.
constexpr std::int32_t mostPassesPerStep = 1000;

// A generator's words and place; a generous count of the generators a game
// has (its own, the player's, the dirt's, the grid's and the terrain's, one
// per band of the step, the sweep's), and of the bytes beside them.
constexpr std::size_t generatorBytes = 624 * 4 + 2;
constexpr std::size_t generatorsBesideBands = 16;
constexpr std::size_t fixedBytes = 64 * 1024;
// A cell at most: its tag and life byte, a material and a life no byte
// holds (cell and value each), two step counts and its slot's step as
// varints of up to five bytes, its colour and raster entry.
constexpr std::size_t mostBytesPerCell = 2 + 2 * 8 + 3 * 5 + 2 * 4;
// A row: its mark and how busy it was.
constexpr std::size_t mostBytesPerRow = 1 + 2;

} // namespace

std::size_t Game::largestStateFor(std::int32_t worldWidth, std::int32_t worldHeight)
{
    const auto cells = static_cast<std::size_t>(worldWidth) * static_cast<std::size_t>(worldHeight);
    const auto rows = static_cast<std::size_t>(worldHeight);
    const std::size_t bands = rows / WorldStep::bandHeight + 1;
    return cells * mostBytesPerCell + rows * mostBytesPerRow + (generatorsBesideBands + bands) * generatorBytes +
           fixedBytes;
}

void Game::saveState(StateWriter& out)
{
    out.u32(seed);
    out.u8(static_cast<std::uint8_t>(StepKind::Banded));
    out.i32(framesPerStep);
    out.i32(passCounter);
    out.i64(passesRun);
    out.u32(static_cast<std::uint32_t>(selectedMaterial));
    out.i32(spawnInterval);
    out.i64(spawnClock.getElapsedTime().asMicroseconds());
    writeGenerator(out, rng);
    writeGenerator(out, burstRng);
    writeGenerator(out, dirtShadesNow());
    grid->save(out);
    worldStep->save(out);
    player->save(out);
    out.u32(static_cast<std::uint32_t>(enemies.size()));
    for (const DrillEnemy& enemy : enemies)
        enemy.save(out);
    const sf::Vector2i light = renderer ? renderer->lightPointer : keptLightPointer;
    out.i32(light.x);
    out.i32(light.y);
}

bool Game::loadState(StateReader& in)
{
    std::uint8_t stepKind = 0;
    std::uint32_t material = 0;
    std::int64_t spawnElapsed = 0;
    Mt19937 shades;
    in.u32(seed);
    in.u8(stepKind);
    in.i32(framesPerStep);
    in.i32(passCounter);
    in.i64(passesRun);
    in.u32(material);
    in.i32(spawnInterval);
    in.i64(spawnElapsed);
    readGenerator(in, rng);
    readGenerator(in, burstRng);
    if (!readGenerator(in, shades))
        return false;
    if (!in.check(stepKind == static_cast<std::uint8_t>(StepKind::Banded), "the world was stepped another way") ||
        !in.check(framesPerStep >= 1 && framesPerStep <= mostPassesPerStep && passCounter >= 0 &&
                      passCounter < framesPerStep,
                  "the passes a step takes are out of range") ||
        !in.check(passesRun >= 0 && spawnInterval >= 0 && spawnElapsed >= 0, "a count of the run is below zero") ||
        !in.check(material <= static_cast<std::uint32_t>(Material::Fire), "the chosen material is unknown"))
        return false;
    if (!grid->load(in) || !worldStep->load(in) || !player->load(in))
        return false;
    std::uint32_t slots = 0;
    if (!in.u32(slots) || !in.check(slots == enemies.size(), "the save holds " + std::to_string(slots) +
                                                                  " enemy slots, not " +
                                                                  std::to_string(enemies.size())))
        return false;
    for (DrillEnemy& enemy : enemies)
        if (!enemy.load(in))
            return false;
    sf::Vector2i light;
    in.i32(light.x);
    in.i32(light.y);
    auto near = [](std::int32_t value) { return value > -farOutside && value < farOutside; };
    if (!in.check(near(light.x) && near(light.y),
                  "the flashlight follows a pointer far outside the window"))
        return false;
    if (!in.check(in.atEnd(), "more follows the run's state than it holds"))
        return false;
    restoreDirtShades(shades);
    // The process-wide pointers are this game's again, should another game
    // have been made and gone meanwhile (a new world made aside).
    publishWorld();
    DrillEnemy::slots = enemies.data();
    Player::imagesWanted = display == Display::Window;
    DrillEnemy::imagesWanted = display == Display::Window;
    selectedMaterial = static_cast<Material>(material);
    keptLightPointer = light;
    if (renderer)
        renderer->lightPointer = light;
    spawnClock.hold(); // until the run goes on
    spawnClock.restartAt(sf::microseconds(spawnElapsed));
    if (renderer) {
        renderer->selectedMaterial = selectedMaterial;
        renderer->overlay.seedLine = "Seed: " + std::to_string(seed);
    }
    stateLoaded = true;
    return true;
}
