/*
 * Pure steps from one pause state to the next: the after functions take the state by value and
 * return the changed copy, which the caller must store. worldRuns and pauseScreen are worked out
 * from the flags afresh on each call.
 */
#include "PauseLogic.h"

bool worldRuns(const PauseState& state)
{
    return !state.pausedByPlayer && !state.helpShown && !state.focusLost;
}

PauseScreen pauseScreen(const PauseState& state)
{
    // Tested first, so help covers a pause that is still set beneath it, and that pause shows
    // again once help closes.
    if (state.helpShown)
        return PauseScreen::Help;
    return worldRuns(state) ? PauseScreen::None : PauseScreen::Paused;
}

PauseState afterPauseKey(PauseState state)
{
    if (state.helpShown)
        state.helpShown = false;
    else
        state.pausedByPlayer = !state.pausedByPlayer;
    return state;
}

PauseState afterHelpKey(PauseState state)
{
    state.helpShown = !state.helpShown;
    return state;
}

PauseState afterPad(PauseState state, const PadReading& pad)
{
    if (pad.wasPressed(PadAction::Pause))
        state = afterPauseKey(state);
    if (pad.wasPressed(PadAction::Help))
        state = afterHelpKey(state);
    // Set after the presses and not toggled, so a Pause press in the same reading cannot undo it.
    if (pad.unplugged)
        state.pausedByPlayer = true;
    return state;
}

PauseState afterFocus(PauseState state, bool hasFocus, bool pauseOnFocusLoss)
{
    state.focusLost = pauseOnFocusLoss && !hasFocus;
    return state;
}

KeyCommands commandsOf(sf::Keyboard::Key pressed, const KeyBindings& keys)
{
    return {keys.binds(Action::Pause, pressed), keys.binds(Action::Help, pressed),
            keys.binds(Action::Fullscreen, pressed), keys.binds(Action::Mute, pressed),
            keys.binds(Action::Screenshot, pressed), keys.binds(Action::Clip, pressed)};
}

NewWorldOffer afterKeyWhilePaused(NewWorldOffer offer, bool newWorldKey)
{
    switch (offer) {
    case NewWorldOffer::Offered: return newWorldKey ? NewWorldOffer::Asked : offer;
    case NewWorldOffer::Asked: return newWorldKey ? NewWorldOffer::Confirmed : NewWorldOffer::Offered;
    // None and Confirmed ignore keys; a confirmed choice cannot be taken back here.
    default: return offer;
    }
}
