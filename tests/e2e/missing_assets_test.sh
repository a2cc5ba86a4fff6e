#!/usr/bin/env bash
# Started from a folder with no Graphics/, Font/ or Shaders/, and with none
# beside the program either, the game still runs: the world and the bars
# show (they need no files), the graphics library names each missing file on
# stderr, the world is drawn without the flashlight, and the game closes
# cleanly.
source "$(dirname "$0")/playing.sh"
game_alone

empty="$PLAY_DIR/no_assets"
mkdir "$empty"
shot="$PLAY_DIR/missing_assets.png"
start_game "$empty"
wait_for_window
capture_ready_picture "$shot"

expect_pixel "white frame, top-left corner" "$shot" 148 48 "255,255,255"
expect_world_colours "$shot"
expect_pixel "red health bar" "$shot" 45 83 "255,0,0"
expect_pixel "teal air bar" "$shot" 45 98 "0,128,128"
expect_reported "Font/ModernAntiqua.ttf"
expect_reported "Graphics/GUI/health.png"
expect_reported "Shaders/flashlight.sfx"

close_and_expect_clean_exit
finish
