#!/usr/bin/env bash
# The real game heard through the real mixer: silent while the player stands
# still, the beam heard while the left button digs, the spray while the right
# button sprays water, and silence again, digging and spraying, once M has
# muted it.
# shellcheck source=tests/audio_e2e/hearing.sh
source "$(dirname "$0")/hearing.sh"
start_play

# The first enemy comes 10 to 20 seconds into the run; the quiet window is
# taken well before that.
listen standing 1.5
if awk -v t="$(window standing | cut -d' ' -f2)" 'BEGIN { exit !(t > 9.5) }'; then
  give_up "the player landed too late ($(window standing)) to listen before the first enemy"
fi

point_at 300 300 # down and to the left, into the ground
xdotool mousedown 1
listen digging 1.5
xdotool mouseup 1

point_at 600 "$BODY_CENTRE_Y" # level to the right, into the open band
xdotool keydown 3
sleep 0.25
xdotool keyup 3
xdotool mousedown 3
listen spraying 1.5
xdotool mouseup 3

xdotool keydown m
sleep 0.25
xdotool keyup m
sleep 0.3
xdotool mousedown 1
listen "muted-digging" 1.2
xdotool mouseup 1
xdotool mousedown 3
listen "muted-spraying" 1.2
xdotool mouseup 3

close_and_read_back
expect_silence standing
expect_sound digging
expect_sound spraying
expect_silence muted-digging
expect_silence muted-spraying
finish
