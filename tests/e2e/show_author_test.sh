#!/usr/bin/env bash
# With -showauthor anywhere on the command line the credit line appears near
# the bottom-right corner.
source "$(dirname "$0")/playing.sh"

shot="$PLAY_DIR/show_author.png"
start_game "$STAGE" --windowed -showauthor
wait_for_window
capture_ready_picture "$shot"

expect_pixel "white frame, top-left corner" "$shot" 148 48 "255,255,255"
expect_text "credit line" "$shot" 190 20 600 580

close_and_expect_clean_exit
finish
