#pragma once

class PausableClock;
class Renderer;

// The player's commands around the main loop (pause, help, full screen,
// mute), as the Game sees them: asked once a pass, before anything moves,
// whether the world runs in it. They are made above the game, from the
// player's settings (controls/PlayControls.h); a Game without any never
// pauses.
class PassControls {
public:
    // Acts on the keys pressed since the last pass and on the focus, holds or
    // resumes the spawn clock, and says whether the world runs in this pass.
    virtual bool update(Renderer& renderer, PausableClock& spawnClock) = 0;

protected:
    PassControls() = default;
    PassControls(const PassControls&) = default;
    PassControls& operator=(const PassControls&) = default;
    ~PassControls() = default;
};
