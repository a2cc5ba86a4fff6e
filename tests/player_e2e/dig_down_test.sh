#!/usr/bin/env bash
# Digging down, sweeping the beam from side to side under the body so that it
# can drop into the shaft, makes the depth figure grow: the depth text gains
# a digit and so reaches further right.
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/../e2e/playing.sh"
start_play

readonly DEPTH_BOX="200 24 150 553" # below the frame's white edge

# depth_text_end FILE -> the rightmost column of the depth text's light glyphs.
depth_text_end() {
  # shellcheck disable=SC2086 # the box is four numbers
  pixels "$1" $DEPTH_BOX | awk '$3 + $4 + $5 > 450 && $1 > end { end = $1 } END { print end + 0 }'
}

before="$PLAY_DIR/depth_before.png"
shot="$PLAY_DIR/depth.png"
capture "$before"
start_end=$(depth_text_end "$before")
if [ "$start_end" -gt 150 ]; then pass "depth text drawn (ends at column $start_end)"; else fail "no depth text before digging"; fi

sweep_and_look() {
  local x
  for x in $(seq 300 12 516) $(seq 516 -12 300); do
    point_at "$x" 540
    sleep 0.03
  done
  capture "$shot" || return 1
  [ "$(depth_text_end "$shot")" -ge $((start_end + 5)) ]
}

xdotool mousedown 1
if hold_until 60 sweep_and_look; then grew=yes; else grew=no; fi
xdotool mouseup 1

if [ "$grew" = yes ]; then
  pass "the depth figure grew: its text now ends at column $(depth_text_end "$shot"), was $start_end"
else
  fail "the depth text still ends at column $(depth_text_end "$shot") (was $start_end)"
fi
# shellcheck disable=SC2086
if [ "$(pixels "$before" $DEPTH_BOX | md5sum)" != "$(pixels "$shot" $DEPTH_BOX | md5sum)" ]; then
  pass "the depth text region changed"
else
  fail "the depth text region looks the same"
fi

finish
