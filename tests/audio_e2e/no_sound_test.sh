#!/usr/bin/env bash
# Without an audio output the game plays on, silent: OpenAL's null output,
# and no output at all (a backend that does not exist here). Each time it says
# in one line that sound is off and why, plays, and closes with status 0.
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/../e2e/playing.sh"

# plays_without_sound WHAT REASON BACKEND
plays_without_sound() {
  local what=$1 reason=$2
  ALSOFT_DRIVERS=$3 ALSOFT_CONF=/dev/null start_play
  # Dig and spray water, so that the game would have sounds to start.
  point_at 300 300
  xdotool keydown 3 mousedown 1 mousedown 3
  sleep 1
  xdotool keyup 3 mouseup 1 mouseup 3
  capture_ready_picture "$PLAY_DIR/$3.png"
  close_and_expect_clean_exit
  local about
  about=$(grep -ciE 'sound|audio|openal|AL lib|ALSA' "$PLAY_DIR/game.log" || true)
  if [ "$about" -eq 1 ]; then pass "$what: one line about sound"; else fail "$what: $about lines about sound"; fi
  if grep -q "^cinderwell: sound is off: .*$reason" "$PLAY_DIR/game.log"; then
    pass "$what: $(grep '^cinderwell: sound is off' "$PLAY_DIR/game.log")"
  else
    fail "$what: no line saying sound is off because of '$reason'"
  fi
}

plays_without_sound "null output" "null device" null
plays_without_sound "no output" "no audio output could be opened" no-such-backend
finish
