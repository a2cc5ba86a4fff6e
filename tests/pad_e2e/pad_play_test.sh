#!/usr/bin/env bash
# The game played with a pad that exists only in the test (pad_fixture.c):
# plugged in during play it walks the player at once; Start pauses and goes
# on; pulled out mid-play the game pauses and goes on with the keyboard;
# plugged in again, the right stick aims the beam straight down, away from
# the mouse pointer, and the right trigger digs there; the run's recording
# replays exactly. Then a game started with the pad already plugged in and
# mapped by hand in settings.ini: RB and LB step the material the swatch
# shows, Back shows the help with the pad's controls, X walks as mapped;
# while another window has the focus the stick walks no one, and with the
# focus back the same push walks. Last, a plain USB pad of another layout
# (its right stick on the joystick interface's axes 2 and 3, its triggers
# buttons), mapped by hand: its stick aims and its trigger button digs.
# shellcheck disable=SC2086 # the boxes are four numbers
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/../e2e/playing.sh"
: "${PAD_FIXTURE:?the pad_fixture program}" "${UMOCKDEV_WRAPPER:?umockdev-wrapper}"
: "${OTHER_WINDOW:?the other_window program}"


# The joystick interface's numbers for the Xbox 360 pad (xpad).
readonly LEFT_X=0 RIGHT_Y=4 RIGHT_TRIGGER=5 X_BUTTON=2 RB=5 LB=4 BACK=6 START=7
readonly FULL=32767

# pad_does LINE: one command to the fixture (see pad_fixture.c).
pad_does() {
  echo "$*" >&7
}

# start_game_with_pad [--plugged]: the game started as start_game starts
# it, inside the pad's test bed, the pad plugged in before the start or not.
# The fixture takes its commands from a pipe held open on descriptor 7.
# OpenAL is given its null output: probing ALSA does not survive umockdev's
# preloaded library.
games_with_pad=0
start_game_with_pad() {
  games_with_pad=$((games_with_pad + 1))
  local pipe="$PLAY_DIR/pad-$games_with_pad"
  mkfifo "$pipe"
  exec 7<>"$pipe"
  (cd "$STAGE" && XDG_STATE_HOME="$STATE_DIR" XDG_CONFIG_HOME="$PLAY_DIR/config" ALSOFT_DRIVERS=null \
    exec timeout -s KILL "$GAME_LIFETIME_LIMIT_SECONDS" "$UMOCKDEV_WRAPPER" "$PAD_FIXTURE" "$pipe" "$@" -- \
    "$GAME" --new --seed "$PLAY_SEED" 7>&-) 2>"$PLAY_DIR/game.log" &
  GAME_PID=$!
}


# plug_and_wait: the pad plugged in, and the game has opened it and read
# its state.
plug_and_wait() {
  local before
  before=$(times_read "the pad's state")
  pad_does plug
  hold_until 10 read_more_than "the pad's state" "$before" ||
    give_up "the game did not open the pad within 10 s of plugging it in"
}
# press BUTTON: held until the game has read it, as a finger holds it for a
# few passes, then let go until the game has read that too. The fixture
# hands out the pad's state, not a queue of events: a press and release
# between two of the game's reads would be one that never happened.
press() {
  set_button "$1" 1
  set_button "$1" 0
}
set_button() {
  local before
  before=$(times_read "button $1 $2")
  pad_does button "$1" "$2"
  hold_until 10 read_more_than "button $1 $2" "$before" || give_up "the game did not read button $1 $2 within 10 s"
}
times_read() {
  grep -c "pad_fixture: $1 was read" "$PLAY_DIR/game.log" || true
}
read_more_than() {
  [ "$(times_read "$1")" -gt "$2" ]
}

shot="$PLAY_DIR/now.png"
left_column() {
  sprite_box "$1" | cut -d' ' -f1
}
# walked_to_right_of COLUMN / walked_to_left_of COLUMN: the body's box has
# moved past COLUMN. Made for hold_until.
walked_to_right_of() {
  capture "$shot" && [ "$(sprite_box "$shot")" != none ] && [ "$(left_column "$shot")" -ge "$1" ]
}
walked_to_left_of() {
  capture "$shot" && [ "$(sprite_box "$shot")" != none ] && [ "$(left_column "$shot")" -le "$1" ]
}

start_game_with_pad
wait_for_window
# The pointer rests right of the body, level with it: the mouse aims right.
point_at 600 "$BODY_CENTRE_Y"
wait_until_landed
start_left=$(left_column "$PLAY_DIR/landing.png")

# Plugged in during play, the left stick walks at once.
pad_does plug
pad_does axis $LEFT_X $FULL
if hold_until 20 walked_to_right_of $((start_left + 40)); then
  pass "the pad plugged in during play walked the player right, from column $start_left to $(left_column "$shot")"
else
  fail "the left stick did not walk the player 40 columns right of $start_left (now: $(sprite_box "$shot"))"
fi
pad_does axis $LEFT_X 0
capture_settled "$shot" 10 || fail "the player did not stop once the stick was let go"
walked_left=$(left_column "$shot")

# Start pauses, and Start again goes on.
press $START
if hold_until 10 dimmed "$shot"; then pass "Start paused the game"; else fail "Start did not pause the game"; fi
expect_text "\"Paused\"" "$shot" 160 50 320 240
press $START
if hold_until 10 undimmed "$shot"; then pass "Start again went on"; else fail "Start again did not go on"; fi

# Pulled out mid-play, the pad pauses the game; Esc goes on, and the game
# runs on the keyboard: A walks left.
pad_does unplug
if hold_until 10 dimmed "$shot"; then pass "the pad pulled out paused the game"; else fail "the pad pulled out did not pause the game"; fi
xdotool key Escape
if hold_until 10 undimmed "$shot"; then pass "Esc went on without the pad"; else fail "Esc did not go on without the pad"; fi
xdotool keydown a
if hold_until 20 walked_to_left_of $((walked_left - 20)); then
  pass "the keyboard walked the player left without the pad, to column $(left_column "$shot")"
else
  fail "A did not walk the player left of $walked_left without the pad (now: $(sprite_box "$shot"))"
fi
xdotool keyup a
capture_settled "$shot" 10 || fail "the player did not stop once A was let go"

# Plugged in again: the right stick pushed down and let go aims straight
# down, though the pointer still rests to the right, and the aim point shows
# as a light ring in the ground, 60 cells under the body centre; the right
# trigger fires the beam there. Its red marks go into the ground under the
# body, lit by the flashlight, which follows the stick too.
read -r body_left _ _ _ <<<"$SETTLED_BOX"
readonly BEAM_BOX="21 25 $((body_left - 2)) $SURFACE_ROW"
readonly AIM_RING_BOX="15 15 $((body_left + 8 - 7)) $((BODY_CENTRE_Y + 60 - 7))"
readonly RING_WHITE='r >= 170 && g >= 170 && b >= 170'
plug_and_wait
if shows_none "$shot" $AIM_RING_BOX "$RING_WHITE"; then
  pass "no aim ring while the mouse aims"
else
  fail "an aim ring while the mouse aims"
fi
pad_does axis $RIGHT_Y $FULL
sleep 0.5
pad_does axis $RIGHT_Y 0
if hold_until 5 shows_at_least 8 "$shot" $AIM_RING_BOX "$RING_WHITE"; then
  pass "the aim ring shows under the body ($(count_matching "$shot" $AIM_RING_BOX "$RING_WHITE") light pixels)"
else
  fail "no aim ring under the body once the stick aimed down"
fi
pad_does axis $RIGHT_TRIGGER $FULL
if hold_until 10 shows_at_least 20 "$shot" $BEAM_BOX "$RED_MARK"; then
  pass "the right trigger dug where the stick aimed: $(count_matching "$shot" $BEAM_BOX "$RED_MARK") red pixels under the body"
else
  fail "no beam marks under the body while the stick aimed down and the trigger was held"
fi
pad_does axis $RIGHT_TRIGGER -$FULL

close_and_expect_clean_exit

# What the pad did is in the run's recording as keys and buttons would be:
# it replays exactly, without a pad.
status=0
(cd "$STAGE" && XDG_STATE_HOME="$STATE_DIR" timeout -s KILL 120 "$GAME" --replay "$STATE_DIR/cinderwell/last-run.cwrec" \
  --headless) >"$PLAY_DIR/replay.out" 2>"$PLAY_DIR/replay.err" || status=$?
line=$(cat "$PLAY_DIR/replay.out")
if [ "$status" -eq 0 ] && [[ $line == *"every checksum matched"* ]]; then
  pass "the run played with the pad replays: $line"
else
  fail "the run played with the pad does not replay: status $status: $line $(cat "$PLAY_DIR/replay.err")"
fi

# ---- a pad plugged in before the start, mapped by hand -----------------------

mkdir -p "$(dirname "$SETTINGS_FILE")"
# The game would pause without the focus; the last scene is about the input
# it must not take while it goes on, so the pause is switched off.
printf 'pad_walk_left = X\npause_on_focus_loss = no\n' >"$SETTINGS_FILE"
start_game_with_pad --plugged
wait_for_window
point_at 600 "$BODY_CENTRE_Y"
wait_until_landed

# RB twice: nothing, dirt, water; LB twice: back to nothing.
readonly SWATCH_X=53 SWATCH_Y=169 SLOT_HOLLOW="24,20,20" WATER="0,100,255"
press $RB
press $RB
expect_pixel_within 10 "the swatch after RB twice" "$shot" $SWATCH_X $SWATCH_Y "$WATER"
press $LB
press $LB
expect_pixel_within 10 "the swatch after LB twice" "$shot" $SWATCH_X $SWATCH_Y "$SLOT_HOLLOW"

# Back shows the help, with the pad's twelve lines of controls where the
# keyboard's page has eleven; Back again hides it.
readonly TWELFTH_LINE_BOX="130 18 40 312"
shows_help() {
  shows_pixel "$1" 427 123 "$WATER"
}
press $BACK
if hold_until 10 shows_help "$shot"; then pass "Back shows the help"; else fail "Back did not show the help"; fi
expect_text "the pad's last line of controls" "$shot" $TWELFTH_LINE_BOX
press $BACK
if hold_until 10 undimmed "$shot"; then pass "Back again hides the help"; else fail "the help stayed after Back again"; fi

# X, as settings.ini maps it, walks left.
capture_settled "$shot" 10 || fail "the player did not hold still"
read -r body_left _ _ _ <<<"$SETTLED_BOX"
set_button $X_BUTTON 1
if hold_until 20 walked_to_left_of $((body_left - 30)); then
  pass "X walked the player left, as mapped, to column $(left_column "$shot")"
else
  fail "X did not walk the player left of $body_left (now: $(sprite_box "$shot"))"
fi
set_button $X_BUTTON 0
capture_settled "$shot" 10 || fail "the player did not stop once X was let go"
before_focus_lost=$SETTLED_BOX

# Another window takes the focus: the stick pushed right walks no one.
open_other_window 850 300 200 200
pad_does axis $LEFT_X $FULL
sleep 2
capture "$shot"
box=$(sprite_box "$shot")
if [ "$box" = "$before_focus_lost" ]; then
  pass "without the focus the stick walked no one (the player stayed at $box)"
else
  fail "without the focus the player moved from $before_focus_lost to $box"
fi
# With the focus back, the stick still pushed walks.
xdotool windowfocus --sync "$WINDOW_ID"
read -r unfocused_left _ _ _ <<<"$before_focus_lost"
if hold_until 10 walked_to_right_of $((unfocused_left + 20)); then
  pass "with the focus back the stick walks"
else
  fail "with the focus back the stick did not walk (now: $(sprite_box "$shot"))"
fi
pad_does axis $LEFT_X 0

close_and_expect_clean_exit
close_other_window

# ---- a pad of another layout, mapped by hand -----------------------------------

readonly GENERIC_RIGHT_Y=3 GENERIC_RIGHT_TRIGGER=7
# Its buttons 8 and 9 are Select and Start; 6 and 7, where xpad has Back and
# Start, are its triggers.
printf 'pad_aim = AxisZ, AxisR\npad_beam = Button7\npad_spray = Button6\npad_pause = Button9\npad_help = Button8\n' \
  >"$SETTINGS_FILE"
start_game_with_pad --plugged --generic
wait_for_window
point_at 600 "$BODY_CENTRE_Y"
wait_until_landed
readonly START_AIM_RING_BOX="15 15 $((BODY_CENTRE_X - 7)) $((BODY_CENTRE_Y + 60 - 7))"
readonly START_BEAM_BOX="21 25 $((BODY_CENTRE_X - 10)) $SURFACE_ROW"
pad_does axis $GENERIC_RIGHT_Y $FULL
if hold_until 10 shows_at_least 8 "$shot" $START_AIM_RING_BOX "$RING_WHITE"; then
  pass "the other layout's stick, mapped as AxisZ, AxisR, aims down"
else
  fail "no aim ring under the body with the other layout's stick pushed down"
fi
set_button $GENERIC_RIGHT_TRIGGER 1
if hold_until 10 shows_at_least 20 "$shot" $START_BEAM_BOX "$RED_MARK"; then
  pass "its trigger button, mapped as Button7, digs where the stick aims"
else
  fail "no beam marks under the body with the other layout's trigger button held"
fi
set_button $GENERIC_RIGHT_TRIGGER 0

close_and_expect_clean_exit
finish
