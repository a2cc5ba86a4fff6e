#!/usr/bin/env bash
# The digit keys choose what the right button sprays, and the left inventory
# panel shows the choice: key 3 fills its top slot with water's blue, key 1
# empties it again.
source "$(dirname "$0")/playing.sh"

readonly SWATCH_X=53 SWATCH_Y=169 # middle of the top slot of the left panel
readonly SLOT_HOLLOW="24,20,20"
readonly WATER="0,100,255"

shot="$PLAY_DIR/inventory.png"

# press_until KEY COLOUR: holds KEY until the swatch shows COLOUR (10 s at
# most).
press_until() {
  local key=$1 expected=$2
  xdotool keydown "$key"
  hold_until 10 shows_pixel "$shot" "$SWATCH_X" "$SWATCH_Y" "$expected" || true
  xdotool keyup "$key"
  expect_pixel "slot after key $key" "$shot" "$SWATCH_X" "$SWATCH_Y" "$expected"
}

start_game "$STAGE"
wait_for_window
point_at 600 "$BODY_CENTRE_Y"
capture_ready_picture "$shot"
expect_pixel "empty slot at the start" "$shot" "$SWATCH_X" "$SWATCH_Y" "$SLOT_HOLLOW"

press_until 3 "$WATER"
expect_pixel "slot rim around the swatch" "$shot" 38 159 "12,10,10"
expect_pixel "world frame unchanged" "$shot" 148 48 "255,255,255"
press_until 1 "$SLOT_HOLLOW"

close_and_expect_clean_exit
finish
