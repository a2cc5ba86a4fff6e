/*
 * Turns what a pass of the game changed into sounds. The constructor opens the audio device and
 * loads the clips; if that fails, the bank stays null and the methods that play or stop sounds do
 * nothing. Around each pass, beforePass keeps a snapshot of health, air and living enemies, and
 * afterPass compares the game with it, builds a scene and hands the chosen sounds to the bank. The
 * two must therefore be called in that order, once each per pass.
 */
#include "GameSound.h"

#include "AssetPath.h"
#include "FileText.h"
#include "Game.h"
#include "SoundBank.h"
#include "SoundChoice.h"
#include "SoundDevice.h"

#include <SFML/Audio/Listener.hpp>
#include <SFML/System/Err.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>

// The loops below index the scene's arrays by the game's enemy slots, so a differing count could
// run past their end. The count stands in both headers because Game.h includes GameSound.h, which
// can only forward-declare Game.
static_assert(SoundScene::enemySlots == Game::enemySlots, "the scene has a place for every enemy slot");

namespace {

SprayKind sprayOf(Material material)
{
    // Asked first, so a liquid whose value lies between Dirt and Fire still counts as liquid. The
    // range test below depends on the order of the Material values.
    if (isLiquid(material))
        return SprayKind::Liquid;
    return material >= Material::Dirt && material <= Material::Fire ? SprayKind::Solid : SprayKind::None;
}

// An enemy's centre from the player's centre, in cells; taken wide, since an
// enemy may stray far outside the world.
SoundSource sourceAt(const DrillEnemy& enemy, const Player& player)
{
    // Widened to 64 bits before adding, so coordinates near the 32-bit limits cannot overflow.
    const std::int64_t dx = std::int64_t{enemy.x} + DrillEnemy::halfSize - (std::int64_t{player.x} + Player::halfWidth);
    const std::int64_t dy =
        std::int64_t{enemy.y} + DrillEnemy::halfSize - (std::int64_t{player.y} + Player::halfHeight);
    constexpr std::int64_t far = 1 << 20; // beyond all hearing, and still a plain number
    // The clamp makes the narrowing lossless: a dx of 3,000,000 becomes 1,048,576, and its sign,
    // hence its side, is kept.
    return SoundSource{true, static_cast<std::int32_t>(std::clamp(dx, -far, far)),
                       static_cast<std::int32_t>(std::clamp(dy, -far, far))};
}

// Reads each sound file whole first: the audio library's own reading takes
// a directory for an endless file. Whatever cannot be used is named in one
// line, and only that sound is not heard.
void loadClips(SoundBank& bank)
{
    for (std::size_t clip = 0; clip < SoundBank::ClipCount; ++clip) {
        const std::string path = assetPath(SoundBank::fileOf(static_cast<SoundBank::Clip>(clip)));
        const FileText file = readWholeFile(path);
        if (!file.read) {
            std::cerr << "cinderwell: cannot read sound file \"" << path << "\" (" << file.reason
                      << "); that sound is not heard" << std::endl;
            continue;
        }
        std::ostringstream said; // the library's complaint would not name the file
        std::streambuf* const errorStream = sf::err().rdbuf(said.rdbuf());
        const bool loaded = bank.load(static_cast<SoundBank::Clip>(clip), file.text);
        // Put back before said goes out of scope at the end of the turn; otherwise the library's
        // error stream would keep writing to a destroyed buffer.
        sf::err().rdbuf(errorStream);
        if (!loaded)
            std::cerr << "cinderwell: sound file \"" << path
                      << "\" is no sound the game can play; that sound is not heard" << std::endl;
    }
}

} // namespace

GameSound::GameSound(const Settings& settings) : mutedNow(settings.muted)
{
    if (const std::optional<std::string> reason = soundOffReason()) {
        std::cerr << "cinderwell: sound is off: " << *reason << '\n';
        return;
    }
    // The audio library opens its device with the first buffer and reports
    // a failure only on its error stream: listen there while it does.
    std::ostringstream said;
    std::streambuf* const errorStream = sf::err().rdbuf(said.rdbuf());
    auto made = std::make_unique<SoundBank>();
    sf::err().rdbuf(errorStream);
    // Only a complaint containing these words turns the sound off; the bank just made is then
    // destroyed on return.
    if (said.str().find("audio device") != std::string::npos) {
        std::cerr << "cinderwell: sound is off: " << backendComplaint(said.str()) << '\n';
        return;
    }
    loadClips(*made);
    // Handed over last, so a non-null bank means the device opened and every clip had its try,
    // even if some failed.
    bank = std::move(made);
    sf::Listener::setGlobalVolume(settings.masterVolume);
}

// Defined here, where SoundBank is a complete type, as the unique_ptr needs to delete it.
GameSound::~GameSound() = default;

std::size_t GameSound::sampleBytes() const { return bank ? bank->sampleBytes() : 0; }

void GameSound::setMuted(bool muted)
{
    // Muting cuts off what is playing; unmuting restarts nothing itself, and the next pass's scene
    // carries the new setting.
    if (muted && bank)
        bank->silence();
    mutedNow = muted;
}

void GameSound::silence()
{
    if (bank)
        bank->silence();
}

GameSound::Start GameSound::startOf(const Game& game)
{
    Start start;
    for (std::size_t slot = 0; slot < game.enemies.size(); ++slot)
        start.enemyAlive[slot] = game.enemies[slot].health > 0;
    start.health = game.player->health;
    start.air = game.player->air;
    return start;
}

void GameSound::beforePass(const Game& game)
{
    if (!bank)
        return;
    start = startOf(game);
}

void GameSound::afterPass(const Game& game, const InputState& input)
{
    if (!bank)
        return;
    bank->play(chooseSounds(sceneOf(game, input, start)));
}

SoundScene GameSound::sceneOf(const Game& game, const InputState& input, const Start& before)
{
    const Player& player = *game.player;
    const ParticleGrid& grid = *game.grid;
    SoundScene scene;
    scene.muted = mutedNow;
    scene.digging = input.leftButtonHeld;
    scene.spraying = input.rightButtonHeld ? sprayOf(game.selectedMaterial) : SprayKind::None;
    const NearbyCells::Counts around = nearby.sample(grid, player.x + Player::halfWidth,
                                                     player.y + Player::halfHeight, player.depthOffset);
    scene.fireNearby = around.fire;
    scene.flowNearby = around.flow;
    for (std::size_t slot = 0; slot < game.enemies.size(); ++slot) {
        const DrillEnemy& enemy = game.enemies[slot];
        // Judged by health after the pass: an enemy alive now drills, even if its slot was empty
        // before. One that went from 3 to 0 is passed on as alive before and dead now, along with
        // whether it has left the world.
        if (enemy.health > 0)
            scene.drills[slot] = sourceAt(enemy, player);
        else if (burstThisPass(before.enemyAlive[slot], false, enemy.hasLeftWorld()))
            scene.bursts[slot] = sourceAt(enemy, player);
    }
    scene.hurt = hurtBeyondBreath(before.health, player.health, before.air, player.air);
    scene.airWarning = airWarningDue(before.air, player.air, Player::maxAir);
    return scene;
}
