#!/usr/bin/env bash
# Key 3 chooses water; holding the right button aimed level to the right
# sprays blue water into the open band above the ground, where it falls and
# settles on the surface.
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/../e2e/playing.sh"
start_play

# Right of the gun: the air (well above the surface) and the surface's top rows.
readonly AIR_BOX="200 41 448 52"
readonly SURFACE_BOX="200 7 448 $((SURFACE_ROW - 7))"

point_at 600 "$BODY_CENTRE_Y"
xdotool keydown 3
sleep 0.25
xdotool keyup 3

shot="$PLAY_DIR/spray.png"
capture "$shot"
# shellcheck disable=SC2086 # the boxes are four numbers
blue=$(count_matching "$shot" $AIR_BOX "$WATER_BLUE")
if [ "$blue" -eq 0 ]; then pass "no water in the air before spraying"; else fail "$blue blue pixels before spraying"; fi

xdotool mousedown 3
# shellcheck disable=SC2086
if hold_until 10 shows_at_least 10 "$shot" $AIR_BOX "$WATER_BLUE"; then sprayed=yes; else sprayed=no; fi
xdotool mouseup 3
# shellcheck disable=SC2086
if [ "$sprayed" = yes ]; then
  pass "blue water sprayed into the air ($(count_matching "$shot" $AIR_BOX "$WATER_BLUE") pixels)"
else
  fail "no blue water in the air while the right button was held"
fi

water_settled() {
  # shellcheck disable=SC2086
  shows_none "$shot" $AIR_BOX "$WATER_BLUE" && [ "$(count_matching "$shot" $SURFACE_BOX "$WATER_BLUE")" -ge 10 ]
}
# shellcheck disable=SC2086
if hold_until 10 water_settled; then
  pass "the water fell and lies on the surface ($(count_matching "$shot" $SURFACE_BOX "$WATER_BLUE") pixels)"
else
  fail "the water did not fall to the surface: $(count_matching "$shot" $AIR_BOX "$WATER_BLUE") blue pixels still in the air"
fi

finish
