#!/usr/bin/env bash
# How long the game takes to end once asked: the game is started under a
# virtual X server, played until a whole frame shows and a moment more, then
# sent the close button's request (request_close); the time from the request
# to the game's exit is taken over several runs and given as median and max.
#   [RUNS=10] with_xvfb.sh bench/close_bench.sh
# with GAME, STAGE and REQUEST_CLOSE set as for the end-to-end tests; the
# build folder's bench/close_bench does all that (make bench runs it).
# Every run plays the same seed, so that runs compare fairly.
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/../tests/e2e/playing.sh"

readonly RUNS=${RUNS:-10}
readonly SEED=5489
readonly PLAY_SECONDS=2 # the world busy, the sound and the recording going

times=()
for run in $(seq 1 "$RUNS"); do
  start_game "$STAGE" --seed "$SEED"
  wait_for_window
  capture_ready_picture "$PLAY_DIR/close_bench.png"
  sleep "$PLAY_SECONDS"
  started=$(date +%s%N)
  "$REQUEST_CLOSE" "$WINDOW_ID"
  status=0
  wait "$GAME_PID" || status=$?
  ended=$(date +%s%N)
  GAME_PID=""
  if [ "$status" -ne 0 ]; then
    echo "close_bench: run $run ended with status $status; game output:" >&2
    cat "$PLAY_DIR/game.log" >&2
    exit 1
  fi
  times+=($(((ended - started) / 1000000)))
done

sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(echo "$sorted" | awk '{ t[NR] = $1 } END { print (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }')
max=$(echo "$sorted" | tail -n 1)
echo "close request to exit, $RUNS runs: median $median ms, max $max ms (each: ${times[*]} ms)"
