#!/usr/bin/env bash
# The real game heard through the real mixer: silent while the player stands
# still, the beam heard while the left button digs, the spray while the right
# button sprays water, and silence again, digging and spraying, once M has
# muted it.
# shellcheck source=tests/audio_e2e/hearing.sh
source "$(dirname "$0")/hearing.sh"
start_game "$STAGE" --seed "$PLAY_SEED"
wait_for_window
point_at 600 "$BODY_CENTRE_Y"
capture_ready_picture "$PLAY_DIR/first.png"

# The run's first enemy (QUIET_SEED) comes 20 s of play into the run, and is
# heard from afar: the quiet is listened for from the first complete frame,
# and only within the first 19.5 seconds of sound.
listen standing 1.5
read -r from to < <(window standing)
to=$(awk -v t="$to" 'BEGIN { print (t > 19.5 ? 19.5 : t) }')
if awk -v f="$from" -v t="$to" -v s="$SETTLE" 'BEGIN { exit !(t - f - s < 0.5) }'; then
  give_up "the first frame came too late ($from s into the run) to listen before the first enemy"
fi
WINDOWS+=("standing-early $from $to")
wait_until_landed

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
expect_silence standing-early
expect_sound digging
expect_sound spraying
expect_silence muted-digging
expect_silence muted-spraying
finish
