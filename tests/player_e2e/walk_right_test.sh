#!/usr/bin/env bash
# Holding D walks the player to the right along the surface; let go, it stops.
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/../e2e/playing.sh"
start_play

shot="$PLAY_DIR/walk.png"
capture "$shot"
read -r start_left start_top _ _ <<<"$(sprite_box "$shot")"

walked_forty_columns() {
  capture "$shot" || return 1
  local box
  box=$(sprite_box "$shot")
  [ "$box" != "none" ] && [ "$(echo "$box" | cut -d' ' -f1)" -ge $((start_left + 40)) ]
}

xdotool keydown d
if hold_until 20 walked_forty_columns; then walked=yes; else walked=no; fi
xdotool keyup d

if [ "$walked" = yes ]; then
  pass "the player walked right from column $start_left to $(sprite_box "$shot" | cut -d' ' -f1)"
else
  fail "the player did not walk 40 columns right of $start_left (now: $(sprite_box "$shot"))"
fi
read -r _ top _ _ <<<"$(sprite_box "$shot")"
if [ "$top" -ge $((start_top - 2)) ] && [ "$top" -le $((start_top + 2)) ]; then
  pass "it kept to the surface (top row $top)"
else
  fail "its top row went from $start_top to $top on flat ground"
fi

# After the key is let go the body slides two more columns, then one, then
# stops: it holds still, however long the game takes for those passes.
if capture_settled "$shot" 10; then
  pass "it stopped once D was let go (at $SETTLED_BOX)"
else
  fail "still moving 10 s after D was let go (now: $(sprite_box "$shot"))"
fi

finish
