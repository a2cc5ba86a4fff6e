#include "PlayControls.h"

#include "Game.h"
#include "GameCapture.h"
#include "GameSound.h"
#include "PausableClock.h"
#include "Renderer.h"
#include "TextParsing.h"

#include <algorithm>
#include <iostream>

namespace {

// "A", "Escape or P": the keys of an action as a player reads them.
std::string keysOf(const KeyBindings& keys, Action action)
{
    std::string text;
    for (sf::Keyboard::Key key : keys.of(action)) {
        if (!text.empty())
            text += " or ";
        text += std::string(keyName(key) == "Escape" ? "Esc" : keyName(key));
    }
    return text.empty() ? "(no key)" : text;
}

std::string materialKeys(const KeyBindings& keys)
{
    std::string text;
    for (std::size_t i = 0; i < materialActionCount; ++i) {
        const auto action = static_cast<Action>(static_cast<std::size_t>(firstMaterialAction) + i);
        if (i > 0)
            text.append(" ");
        text.append(keysOf(keys, action));
    }
    return text;
}

// "A, LS/d-pad up": what holds an action on the pad, as the help names it,
// the sticks pushed the same way named together.
std::string padOf(const PadBindings& pad, PadAction action, bool withDirection = true)
{
    std::vector<std::string> labels;
    const auto add = [&](std::string label) {
        if (std::find(labels.begin(), labels.end(), label) == labels.end())
            labels.push_back(std::move(label));
    };
    std::vector<std::pair<std::string, std::string>> pushed; // direction, sticks
    for (PadInput input : pad.of(action)) {
        const std::string whole = padInputLabel(input, withDirection);
        const std::string stick = padInputLabel(input, false);
        if (whole == stick || !whole.starts_with(stick + " ")) {
            add(whole);
            continue;
        }
        const std::string direction = whole.substr(stick.size() + 1);
        auto same = std::find_if(pushed.begin(), pushed.end(), [&](const auto& p) { return p.first == direction; });
        if (same == pushed.end())
            pushed.emplace_back(direction, stick);
        else if (("/" + same->second + "/").find("/" + stick + "/") == std::string::npos)
            same->second += "/" + stick;
    }
    for (const auto& [direction, sticks] : pushed)
        add(sticks + " " + direction);
    return labels.empty() ? "(nothing)" : listText(labels, [](const std::string& label) { return label; });
}

// Walking left and right usually share their sticks: "LS, d-pad".
std::string padWalking(const PadBindings& pad)
{
    PadBindings both = pad;
    for (PadInput input : pad.of(PadAction::WalkRight))
        both.of(PadAction::WalkLeft).push_back(input);
    return padOf(both, PadAction::WalkLeft, false);
}

// The keys for an action, and while a pad is in use its buttons for it too.
std::string keysOrPad(const KeyBindings& keys, Action action, const PadBindings* pad, PadAction padAction)
{
    return keysOf(keys, action) + (pad != nullptr ? " or " + padOf(*pad, padAction) : std::string());
}

std::string pausedLine(const KeyBindings& keys, const PadBindings* pad)
{
    return keysOrPad(keys, Action::Pause, pad, PadAction::Pause) + ": go on     " +
           keysOrPad(keys, Action::Help, pad, PadAction::Help) + ": help     close the window: quit";
}

std::string padStickLabel(PadStick stick)
{
    const std::string across = padInputLabel({PadInput::Kind::AxisLow, stick.across}, false);
    const std::string down = padInputLabel({PadInput::Kind::AxisLow, stick.down}, false);
    return across == down ? across : padStickText(stick);
}

} // namespace

std::vector<std::pair<std::string, std::string>> padControlLines(const PadBindings& pad, const KeyBindings& keys)
{
    return {
        {padWalking(pad), "walk left / right"},
        {padOf(pad, PadAction::Jump), "jump; in a liquid, swim up"},
        {padOf(pad, PadAction::Down), "in a liquid, swim down"},
        {padStickLabel(pad.aim), "aim (the mouse aims too)"},
        {padOf(pad, PadAction::Beam), "dig with the beam"},
        {padOf(pad, PadAction::Spray), "spray the chosen material"},
        {padOf(pad, PadAction::PreviousMaterial) + " / " + padOf(pad, PadAction::NextMaterial),
         "previous / next material"},
        {padOf(pad, PadAction::Pause), "pause and go on"},
        {padOf(pad, PadAction::Help), "this help"},
        {keysOf(keys, Action::Fullscreen), "full screen or window"},
        {keysOf(keys, Action::Mute), "sound off or on"},
        {"close the window", "quit"},
    };
}

std::vector<std::pair<std::string, std::string>> controlLines(const KeyBindings& keys)
{
    return {
        {keysOf(keys, Action::WalkLeft) + " / " + keysOf(keys, Action::WalkRight), "walk left / right"},
        {keysOf(keys, Action::Jump), "jump; in a liquid, swim up"},
        {keysOf(keys, Action::Down), "in a liquid, swim down"},
        {"left button", "dig with the beam"},
        {"right button", "spray the chosen material"},
        {materialKeys(keys), "choose the material to spray"},
        {keysOf(keys, Action::Pause), "pause and go on"},
        {keysOf(keys, Action::Help), "this help"},
        {keysOf(keys, Action::Fullscreen), "full screen or window"},
        {keysOf(keys, Action::Mute), "sound off or on"},
        {keysOf(keys, Action::Screenshot), "a screenshot"},
        {keysOf(keys, Action::Clip), "a clip of the last ten seconds"},
        {"close the window", "quit"},
    };
}

std::string pausedKeysLine(const KeyBindings& keys) { return pausedLine(keys, nullptr); }

std::string pausedKeysLine(const KeyBindings& keys, const PadBindings& pad) { return pausedLine(keys, &pad); }

PlayControls::PlayControls(Game& game, SettingsFile settingsFile, const StartWindow& asked)
    : game(game), file(std::move(settingsFile)), settings(file.settings())
{
    firstStart = !file.found();
    // The sound is made when the game runs: it starts from these.
    mute = settings.mute || game.startMuted;
    game.startMuted = mute;
    game.masterVolume = static_cast<float>(settings.volume);
    game.keys = settings.keys;
    game.pad.bindings = settings.pad;
    game.controls = this;
    Renderer& renderer = *game.renderer;
    const WindowSize size = asked.size.value_or(settings.window);
    if (size != WindowSize{renderer.windowWidth, renderer.windowHeight})
        renderer.setWindowSize(size.width, size.height);
    lastWindowedSize = size;
    windowAtStart = size;
    // A size asked for on the command line means a window, unless full screen is asked for too.
    if (asked.fullscreen || (settings.fullscreen && !asked.size))
        renderer.setFullscreen(true);
    writeOverlayTexts(renderer.overlay);
    // The terminal heard of them as the file was loaded; a player who started
    // the game from a menu sees them here.
    notify(file.problems());
    showOverlay(renderer);
}

PlayControls::PlayControls(Game& game, SettingsFile settingsFile)
    : PlayControls(game, std::move(settingsFile), StartWindow{})
{
}

PlayControls::~PlayControls()
{
    game.controls = nullptr;
    if (lastWindowedSize != windowAtStart) {
        settings.window = lastWindowedSize;
        save();
    }
}

bool PlayControls::update(Renderer& renderer, PausableClock& spawnClock)
{
    for (sf::Keyboard::Key key : renderer.pressedKeys) {
        const KeyCommands commands = commandsOf(key, settings.keys);
        const bool anyCommand = commands.pause || commands.help || commands.fullscreen || commands.mute ||
                                commands.screenshot || commands.clip;
        if (pauseScreen(pause) == PauseScreen::Paused)
            offer = afterKeyWhilePaused(offer, key == newWorldKey && !anyCommand);
        if (commands.pause)
            pause = afterPauseKey(pause);
        if (commands.help)
            pause = afterHelpKey(pause);
        if (commands.fullscreen)
            toggleFullscreen(renderer);
        if (commands.mute)
            toggleMute();
        if (pictures && commands.screenshot)
            pictures->takeScreenshot();
        if (pictures && commands.clip)
            pictures->saveClip();
    }
    renderer.pressedKeys.clear();
    pause = afterPad(pause, game.pad.reading());
    if (game.pad.reading().inUse != padShown) {
        padShown = game.pad.reading().inUse;
        writeOverlayTexts(renderer.overlay);
    }
    pause = afterFocus(pause, renderer.window->hasFocus(), settings.pauseOnFocusLoss);
    if (!renderer.fullscreen) {
        const WindowSize now{renderer.currentWidth, renderer.currentHeight};
        if (isOpenableWindowSize(now))
            lastWindowedSize = now;
    }
    if (offer == NewWorldOffer::Asked && pauseScreen(pause) != PauseScreen::Paused)
        offer = NewWorldOffer::Offered; // going on takes the question back
    if (newWorldAsked())
        game.quit = true; // this run ends; the entry point starts the new world
    const bool runs = worldRuns(pause) && !newWorldAsked();
    if (runs)
        spawnClock.resume();
    else
        spawnClock.hold();
    if (!runs && game.sound)
        game.sound->silence(); // nothing is heard of a world that stands still
    if (pictures) {
        pictures->passRuns(runs);
        pictures->tell(std::cerr);
    }
    showOverlay(renderer);
    return runs;
}

void PlayControls::offerNewWorld(std::uint64_t depthFeet)
{
    pause.pausedByPlayer = true;
    offer = NewWorldOffer::Offered;
    continuedText = "This world was continued at " + std::to_string(depthFeet) + " ft.";
    showOverlay(*game.renderer);
}

void PlayControls::worldRenewed()
{
    pause = PauseState{};
    offer = NewWorldOffer::None;
    game.startMuted = mute; // the new world's sound as the player last set it
    showOverlay(*game.renderer);
}

void PlayControls::toggleFullscreen(Renderer& renderer)
{
    renderer.setFullscreen(!renderer.fullscreen);
    settings.fullscreen = renderer.fullscreen;
    save();
}

// A press of the mute key, paused or not; the choice is kept in the
// settings. Without an audio device there is nothing to mute.
void PlayControls::toggleMute()
{
    if (!game.sound || !game.sound->on())
        return;
    mute = !game.sound->muted();
    game.sound->setMuted(mute);
    settings.mute = mute;
    save();
}

void PlayControls::save()
{
    if (const auto problem = file.save(settings)) {
        std::cerr << file.terminalLine(*problem) << '\n';
        notify({*problem});
    }
}

void PlayControls::notify(const std::vector<std::string>& problems)
{
    if (problems.empty() || !game.renderer)
        return;
    std::vector<std::string> lines = toldProblems(problems, settingsNoticeProblems);
    // Each problem names the file; the count of the rest follows them.
    for (std::size_t i = 0; i < lines.size() && i < settingsNoticeProblems; ++i)
        lines[i] = file.noticeLine(lines[i]);
    game.renderer->overlay.notice.show(std::move(lines), settingsNoticeTime);
}

void PlayControls::showOverlay(Renderer& renderer) const
{
    Overlay& overlay = renderer.overlay;
    const PauseScreen screen = pauseScreen(pause);
    overlay.paused = screen == PauseScreen::Paused;
    overlay.help = screen == PauseScreen::Help;
    overlay.helpHint = firstStart && sinceStart.getElapsedTime().asSeconds() < helpHintSeconds;
    switch (offer) {
    case NewWorldOffer::Offered: overlay.worldLine = continuedText + "     N: a new world"; break;
    case NewWorldOffer::Asked:
        overlay.worldLine = "N again: give this world up for a new one (it is kept as world.save.previous)";
        break;
    default: overlay.worldLine.clear(); break;
    }
}

// The keys are those of the settings for the whole run: their texts are
// written again only when a pad comes or goes, whose controls they show
// while it is there.
void PlayControls::writeOverlayTexts(Overlay& overlay) const
{
    overlay.hintText = keysOf(settings.keys, Action::Help) + ": help";
    const PadBindings* pad = padShown ? &settings.pad : nullptr;
    overlay.pausedKeys = pausedLine(settings.keys, pad);
    overlay.closeHelp = keysOf(settings.keys, Action::Help) + " or " + keysOf(settings.keys, Action::Pause) +
                        (pad != nullptr ? " or " + padOf(*pad, PadAction::Help) : std::string()) +
                        ": back to the game";
    overlay.controls = padShown ? padControlLines(settings.pad, settings.keys) : controlLines(settings.keys);
}
