#!/usr/bin/env bash
# Esc stops the world as it stands: water poured just before keeps its place,
# the picture shows "Paused", and a pause longer than any spawn interval
# brings no enemy when the game goes on. A drill enemy on screen stops too,
# and a second Esc sets everything going again.
# shellcheck disable=SC2086,SC2119 # boxes are four numbers; enemy_in_sight looks about the enemy

# The run's seed draws a spawn interval of 19.95 s, the first enemy coming in
# from the left edge through the open sky, slow (0.52 cells a pass): it is in
# sight for many seconds, and on time it comes long after a pause that did
# not count.
PLAY_SEED=1374054
readonly SPAWN_INTERVAL_MS=19951
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/playing.sh"
: "${FIND_ENEMY:?the find_enemy program}"

readonly WORLD_BOX="500x500+150+50"
readonly PAUSED_TEXT_BOX="160 50 320 240"

# world_differs A B -> the number of world pixels that differ between two shots.
world_differs() {
  differing_pixels "$1" "$2" "$WORLD_BOX"
}


press_escape_until() {
  local state=$1 shot=$2
  xdotool key Escape
  hold_until 10 "$state" "$shot"
}

# Until the window has the focus the game stands still, its spawn clock too;
# the pause comes as soon as it has it.
start_game "$STAGE" --seed "$PLAY_SEED"
wait_for_window
focused=$(now_ms)
xdotool key Escape
before_pause=$(($(now_ms) - focused))
first="$PLAY_DIR/paused_first.png"
later="$PLAY_DIR/paused_later.png"
shot="$PLAY_DIR/now.png"
hold_until 10 dimmed "$first" || give_up "Esc did not dim the picture"
pass "Esc dimmed the picture"
expect_text "\"Paused\"" "$first" $PAUSED_TEXT_BOX

# Longer than the longest spawn interval (20 s), this run's too.
sleep 22
capture "$later"
moved=$(world_differs "$first" "$later")
if [ "$moved" = 0 ]; then pass "22 s later the paused world is the same"; else fail "$moved world pixels changed while paused"; fi

press_escape_until undimmed "$shot" || give_up "a second Esc did not bring the picture back"
pass "a second Esc goes on"
resumed=$(now_ms)
# Had the pause counted, the spawn clock would have run out long ago and the
# enemy would come at once. Without it the clock had counted about
# before_pause ms, the time the game took to see the Esc besides: watch until
# five seconds, ample room for that, before the run's interval could have run
# out.
watch_ms=$((SPAWN_INTERVAL_MS - before_pause - 5000))
seen=no
while [ $(($(now_ms) - resumed)) -lt "$watch_ms" ]; do
  if enemy_in_sight; then seen=yes; break; fi
  sleep 0.1
done
if [ "$seen" = no ]; then
  pass "no enemy within $watch_ms ms of going on"
else
  fail "an enemy came $(($(now_ms) - resumed)) ms after the pause ended: the pause counted toward the spawn"
fi

world_moves() {
  capture "$later" && [ "$(world_differs "$first" "$later")" -gt 0 ]
}

# pause_and_go_on SECONDS WHILE STOOD_STILL GOES_ON: Esc pauses the game (WHILE
# says what is going on, for the messages), the world stands still for
# SECONDS, and after a second Esc it moves again; passes with the last two
# texts.
pause_and_go_on() {
  local seconds=$1 while=$2 stood_still=$3 goes_on=$4 moved
  press_escape_until dimmed "$first" || give_up "Esc did not pause$while"
  sleep "$seconds"
  capture "$later"
  moved=$(world_differs "$first" "$later")
  if [ "$moved" = 0 ]; then pass "$stood_still"; else fail "$moved world pixels changed while paused$while"; fi
  press_escape_until undimmed "$first" || give_up "Esc did not end the pause"
  if hold_until 5 world_moves; then pass "$goes_on"; else fail "nothing moved after the second Esc"; fi
}

# Water sprayed into the air, still falling when the pause begins, keeps its
# place. The player landed in the run's first passes; it is not looked for in
# the open band, which the first enemy may be crossing by now.
point_at 600 "$BODY_CENTRE_Y"
# The digit keys are read as held, once a pass: held long enough to be seen.
xdotool keydown 3
sleep 0.25
xdotool keyup 3
xdotool mousedown 3
hold_until 10 shows_at_least 20 "$shot" 248 41 200 52 "$WATER_BLUE" || give_up "no water was sprayed"
xdotool mouseup 3
pause_and_go_on 2 "" "the water poured just before stood still" "after Esc the world goes on"

# An enemy on screen stops with everything else, and goes on after Esc.
hold_until 40 enemy_in_sight || give_up "no enemy came within 40 s"
pause_and_go_on 1.5 " with an enemy in sight" "the enemy at world ($ex, $ey) and the world stood still" \
  "after Esc the enemy and the world go on"

# Closing the window quits at once, paused or not.
press_escape_until dimmed "$first" || give_up "Esc did not pause"
close_and_expect_clean_exit
finish
