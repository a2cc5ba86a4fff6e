#!/usr/bin/env bash
# --window opens the window at the size asked for, the window carries the
# game's icon, and F11 switches to full screen and back. Full screen is kept
# in the settings file; the size from the command line is not.
# shellcheck disable=SC2086 # the boxes are four numbers
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/playing.sh"

# Empty for a window that is gone.
geometry() {
  xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/ *Geometry: //p'
}
# The window is made anew for each switch, and a search may still list the
# one being closed, in any order: the window of the size asked for is the
# one there is now.
window_of_size() {
  local ids id
  ids=$(xdotool search --onlyvisible --name '^Cinderwell$' 2>/dev/null) || true
  for id in $ids; do
    if [ "$(geometry "$id")" = "$1" ]; then
      WINDOW_ID=$id
      return 0
    fi
  done
  return 1
}
# window_sized SIZE: the game's window is SIZE within 10 s.
window_sized() {
  hold_until 10 window_of_size "$1"
}

# kept LINE: the settings file holds LINE within 10 s.
kept() {
  hold_until 10 grep -qx "$1" "$SETTINGS_FILE" 2>/dev/null
}

start_game "$STAGE" --window 1000x750
wait_for_window
# The window opens at the game's own size and is then set to the one asked for.
if window_sized 1000x750; then pass "--window 1000x750 opens 1000x750"; else fail "the window is $(geometry "$WINDOW_ID")"; fi
# The icon is set just after the window is made.
shows_icon() {
  xprop -id "$WINDOW_ID" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (48 x 48)'
}
if hold_until 10 shows_icon; then pass "the window has the 48 x 48 icon"; else fail "no icon on the window"; fi

xdotool key F11
screen=$(xdotool getdisplaygeometry | tr ' ' x)
if window_sized "$screen"; then pass "F11: full screen at $screen"; else fail "F11 did not fill the $screen screen"; fi
if kept 'fullscreen = yes'; then pass "full screen is kept"; else fail "the settings do not say fullscreen = yes"; fi
# The logical picture keeps its shape: 1.6 times on the 1280 x 1024 screen,
# between bars of 32 above and below, so the world frame's corners (148, 48)
# and (651, 551) land at (237, 109) and (1041, 913); stretched, the bottom
# one would be at row 940. The new window is black until the game's first
# frame in it.
expect_pixel_within 10 "world frame's top-left, in full screen" "$PLAY_DIR/full.png" 237 109 "255,255,255"
expect_pixel "world frame's bottom-right, in full screen" "$PLAY_DIR/full.png" 1041 913 "255,255,255"
expect_pixel "the bar above" "$PLAY_DIR/full.png" 640 16 "0,0,0"

xdotool windowfocus --sync "$WINDOW_ID"
xdotool key F11
if window_sized 1000x750; then pass "F11 again: back to 1000x750"; else fail "F11 did not bring the window back"; fi
if kept 'fullscreen = no'; then pass "the window is kept"; else fail "the settings do not say fullscreen = no"; fi
# Only what the player changed is written: full screen, and no window size.
if ! grep -q '^window' "$SETTINGS_FILE"; then pass "the size from the command line is not kept"; else fail "the settings hold $(grep '^window' "$SETTINGS_FILE")"; fi

close_and_expect_clean_exit
finish
