#pragma once

#include "DrillEnemy.h"
#include "GameSound.h"
#include "Gamepad.h"
#include "InputState.h"
#include "KeyBindings.h"
#include "Material.h"
#include "Mt19937.h"
#include "ParticleGrid.h"
#include "PassControls.h"
#include "PausableClock.h"
#include "Player.h"
#include "Recording.h"
#include "RecordingWriter.h"
#include "Renderer.h"
#include "WorldStep.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The application: owns everything that lives for a run, wires the parts to
// each other through the process-wide pointers, and runs the main loop.
class Game {
public:
    static constexpr std::int32_t enemySlots = 10;

    // Window: the game as played. None: no window, no drawing, no images
    // read; the world, the player, the enemies and the spawner do exactly
    // what they do in a window (replays, tests).
    enum class Display : std::uint8_t { Window, None };

    // Every generator of the run (the terrain, the world step, the spawner,
    // the enemies' bursts, the dirt's shades) takes a stream of its own made
    // from runSeed (RunStream.h), which is drawn from the clock unless given.
    Game(std::int32_t windowWidth, std::int32_t windowHeight, const std::string& title, std::int32_t worldWidth,
         std::int32_t worldHeight, std::int32_t framesPerStep, std::int32_t threadCount,
         std::optional<std::uint32_t> runSeed = std::nullopt, Display display = Display::Window);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // What the command line asks of the game itself; the entry point reads
    // the command line and hands it over right after construction.
    struct Arguments {
        bool showAuthor = false; // -showauthor: the credit line shows
        bool mute = false;       // --mute: the sound starts off
    };
    void takeArguments(const Arguments& arguments);
    // The main loop: paced passes until the window asks to close.
    void run();
    // One attempt to bring an enemy in; called when the spawn clock runs out.
    void spawnEnemy();

    // The pieces of run(), open so that one pass can be timed on its own.
    void beginRun();
    InputState pollInput() const;
    // What this pass takes from outside: the input, and whether the spawn
    // clock has run out.
    PassRecord takePass() const;
    void runPass(const InputState& input);
    void playPass(const PassRecord& pass);
    // A pass played and written to the recorder, if there is one.
    void playAndRecord(const PassRecord& pass);
    // Writes the recording's end: the pass count and the final checksum.
    void finishRecording();
    // The checksum of the run's state (see StateChecksum.h).
    std::uint64_t checksum() const;
    // The recording's header for this run, and for a run yet to be made, by
    // the game of the given version (the entry point knows it).
    RecordingHeader recordingHeader(std::string_view version) const;
    static RecordingHeader recordingHeaderFor(std::string_view version, std::uint32_t seed, std::int32_t worldWidth,
                                              std::int32_t worldHeight, std::int32_t framesPerStep);
    // Every live enemy's turn: drill, count beam marks, steer, move.
    void moveEnemies();

    // The run's whole state, everything that decides what happens next: the
    // world, the step, the player, every enemy slot, the spawn clock and
    // interval, every generator (the dirt's shades included), the seed, the
    // passes run and the kind of step. A game that loads one goes on
    // exactly as the saved game would have; its beginRun starts nothing
    // anew. A failed load leaves a game to be thrown away.
    void saveState(StateWriter& out);
    bool loadState(StateReader& in);
    bool stateLoaded = false;
    // The pointer the flashlight last followed, kept by a game without a
    // window for its save (the renderer keeps it otherwise): a world taken
    // up paused is lit as it was left.
    sf::Vector2i keptLightPointer;
    // No state of a game with a world of this size takes more bytes: what a
    // reader may allocate for one.
    static std::size_t largestStateFor(std::int32_t worldWidth, std::int32_t worldHeight);

    // First of all: whether images are read is settled before any is.
    Display display;
    bool showAuthor = false;
    bool startMuted = false; // --mute
    std::uint32_t seed = 0;
    std::unique_ptr<Renderer> renderer; // none without a window
    std::unique_ptr<ParticleGrid> grid;
    std::unique_ptr<Player> player;
    std::array<DrillEnemy, enemySlots> enemies;
    std::int32_t spawnInterval = 0; // milliseconds, drawn once
    std::unique_ptr<WorldStep> worldStep;
    std::int32_t threadCount = 1;
    Mt19937 rng;
    Mt19937 burstRng; // the enemies' bursts
    bool quit = false;
    std::int32_t framesPerStep = 1;
    // The keys that walk, jump, sink and choose materials (A, D, W, S, 1 to 9
    // unless the settings say otherwise).
    KeyBindings keys = KeyBindings::defaults();
    // The pad in use, if any, read once a pass before the controls and the
    // input record look at it; its bindings come from the settings too.
    Gamepad pad;
    // Pause, help, full screen and settings; none, and the game never pauses.
    PassControls* controls = nullptr;
    // Asked once a pass beside the window's close button: whether the run is
    // asked to end from outside (a signal; the entry point hands it in).
    bool (*endRequested)() = nullptr;

    // State of the running loop.
    Material selectedMaterial = Material::Empty;
    std::int32_t passCounter = 0; // passes since the last world step
    PausableClock spawnClock; // stands still while the game is paused
    std::int64_t passesRun = 0;
    // The passes of this run's recording: a world taken up from a save is
    // recorded from the pass it was taken up at.
    std::int64_t passesRecorded() const { return passesRun - recordingStart; }
    // Playing a recording: the window shows the recorded pointer's aim.
    bool replaying = false;
    // Where the run is being written, if anywhere.
    std::unique_ptr<RecordingWriter> recorder;
    // Asked before each pass's frame is drawn, when set: a clip drawn from
    // a recording wants only the frames it keeps. Unset, every pass draws.
    std::function<bool()> frameWanted;
    // Where the world area starts in logical pixels, as the renderer draws it.
    std::uint32_t worldOffsetX = 0;
    std::uint32_t worldOffsetY = 0;
    // Made by run() and by a replay in the window; passes driven without it
    // (tests, benchmarks, replays without a window) are silent.
    std::unique_ptr<GameSound> sound;
    // The sound's volume, of 100; the settings may change it before run().
    float masterVolume = GameSound::defaultMasterVolume;

private:
    std::int64_t recordingStart = 0; // passesRun as the run began
    void publishWorld();
    void readPad();
    // A pass while paused: nothing moves, the frame is drawn, a close request counts.
    void runPausedPass();
    // The spawn clock has run out.
    bool spawnDueNow() const;
    void quitWhenAsked();
    void stepWorldWhenDue();
    void steerPlayer(const InputState& input);
    void useTools(const InputState& input);
    void scrollWhenDeep();
    void aimSprites(const InputState& input);
    void updateEnemySprites();
    float aimAt(const InputState& input) const;
    std::optional<sf::Vector2i> padAimPoint(const InputState& input) const;
};
