#!/usr/bin/env bash
# The game reads each asset file from the folder it is started in, and one
# that is not there from beside the program: started from the source folder
# (which holds some of the files and not others) or from an empty folder, it
# finds its font, its icon and every other file. A file in the starting
# folder comes first, even a broken one; and a file beside the program that
# cannot be used is named with the path the game read it from.
source "$(dirname "$0")/playing.sh"
: "${SOURCE:?the source folder}"
printf '[general]\ndrivers = wave\n[wave]\nfile = /dev/null\n' >"$PLAY_DIR/alsoft.conf"
export ALSOFT_CONF="$PLAY_DIR/alsoft.conf" # the sounds are read too

# expect_every_asset_found FOLDER: started from FOLDER, the game draws its
# texts, shows its icon and names no file it could not use.
expect_every_asset_found() {
  local folder=$1 shot="$PLAY_DIR/any_folder.png"
  echo "-- started from $folder"
  start_game "$folder"
  wait_for_window
  capture_ready_picture "$shot"
  expect_text "frame rate text" "$shot" 100 20 0 0
  expect_text "depth text" "$shot" 200 24 150 553
  # The panel left of the world (icons, bars, inventory) as from the staged folder.
  local differing
  differing=$(differing_pixels "$STAGE_SHOT" "$shot" "146x500+0+40")
  if [ "$differing" = "0" ]; then pass "the panel's pictures show"; else fail "the panel differs in $differing pixels"; fi
  if xprop -id "$WINDOW_ID" _NET_WM_ICON | grep -qE '48 x 48|= *48, *48'; then
    pass "the window has its 48 x 48 icon"
  else
    fail "the window has no icon: $(xprop -id "$WINDOW_ID" _NET_WM_ICON | head -c 80)"
  fi
  close_and_expect_clean_exit
  if grep -qE 'Failed to load|cannot read|no sound|does not compile|no usable glyphs' "$PLAY_DIR/game.log"; then
    fail "a file was not found or not usable:"
    sed 's/^/    /' "$PLAY_DIR/game.log" >&2
  else
    pass "every asset file found"
  fi
}

# The picture of a game started from its own staged folder, for comparison.
STAGE_SHOT="$PLAY_DIR/stage.png"
start_game "$STAGE"
wait_for_window
capture_ready_picture "$STAGE_SHOT"
close_and_expect_clean_exit

expect_every_asset_found "$SOURCE"
empty="$PLAY_DIR/empty"
mkdir "$empty"
expect_every_asset_found "$empty"

# A broken picture in the starting folder is the one read, and named as it
# was found there, though a good one lies beside the program.
echo "-- a broken picture in the starting folder"
mine="$PLAY_DIR/mine"
mkdir -p "$mine/Graphics/GUI"
echo "not a picture" >"$mine/Graphics/GUI/air.png"
start_game "$mine"
wait_for_window
capture_ready_picture "$PLAY_DIR/mine.png"
close_and_expect_clean_exit
expect_reported "Failed to load image \"Graphics/GUI/air.png\""
lines=$(grep -c 'Failed to load\|cannot read' "$PLAY_DIR/game.log" || true)
if [ "$lines" -eq 1 ]; then pass "no other file named"; else fail "$lines files named"; sed 's/^/    /' "$PLAY_DIR/game.log" >&2; fi

# A broken font beside the program is named with its path there.
echo "-- a broken font beside the program"
game_alone
mkdir -p "$GAME_ALONE_DIR/Font"
echo "not a font" >"$GAME_ALONE_DIR/Font/ModernAntiqua.ttf"
start_game "$empty"
wait_for_window
capture_ready_picture "$PLAY_DIR/alone.png"
close_and_expect_clean_exit
expect_reported "Failed to load font \"$GAME_ALONE_DIR/Font/ModernAntiqua.ttf\""

finish
