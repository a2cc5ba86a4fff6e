#!/usr/bin/env bash
# A pictures folder that is a file: F12 gives one line naming the path, on
# stderr and in the margin, and the game plays on.
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/playing.sh"

export HOME="$PLAY_DIR/home"
mkdir -p "$HOME"
touch "$HOME/Pictures"
shot="$PLAY_DIR/shot.png"
later="$PLAY_DIR/later.png"

start_play
capture_ready_picture "$shot"
xdotool key F12
told() {
  grep -q "Pictures" "$PLAY_DIR/game.log"
}
if hold_until 20 told; then pass "stderr tells of the pictures folder"; else give_up "nothing on stderr after F12"; fi
lines=$(grep -c "Cannot save" "$PLAY_DIR/game.log" || true)
if [ "$lines" = 1 ]; then pass "one line"; else fail "$lines lines on stderr"; fi
expect_reported "$HOME/Pictures"
in_margin() {
  capture "$1" && awk -v s="$(bright_share "$1" 500 40 150 0)" 'BEGIN { exit !(s > 0.02) }'
}
if hold_until 10 in_margin "$shot"; then pass "the margin tells of it"; else fail "no line in the margin"; fi

# Play goes on: the beam still digs.
point_at "$BODY_CENTRE_X" 300
xdotool mousedown 1
sleep 1
xdotool mouseup 1
capture "$later"
moved=$(differing_pixels "$shot" "$later" 500x500+150+50)
if [ "$moved" -gt 100 ]; then pass "the world went on ($moved pixels changed)"; else fail "the world stood still"; fi
if [ -f "$HOME/Pictures" ]; then pass "the file is left as it was"; else fail "the file in the folder's place is gone"; fi

close_and_expect_clean_exit
finish
