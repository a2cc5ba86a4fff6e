#!/usr/bin/env bash
# Fire sprayed straight up from the body lands on it and burns faster than a
# lack of air would: the window's edge flashes red and the health bar blinks.
# Once the fire is gone, the frame is as before.
# shellcheck source=tests/player_e2e/play.sh
source "$(dirname "$0")/../player_e2e/play.sh"
start_play

readonly EDGE_RED='r >= 150 && g <= 60 && b <= 60'
readonly TOP_EDGE="800 8 0 1"
shot="$PLAY_DIR/hit.png"

# shellcheck disable=SC2086 # the box is four numbers
if [ "$(count_matching "$(capture "$shot" && echo "$shot")" $TOP_EDGE "$EDGE_RED")" -eq 0 ]; then
  pass "no red edge before the fire"
else
  fail "a red edge before anything hurt"
fi

flashing() {
  # shellcheck disable=SC2086
  shows_at_least 4000 "$shot" $TOP_EDGE "$EDGE_RED" && [ "$(pixel "$shot" 45 83)" != "255,0,0" ]
}
xdotool key 6
point_at "$BODY_CENTRE_X" 10
xdotool mousedown 3
if hold_until 10 flashing; then
  pass "the edge flashes red and the health bar is out ($(pixel "$shot" 45 83) where it was red)"
else
  fail "no flash while burning (health bar at $(pixel "$shot" 45 83))"
fi
xdotool mouseup 3
point_at 600 "$BODY_CENTRE_Y"

calm() {
  # shellcheck disable=SC2086
  shows_none "$shot" $TOP_EDGE "$EDGE_RED" && [ "$(pixel "$shot" 45 83)" = "255,0,0" ]
}
if hold_until 10 calm; then pass "the flash ends and the health bar is back"; else fail "the flash went on"; fi
expect_pixel "white frame, top-left corner" "$shot" 148 48 "255,255,255"

close_and_expect_clean_exit
finish
