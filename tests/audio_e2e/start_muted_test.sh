#!/usr/bin/env bash
# Started with --mute, the game is silent while the beam digs, until M turns
# the sound on.
# shellcheck source=tests/audio_e2e/hearing.sh
source "$(dirname "$0")/hearing.sh"
start_game "$STAGE" --mute
wait_for_window
point_at 300 300
wait_until_landed

xdotool mousedown 1
listen "muted-from-the-start" 1.2
xdotool keydown m
sleep 0.25
xdotool keyup m
listen "after-M" 1.2
xdotool mouseup 1

close_and_read_back
expect_silence muted-from-the-start
expect_sound after-M
finish
