#!/usr/bin/env bash
# --replay FILE --export CLIP of a recorded run: as many frames as its
# length asks at 15 a second, the whole run or the stretch --from and --to
# choose; the last line names the clip, its frames and its length, and
# nothing else is written when stdout is no terminal. A damaged recording
# gives its one line and status 2, as a replay does.
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/../e2e/playing.sh"
: "${MAKE_RECORDING:?the make_recording program}"

version=$("$GAME" --version | head -n 1 | cut -d' ' -f2)
recording="$PLAY_DIR/run.cwrec"
# 625 passes of 16 ms: ten seconds of play.
"$MAKE_RECORDING" play "$recording" "$version" 625 >/dev/null

# export_and_expect NAME FRAMES CENTISECONDS [OPTIONS...]
export_and_expect() {
  local name=$1 frames=$2 centiseconds=$3 clip="$PLAY_DIR/$1.gif" status=0 seen length
  shift 3
  (cd "$STAGE" && timeout 120 "$GAME" --replay "$recording" --export "$clip" "$@") \
    >"$PLAY_DIR/out.txt" 2>"$PLAY_DIR/game.log" || status=$?
  if [ "$status" != 0 ]; then
    fail "$name: status $status"
    cat "$PLAY_DIR/game.log" >&2
    return
  fi
  seen=$(identify -format '%T\n' "$clip" | wc -l)
  length=$(identify -format '%T\n' "$clip" | awk '{ t += $1 } END { print t }')
  if [ "$seen" = "$frames" ] && [ "$length" = "$centiseconds" ]; then
    pass "$name: $seen frames, $length cs"
  else
    fail "$name: $seen frames of $length cs, not $frames of $centiseconds"
  fi
  if [ "$(cat "$PLAY_DIR/out.txt")" = "cinderwell: exported $clip: $frames frames, $(awk -v c="$centiseconds" 'BEGIN { printf "%.1f", c / 100 }') s" ]; then
    pass "$name: one line names the clip, its frames and its length"
  else
    fail "$name: stdout was: $(cat "$PLAY_DIR/out.txt")"
  fi
}

export_and_expect whole 150 1000
export_and_expect stretch 30 200 --from 2 --to 4
export_and_expect "to the end" 42 280 --from 7.2

# A damaged recording: cut in its header.
head -c 20 "$recording" >"$PLAY_DIR/damaged.cwrec"
status=0
(cd "$STAGE" && timeout 60 "$GAME" --replay "$PLAY_DIR/damaged.cwrec" --export "$PLAY_DIR/damaged.gif") \
  >"$PLAY_DIR/out.txt" 2>"$PLAY_DIR/game.log" || status=$?
if [ "$status" = 2 ]; then pass "a damaged recording: status 2"; else fail "a damaged recording: status $status"; fi
if [ "$(grep -c "damaged.cwrec" "$PLAY_DIR/game.log")" = 1 ]; then
  pass "a damaged recording: one line names it"
else
  fail "a damaged recording: stderr was $(cat "$PLAY_DIR/game.log")"
fi
if [ ! -e "$PLAY_DIR/damaged.gif" ]; then pass "and no clip"; else fail "a clip was made of a damaged recording"; fi
finish
