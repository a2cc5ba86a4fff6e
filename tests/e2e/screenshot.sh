#!/usr/bin/env bash
# Takes a picture of the running game for the documentation:
#   with_xvfb.sh tests/e2e/screenshot.sh OUTPUT.png
# with GAME, STAGE and REQUEST_CLOSE set as for the end-to-end tests. The
# pointer is put below and right of the player so the flashlight shows.
source "$(dirname "$0")/playing.sh"

output=$1
start_game "$STAGE"
wait_for_window
xdotool mousemove --window "$WINDOW_ID" 520 330
sleep 3 # let water settle and the frame rate figure fill up
capture_ready_picture "$output"
close_and_expect_clean_exit
finish
