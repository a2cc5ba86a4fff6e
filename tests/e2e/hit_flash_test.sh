#!/usr/bin/env bash
# Fire sprayed straight up from the body lands in its top rows and burns
# faster than a lack of air would: the window's edge flashes red and the
# health bar blinks.
# Once the fire is gone, the frame is as before.
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/playing.sh"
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

# Burning on every pass keeps the flash at its start, where the bar is out;
# should it come and go, the red edge and a frame with the bar out are looked
# for across the captures.
edge_seen=no bar_out_seen=no
flashing() {
  capture "$shot" || return 1
  # shellcheck disable=SC2086
  [ "$(count_matching "$shot" $TOP_EDGE "$EDGE_RED")" -ge 4000 ] || return 1
  edge_seen=yes
  if [ "$(pixel "$shot" 45 83)" != "255,0,0" ]; then bar_out_seen=yes; fi
  [ "$bar_out_seen" = yes ]
}
# The digit keys are read as held, once a pass: held long enough to be seen.
xdotool keydown 6
sleep 0.25
xdotool keyup 6
point_at "$BODY_CENTRE_X" 10
xdotool mousedown 3
hold_until 15 flashing || true
if [ "$edge_seen" = yes ]; then pass "the window's edge flashes red"; else fail "no red edge while burning"; fi
if [ "$bar_out_seen" = yes ]; then pass "the health bar blinks"; else fail "the health bar did not blink while the edge was red"; fi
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
