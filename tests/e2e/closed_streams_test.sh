#!/usr/bin/env bash
# Launchers and desktop files may start the game with standard input, output
# or error closed. It must still play, and close on the close button: were
# the X connection left to take descriptor 2, the graphics library's warnings
# would be written into it and wedge it for good.
source "$(dirname "$0")/playing.sh"

# play_with REDIRECTIONS: starts the game from the staged assets with the
# shell redirections given, plays until a whole frame shows, and asks it to
# close.
play_with() {
  local redirections=$1
  echo "-- started with $redirections"
  : >"$PLAY_DIR/game.log"
  (cd "$STAGE" && export XDG_STATE_HOME="$STATE_DIR" &&
    eval "exec timeout -s KILL $GAME_LIFETIME_LIMIT_SECONDS \"\$GAME\" --new $redirections") &
  GAME_PID=$!
  wait_for_window
  capture_ready_picture "$PLAY_DIR/closed_streams.png"
  close_and_expect_clean_exit
}

play_with "2>&-"
play_with ">&- 2>&-"
play_with "<&- >&- 2>&-"
play_with "<&-"

finish
