#!/usr/bin/env bash
# A run played with the real input (walking, digging, spraying, an enemy come
# in) and recorded, then played back: without a window with 1, 2 and 12
# workers, and in the window, every checksum matching and every playback
# ending in the same state; the window's stays open on its end. The last-run file holds the same run. Then the
# recording damaged in the ways a file gets damaged: each refused with one
# line and status 2; cut short anywhere, it replays up to its last complete
# pass. (tests/replay/replay_files_test.sh feeds the replay worse.) Last, a
# run asked to record onto a named pipe: refused in one line, the pipe left a
# pipe, and the run played and recorded to the last-run file all the same.
PLAY_SEED=1627432 # ENEMY_SEED in tests/e2e/playing.sh: an enemy through the open sky
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/playing.sh"

recording="$PLAY_DIR/play.cwrec"
start_play --record "$recording"

# Walk right, dig down and around, spray oil (key 5), walk back and jump, until
# the first enemy (11.8 s after the start, for this seed) is in the world.
xdotool keydown d
sleep 1
xdotool keyup d
point_at "$BODY_CENTRE_X" 300
xdotool mousedown 1
sleep 1.5
point_at 300 200
sleep 0.5
xdotool mouseup 1
xdotool key 5
point_at 500 90
xdotool mousedown 3
sleep 1
xdotool mouseup 3
xdotool keydown a
sleep 1
xdotool key w
sleep 1
xdotool keyup a
if hold_until 20 enemy_in_sight; then pass "an enemy came in"; else fail "no enemy came in within 20 s"; fi
point_at $((ex + 150)) $((ey + 50))
xdotool mousedown 1
sleep 1
xdotool mouseup 1
close_and_expect_clean_exit

last_run="$STATE_DIR/cinderwell/last-run.cwrec"
if cmp -s "$recording" "$last_run"; then
  pass "the last-run file holds the same run"
else
  fail "the last-run file differs from --record's ($(ls -l "$last_run" 2>&1))"
fi
bytes=$(stat -c %s "$recording")
pass "the recording takes $bytes bytes"

# replay ARGUMENTS...: the game's status and its one line (stdout, stderr).
replay() {
  local status=0
  (cd "$STAGE" && XDG_STATE_HOME="$STATE_DIR" timeout -s KILL 300 "$GAME" "$@") \
    >"$PLAY_DIR/replay.out" 2>"$PLAY_DIR/replay.err" || status=$?
  echo "$status"
}

first=""
for workers in 1 2 12; do
  status=$(replay --replay "$recording" --headless --workers "$workers")
  line=$(cat "$PLAY_DIR/replay.out")
  if [ "$status" -eq 0 ] && [[ $line == *"every checksum matched"* ]]; then
    pass "headless with $workers workers: $line"
  else
    fail "headless with $workers workers: status $status: $line $(cat "$PLAY_DIR/replay.err")"
  fi
  first=${first:-$line}
  if [ "$line" != "$first" ]; then fail "with $workers workers the replay ended otherwise: $line"; fi
done

# In the window, at the recorded pace, saying so in the margin. At its end
# it prints its line and stays on its last frame with its result, until the
# window is closed.
readonly REPLAY_LINES_BOX="130 120 668 90" # right of the world, below the hint's place
(cd "$STAGE" && XDG_STATE_HOME="$STATE_DIR" exec timeout -s KILL 300 "$GAME" --replay "$recording") \
  >"$PLAY_DIR/replay.out" 2>"$PLAY_DIR/replay.err" &
GAME_PID=$!
wait_for_window
capture "$PLAY_DIR/replaying.png"
expect_text "the margin's replay lines while it plays" "$PLAY_DIR/replaying.png" $REPLAY_LINES_BOX
result_printed() {
  [ -s "$PLAY_DIR/replay.out" ]
}
if hold_until 120 result_printed; then pass "the replay printed its line"; else give_up "no line from the replay in the window"; fi
sleep 1
if kill -0 "$GAME_PID" 2>/dev/null; then pass "the window stays at the replay's end"; else fail "the replay closed by itself"; fi
capture "$PLAY_DIR/ended.png"
sleep 0.5
capture "$PLAY_DIR/ended_later.png"
moved=$(differing_pixels "$PLAY_DIR/ended.png" "$PLAY_DIR/ended_later.png" 500x500+150+50)
if [ "$moved" = 0 ]; then pass "it stays on its last frame"; else fail "$moved pixels moved after the replay's end"; fi
changed=$(differing_pixels "$PLAY_DIR/replaying.png" "$PLAY_DIR/ended.png" 130x120+668+90)
if [ "$changed" -gt 0 ]; then pass "the margin gives the result"; else fail "the margin's lines did not change at the end"; fi
close_and_expect_clean_exit
line=$(cat "$PLAY_DIR/replay.out")
if [ "$line" = "$first" ]; then
  pass "in the window: $line"
else
  fail "in the window: $line $(cat "$PLAY_DIR/replay.err")"
fi
if cmp -s "$recording" "$last_run"; then pass "a replay leaves the last run alone"; else fail "a replay replaced the last run"; fi

# damaged NAME MESSAGE: the file PLAY_DIR/NAME is refused with MESSAGE.
damaged() {
  local status
  status=$(replay --replay "$PLAY_DIR/$1" --headless)
  local err
  err=$(cat "$PLAY_DIR/replay.err")
  if [ "$status" -eq 2 ] && [ "$(wc -l <"$PLAY_DIR/replay.err")" -eq 1 ] && [[ $err == *"$2"* ]] &&
    [ ! -s "$PLAY_DIR/replay.out" ]; then
    pass "$1: status 2, \"$err\""
  else
    fail "$1: status $status, stderr \"$err\", stdout \"$(cat "$PLAY_DIR/replay.out")\""
  fi
}

: >"$PLAY_DIR/empty"
cp "$STAGE/Graphics/Player/maincharacter.png" "$PLAY_DIR/picture"
head -c 30 "$recording" >"$PLAY_DIR/cut-in-header"
middle=$((bytes / 2))
cp "$recording" "$PLAY_DIR/flipped"
byte=$(od -An -tu1 -j "$middle" -N 1 "$recording" | tr -d ' ')
# shellcheck disable=SC2059 # the format is the byte itself
printf "\\$(printf %03o $((byte ^ 0x10)))" | dd of="$PLAY_DIR/flipped" bs=1 seek="$middle" conv=notrunc status=none
cp "$recording" "$PLAY_DIR/newer"
printf '\x63' | dd of="$PLAY_DIR/newer" bs=1 seek=21 conv=notrunc status=none # the format version

damaged empty "the file is empty"
damaged picture "not a Cinderwell recording"
damaged cut-in-header "cut short in its header"
damaged flipped "damaged"
damaged newer "newer than this game reads"
damaged missing "cannot be read"

# Cut mid-way, or in its end record, as a full disk or a power cut leaves it:
# a cut between two passes or inside one, it replays up to its last complete
# pass and says it was cut short.
for cut in "$middle" $((middle + 1)) $((bytes - 3)); do
  head -c "$cut" "$recording" >"$PLAY_DIR/cut-$cut"
  status=$(replay --replay "$PLAY_DIR/cut-$cut" --headless)
  if [ "$status" -eq 0 ] && grep -q "every checksum matched.*(the run was cut short)" "$PLAY_DIR/replay.out"; then
    pass "cut at byte $cut: $(cat "$PLAY_DIR/replay.out")"
  else
    fail "cut at byte $cut: status $status, $(cat "$PLAY_DIR/replay.out" "$PLAY_DIR/replay.err")"
  fi
done

mkfifo "$PLAY_DIR/pipe"
rm -f "$last_run"
start_play --record "$PLAY_DIR/pipe"
xdotool keydown d
sleep 0.5
xdotool keyup d
close_and_expect_clean_exit
if [ -p "$PLAY_DIR/pipe" ]; then pass "--record onto a pipe leaves it a pipe"; else fail "the pipe was replaced"; fi
if [ "$(grep -c "cannot record to $PLAY_DIR/pipe: is not a regular file" "$PLAY_DIR/game.log")" -eq 1 ]; then
  pass "--record onto a pipe is refused in one line"
else
  fail "--record onto a pipe: $(cat "$PLAY_DIR/game.log")"
fi
status=$(replay --replay "$last_run" --headless)
if [ "$status" -eq 0 ] && grep -q "every checksum matched" "$PLAY_DIR/replay.out" &&
  ! grep -q "cut short" "$PLAY_DIR/replay.out"; then
  pass "the run played on and the last-run file holds it: $(cat "$PLAY_DIR/replay.out")"
else
  fail "the last-run file after a refused --record: status $status, $(cat "$PLAY_DIR/replay.out" "$PLAY_DIR/replay.err")"
fi

finish
