#!/usr/bin/env bash
# The world outlives the window. A world played (water sprayed, a hole dug,
# a walk) and closed is there again on the next start: paused, showing the
# same world, depth and player as the last frame before closing, with a line
# that it was continued; Esc goes on. N twice, or --new, starts a new world
# and keeps the old one as world.save.previous; SIGTERM saves as closing
# does; a folder that cannot be written leaves the last save as it was, with
# one line; a damaged save is named, kept aside byte for byte, and a new
# world begins.
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/playing.sh"

readonly KEPT="$STATE_DIR/cinderwell"
readonly SAVE="$KEPT/world.save"
# The world above the pause screen's texts, and the depth under the world.
readonly TOP_OF_WORLD="500x180+150+50"
readonly DEPTH_BOX="200x40+150+548"
# The open sky over the dirt band: a new world has no water there.
readonly SKY="220 48 428 52" # right of the player, where the water goes
readonly WORLD_LINE_BOX="500 24 150 370"

water_in_sky() { count_matching "$1" $SKY "$WATER_BLUE"; }

# expect_replays WHAT RECORDING: a continued run's recording carries the world
# it started from, and replays on its own with every checksum matching, the
# save gone.
expect_replays() {
  local line status=0
  line=$(cd "$PLAY_DIR" && XDG_STATE_HOME="$PLAY_DIR/no_state" "$GAME" --replay "$2" --headless 2>&1) || status=$?
  if [ "$status" -eq 0 ] && [[ "$line" == *"a world continued from its save"*"every checksum matched"* ]]; then
    pass "$1 replays on its own: $line"
  else
    fail "$1 does not replay (status $status): $line"
  fi
}

# The game itself, below the time limit that start_game puts over it.
game_process() {
  cat "/proc/$GAME_PID/task/$GAME_PID/children"
}

unwritable=""
make_unwritable() {
  if [ "$(id -u)" -eq 0 ]; then chattr +i "$1"; else chmod a-w "$1"; fi
  unwritable=$1
}
make_writable() {
  if [ -z "$unwritable" ]; then return; fi
  if [ "$(id -u)" -eq 0 ]; then chattr -i "$unwritable"; else chmod u+w "$unwritable"; fi
  unwritable=""
}
trap 'make_writable; clean_up' EXIT

# expect_same WHAT A B BOX: the box shows the same pixels in both pictures.
expect_same() {
  local differing
  differing=$(differing_pixels "$2" "$3" "$4")
  if [ "$differing" = 0 ]; then pass "$1 as it was"; else fail "$1: $differing pixels differ ($4)"; fi
}

# --- a world played and closed -------------------------------------------------
start_play
point_at 250 160
xdotool mousedown 1
sleep 1.5
xdotool mouseup 1
xdotool keydown a
sleep 0.5
xdotool keyup a
xdotool keydown 3
sleep 0.25
xdotool keyup 3
point_at 650 60
xdotool mousedown 3
hold_until 10 shows_at_least 20 "$PLAY_DIR/now.png" $SKY "$WATER_BLUE" || give_up "no water was sprayed"
xdotool mouseup 3
point_at 600 "$BODY_CENTRE_Y"
# Paused, the last frame holds still while it is read and the window closes.
xdotool key Escape
hold_until 10 dimmed "$PLAY_DIR/left.png" || give_up "Esc did not pause"
sleep 0.5
capture "$PLAY_DIR/left.png"
close_and_expect_clean_exit
if [ -s "$SAVE" ]; then pass "closing saved the world ($(stat -c %s "$SAVE") bytes)"; else give_up "no save after closing"; fi
if ! grep -q "world" "$PLAY_DIR/game.log"; then pass "nothing said of the world on a good save"; else fail "said: $(cat "$PLAY_DIR/game.log")"; fi

# --- the next start goes on with it ----------------------------------------------
start_game_on_kept_world "$STAGE" --record "$PLAY_DIR/continued.cwrec"
wait_for_window
point_at 600 "$BODY_CENTRE_Y"
hold_until 20 dimmed "$PLAY_DIR/continued.png" || give_up "the continued world did not start paused"
sleep 1
capture "$PLAY_DIR/continued.png"
pass "the continued world starts paused"
expect_same "the world and the player" "$PLAY_DIR/left.png" "$PLAY_DIR/continued.png" "$TOP_OF_WORLD"
expect_same "the depth" "$PLAY_DIR/left.png" "$PLAY_DIR/continued.png" "$DEPTH_BOX"
expect_text "the line that the world was continued" "$PLAY_DIR/continued.png" $WORLD_LINE_BOX
expect_no_text "such a line before closing" "$PLAY_DIR/left.png" $WORLD_LINE_BOX
xdotool key Escape
if hold_until 10 undimmed "$PLAY_DIR/now.png"; then pass "Esc goes on"; else fail "Esc did not go on"; fi

# --- N, twice, gives it up for a new world -----------------------------------------
xdotool key Escape
hold_until 10 dimmed "$PLAY_DIR/now.png" || give_up "Esc did not pause again"
xdotool key n
sleep 1
if undimmed "$PLAY_DIR/now.png"; then fail "one N gave the world up"; else pass "one N only asks"; fi
xdotool key n
hold_until 20 undimmed "$PLAY_DIR/renewed.png" || give_up "N twice did not start a new world"
sleep 1
capture "$PLAY_DIR/renewed.png"
if [ "$(water_in_sky "$PLAY_DIR/renewed.png")" -eq 0 ]; then pass "N twice: a new world, no water in its sky"; else fail "N twice: the sprayed water is still there"; fi
cp "$SAVE" "$PLAY_DIR/given_up.save"
close_and_expect_clean_exit
if cmp -s "$KEPT/world.save.previous" "$PLAY_DIR/given_up.save"; then
  pass "the world given up is kept as world.save.previous"
else
  fail "world.save.previous is not the world given up"
fi
expect_replays "--record of the continued world" "$PLAY_DIR/continued.cwrec"
status=0
line=$(cd "$PLAY_DIR" && "$GAME" --replay "$PLAY_DIR/continued.cwrec" --export "$PLAY_DIR/continued.gif" 2>"$PLAY_DIR/export.log") || status=$?
if [ "$status" -eq 0 ] && [ "$(identify "$PLAY_DIR/continued.gif" | wc -l)" -ge 1 ]; then
  pass "the continued run exports as a clip: $line"
else
  fail "the continued run does not export (status $status): $line $(cat "$PLAY_DIR/export.log")"
fi

# --- --new starts a new world and keeps the last as .previous --------------------------
cp "$SAVE" "$PLAY_DIR/before_new.save"
start_game "$STAGE"
wait_for_window
if hold_until 20 undimmed "$PLAY_DIR/now.png"; then pass "--new starts at once, not paused"; else fail "--new started paused"; fi
close_and_expect_clean_exit
if cmp -s "$KEPT/world.save.previous" "$PLAY_DIR/before_new.save" && ! cmp -s "$SAVE" "$PLAY_DIR/before_new.save"; then
  pass "--new: a new world saved, the old one kept as world.save.previous"
else
  fail "--new did not keep the old world as world.save.previous"
fi

# --- SIGTERM saves too ----------------------------------------------------------------
cp "$SAVE" "$PLAY_DIR/before_term.save"
start_game_on_kept_world "$STAGE"
wait_for_window
hold_until 20 dimmed "$PLAY_DIR/now.png" || give_up "the continued world did not start paused"
xdotool key Escape
hold_until 10 undimmed "$PLAY_DIR/now.png" || give_up "Esc did not go on"
sleep 1
kill -s TERM "$(game_process)"
if wait_for_exit "$CLOSE_LIMIT_SECONDS" && [ "$EXIT_STATUS" -eq 143 ]; then pass "SIGTERM: exit status 143"; else fail "SIGTERM: exit status ${EXIT_STATUS:-none}"; fi
if [ -s "$SAVE" ] && ! cmp -s "$SAVE" "$PLAY_DIR/before_term.save"; then pass "SIGTERM saved the world"; else fail "SIGTERM did not save the world"; fi
expect_replays "the continued run's last-run file" "$STATE_DIR/cinderwell/last-run.cwrec"

# --- a folder that cannot be written leaves the last save as it was -------------------------
cp "$SAVE" "$PLAY_DIR/before_locked.save"
start_game_on_kept_world "$STAGE"
wait_for_window
hold_until 20 dimmed "$PLAY_DIR/now.png" || give_up "the continued world did not start paused"
xdotool key Escape
sleep 1
make_unwritable "$KEPT"
close_and_expect_clean_exit
make_writable
lines=$(grep -c "world" "$PLAY_DIR/game.log" || true)
if [ "$lines" -eq 1 ] && grep -q "world.save: the world cannot be saved (.*); the last save stays as it was" "$PLAY_DIR/game.log"; then
  pass "one line: $(grep world "$PLAY_DIR/game.log")"
else
  fail "$lines lines: $(cat "$PLAY_DIR/game.log")"
fi
if cmp -s "$SAVE" "$PLAY_DIR/before_locked.save"; then pass "the last save is as it was"; else fail "the last save changed"; fi
if [ -z "$(find "$KEPT" -name '.world.save.new-*')" ]; then pass "no half-written file left"; else fail "a temporary file was left"; fi

# --- a damaged save is named, kept aside, and a new world begins ---------------------------
head -c 5000 "$PLAY_DIR/before_locked.save" >"$SAVE"
cp "$SAVE" "$PLAY_DIR/damaged.save"
start_game_on_kept_world "$STAGE"
wait_for_window
if hold_until 20 undimmed "$PLAY_DIR/now.png"; then pass "a new world begins, not paused"; else fail "the damaged save's start is paused"; fi
lines=$(grep -c "world" "$PLAY_DIR/game.log" || true)
if [ "$lines" -eq 1 ] && grep -q "world.save: is cut short: .*; it is kept as .*world.save.damaged and a new world begins" "$PLAY_DIR/game.log"; then
  pass "one line: $(grep world "$PLAY_DIR/game.log")"
else
  fail "$lines lines: $(cat "$PLAY_DIR/game.log")"
fi
if cmp -s "$KEPT/world.save.damaged" "$PLAY_DIR/damaged.save"; then pass "kept aside byte for byte"; else fail "world.save.damaged is not the damaged save"; fi
close_and_expect_clean_exit
finish
