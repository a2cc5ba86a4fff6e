#!/usr/bin/env bash
# Keys and clicks meant for another window leave the game alone: with a second
# window focused, holding D and the left button in it neither walks the player
# nor fires the beam. Once the game has the focus again, the same held key and
# button walk and dig.
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/playing.sh"
: "${OTHER_WINDOW:?the other_window program}"

release_and_clean_up() {
  xdotool keyup d mouseup 1 2>/dev/null || true
  clean_up
}
trap release_and_clean_up EXIT

# The game would pause without the focus; this test is about the input it
# must not take while it goes on, so the pause is switched off.
mkdir -p "$(dirname "$SETTINGS_FILE")"
echo "pause_on_focus_loss = no" >"$SETTINGS_FILE"
start_play

# The other window lies right of the game's, below the player's row, so a
# beam aimed at a pointer inside it would cut into the ground beside the body.
open_other_window 850 300 200 200
xdotool mousemove 900 400

# Where the beam would land: the dirt band right of and below the body.
readonly GROUND_BOX="60 26 410 $SURFACE_ROW"
before="$PLAY_DIR/before.png"
held="$PLAY_DIR/held.png"
# The gun turns toward the pointer, in the other window too, and the light
# with it: the picture to compare with is the one drawn once it has turned.
capture_settled "$before" 10 || give_up "the picture did not settle after the pointer moved"
start_box=$SETTLED_BOX

xdotool keydown d mousedown 1
sleep 2
capture "$held"

box=$(sprite_box "$held")
if [ "$box" = "$start_box" ]; then pass "the player stayed at $box"; else fail "the player moved from $start_box to $box"; fi
marks=$(count_matching "$held" 500 500 150 50 "$RED_MARK")
if [ "$marks" -eq 0 ]; then pass "no beam marks"; else fail "$marks beam-red pixels in the world"; fi
# shellcheck disable=SC2086 # the box is four numbers
darkened=$(paste -d' ' <(pixels "$before" $GROUND_BOX) <(pixels "$held" $GROUND_BOX) |
  awk '{ if (($3 + $4 + $5) - ($8 + $9 + $10) >= 60) n++ } END { print n + 0 }')
if [ "$darkened" -lt 5 ]; then pass "the ground is whole ($darkened pixels darkened)"; else fail "$darkened pixels of the ground darkened: something was dug"; fi

# The same key and button, still held, count again once the game has the focus.
xdotool windowfocus --sync "$WINDOW_ID"
start_left=$(echo "$start_box" | cut -d' ' -f1)
# The beam's marks show only while it lands in the world: within two seconds
# the player has walked to the world's right edge, and from there it points
# out of it. Each picture counts for what it shows, the walk or the marks.
walked=no
fired=no
walked_and_fired() {
  capture "$held" || return 1
  local left
  left=$(sprite_box "$held" | cut -d' ' -f1)
  if [ "$left" != "none" ] && [ "$left" -ge $((start_left + 10)) ]; then walked=yes; fi
  if [ "$(count_matching "$held" 500 500 150 50 "$RED_MARK")" -gt 0 ]; then fired=yes; fi
  [ "$walked" = yes ] && [ "$fired" = yes ]
}
if hold_until 10 walked_and_fired; then
  pass "with the focus back, D walks and the button fires"
else
  fail "with the focus back, the held key and button did not both count (walked: $walked, beam marks: $fired; now: $(sprite_box "$held"))"
fi
xdotool keyup d mouseup 1

finish
