#!/usr/bin/env bash
# Starts the game as a player would, from its staged folder, and checks the
# first complete picture: the world in its white frame, the health and air
# bars, the frame rate and depth texts, no credit line; then closes it with the
# window's close button. Arguments other than -showauthor are ignored.
source "$(dirname "$0")/playing.sh"

shot="$PLAY_DIR/first_frame.png"
start_game "$STAGE" -ShowAuthor --showauthor extra
wait_for_window
capture_ready_picture "$shot"

expect_pixel "white frame, top-left corner" "$shot" 148 48 "255,255,255"
expect_pixel "white frame, bottom-right corner" "$shot" 651 551 "255,255,255"
expect_world_colours "$shot"
expect_pixel "red health bar" "$shot" 45 83 "255,0,0"
expect_pixel "health bar outline" "$shot" 39 83 "255,255,255"
expect_pixel "teal air bar" "$shot" 45 98 "0,128,128"
expect_pixel "air bar outline" "$shot" 39 98 "255,255,255"
expect_text "frame rate text" "$shot" 100 20 0 0
expect_text "depth text" "$shot" 200 24 150 553
expect_no_text "credit line" "$shot" 190 20 600 580

close_and_expect_clean_exit
finish
