#!/usr/bin/env bash
# Holding the left button aimed straight down paints the beam's red marks
# into the ground and, once let go, leaves a hole where the dirt was.
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/../e2e/playing.sh"
start_play

# The beam's four columns under the body centre, through the dirt band.
readonly BEAM_BOX="21 25 398 $SURFACE_ROW"
readonly HOLE_BOX="4 21 406 $((SURFACE_ROW + 2))"

point_at "$BODY_CENTRE_X" 300
sleep 0.5
before="$PLAY_DIR/before.png"
during="$PLAY_DIR/during.png"
after="$PLAY_DIR/after.png"
capture "$before"
# shellcheck disable=SC2086 # the boxes are four numbers
marks=$(count_matching "$before" $BEAM_BOX "$RED_MARK")
if [ "$marks" -eq 0 ]; then pass "no red in the ground before digging"; else fail "$marks red pixels before digging"; fi

xdotool mousedown 1
# shellcheck disable=SC2086
if hold_until 10 shows_at_least 20 "$during" $BEAM_BOX "$RED_MARK"; then seen=yes; else seen=no; fi
sleep 1 # dig on through the band
xdotool mouseup 1

# shellcheck disable=SC2086
if [ "$seen" = yes ]; then
  pass "red beam marks in the ground ($(count_matching "$during" $BEAM_BOX "$RED_MARK") pixels)"
else
  fail "no red beam marks while the left button was held"
fi

# shellcheck disable=SC2086
if hold_until 5 shows_none "$after" $BEAM_BOX "$RED_MARK"; then pass "the marks went with the next world step"; else fail "red marks stayed after the button was let go"; fi

# A hole: cells that were lit dirt before are dark now.
# shellcheck disable=SC2086
darkened=$(paste -d' ' <(pixels "$before" $HOLE_BOX) <(pixels "$after" $HOLE_BOX) |
  awk '{ if (($3 + $4 + $5) - ($8 + $9 + $10) >= 60) n++ } END { print n + 0 }')
if [ "$darkened" -ge 42 ]; then
  pass "a hole under the player ($darkened of 84 pixels darkened)"
else
  fail "no hole under the player: only $darkened of 84 pixels darkened"
fi

finish
