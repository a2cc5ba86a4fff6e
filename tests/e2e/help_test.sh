#!/usr/bin/env bash
# F1 shows the help over the dimmed world and stops the world; F1 again hides
# it. On a first start (no settings file) "F1: help" shows in the right
# margin for the first seconds and nothing else of the frame changes.
# shellcheck disable=SC2086 # the boxes are four numbers
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/playing.sh"

readonly CONTROLS_BOX="120 18 180 70"  # "walk left / right" on the help page
readonly HINT_BOX="80 24 668 54"       # "F1: help" right of the world
readonly WATER_SWATCH="427 123"        # the help page's swatch of water
shot="$PLAY_DIR/help.png"
later="$PLAY_DIR/help_later.png"

start_game "$STAGE"
wait_for_window
point_at 600 "$BODY_CENTRE_Y"
capture_ready_picture "$shot"
expect_text "first-start hint" "$shot" $HINT_BOX
expect_pixel "white frame, top-left corner" "$shot" 148 48 "255,255,255"
expect_no_text "help page" "$shot" $CONTROLS_BOX

shows_help() {
  shows_pixel "$1" $WATER_SWATCH "0,100,255"
}
shows_world() {
  shows_pixel "$1" 148 48 "255,255,255"
}

xdotool key F1
if hold_until 20 shows_help "$shot"; then pass "F1 shows the help page"; else fail "no help page after F1"; fi
expect_text "the controls on the help page" "$shot" $CONTROLS_BOX
sleep 1
capture "$later"
moved=$(differing_pixels "$shot" "$later" 500x500+150+50)
if [ "$moved" = 0 ]; then pass "the world stands still under the help"; else fail "$moved pixels changed under the help"; fi

xdotool key F1
if hold_until 20 shows_world "$shot"; then pass "F1 again hides the help"; else fail "the help stayed after a second F1"; fi
expect_no_text "help page" "$shot" $CONTROLS_BOX

# The hint goes after its seconds; the file is not written by a start alone.
hint_gone() {
  capture "$1" && [ "$(bright_share "$1" $HINT_BOX)" = 0 ]
}
if hold_until 20 hint_gone "$shot"; then pass "the hint went"; else fail "the hint stayed 20 s"; fi
if [ ! -e "$SETTINGS_FILE" ]; then pass "no settings file written"; else fail "a settings file was written without a change"; fi

close_and_expect_clean_exit
finish
