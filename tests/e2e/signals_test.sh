#!/usr/bin/env bash
# SIGINT, SIGTERM and SIGHUP end a run as the close button does, at the end of
# the pass under way, and the game then leaves with the signal's conventional
# status (128 + its number). A signal the game was started with ignored
# (nohup) stays ignored.
source "$(dirname "$0")/playing.sh"

# The game itself, below the time limit that start_playing puts over it.
game_process() {
  cat "/proc/$GAME_PID/task/$GAME_PID/children"
}

# start_playing ENV-OPTION: the game, its signals set up by `env ENV-OPTION`
# (a background job would otherwise start with SIGINT ignored, and the time
# limit resets what it catches itself), is running and shows a whole frame.
start_playing() {
  (cd "$STAGE" && exec timeout -s KILL "$GAME_LIFETIME_LIMIT_SECONDS" env "$1" XDG_STATE_HOME="$STATE_DIR" XDG_CONFIG_HOME="$PLAY_DIR/config" \
    "$GAME" --new) 2>"$PLAY_DIR/game.log" &
  GAME_PID=$!
  wait_for_window
  capture_ready_picture "$PLAY_DIR/signals.png"
}

# expect_ended_by SIGNAL STATUS: sent SIGNAL, the game ends with STATUS, as a
# shell reports a process ended by that signal. It must end, not end fast:
# CLOSE_LIMIT_SECONDS only tells a hang.
expect_ended_by() {
  local signal=$1 expected=$2
  echo "-- SIG$signal"
  start_playing "--default-signal=INT,TERM,HUP"
  kill -s "$signal" "$(game_process)"
  if ! wait_for_exit "$CLOSE_LIMIT_SECONDS"; then
    fail "SIG$signal: still running $CLOSE_LIMIT_SECONDS s later: hung"
    return
  fi
  if [ "$EXIT_STATUS" -eq "$expected" ]; then
    pass "SIG$signal: exit status $EXIT_STATUS"
  else
    fail "SIG$signal: exit status $EXIT_STATUS, expected $expected"
  fi
  # The run's recording was finished: it replays to its end record.
  local replayed
  replayed=$(cd "$STAGE" && "$GAME" --replay "$STATE_DIR/cinderwell/last-run.cwrec" --headless 2>&1) || true
  if [[ $replayed == *"every checksum matched"* ]] && [[ $replayed != *"cut short"* ]]; then
    pass "SIG$signal: the run's recording is whole"
  else
    fail "SIG$signal: the run's recording: $replayed"
  fi
  if [ ! -s "$PLAY_DIR/game.log" ] || ! grep -qiE "core|abort|segmentation" "$PLAY_DIR/game.log"; then
    pass "SIG$signal: no crash reported"
  else
    fail "SIG$signal: $(cat "$PLAY_DIR/game.log")"
  fi
}

#               signal  status
expect_ended_by TERM    143
expect_ended_by INT     130
expect_ended_by HUP     129

echo "-- SIGHUP ignored from the start"
start_playing "--ignore-signal=HUP"
kill -s HUP "$(game_process)"
sleep 0.5
if kill -0 "$GAME_PID" 2>/dev/null; then pass "an ignored SIGHUP leaves the game playing"; else fail "an ignored SIGHUP ended the game"; fi
close_and_expect_clean_exit

finish
