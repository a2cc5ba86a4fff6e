#!/usr/bin/env bash
# Records a short animated picture of the real game for the README: starts the
# built game under a private Xvfb, plays a little with xdotool (sprays water,
# digs down, sends fire up the shaft, then waits for a drill enemy and bursts
# it with the beam), captures the window with ImageMagick's import and
# assembles a small GIF.
#   tools/make_play_gif.sh [BUILD_FOLDER [OUTPUT.gif]]   (default: build docs/play.gif)
# Needs a finished build (make build) and the packages xvfb, xdotool and
# imagemagick (make deps).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" != --playing ]; then
  build=$(realpath "${1:-$root/build}")
  output=$(realpath -m "${2:-$root/docs/play.gif}")
  export GAME="$build/app/cinderwell" STAGE="$build/app" REQUEST_CLOSE="$build/tests/request_close" \
    FIND_ENEMY="$build/tests/find_enemy"
  exec "$root/tests/e2e/with_xvfb.sh" "$0" --playing "$output"
fi
output=$2

PLAY_SEED=1627432 # ENEMY_SEED in tests/e2e/playing.sh: an enemy through the open sky
# shellcheck source=tests/e2e/playing.sh
source "$root/tests/e2e/playing.sh"

readonly CAPTURE_INTERVAL=0.05 # seconds between captures; each takes some too
readonly SCALE=50%            # the GIF shows the window at half size
readonly MAX_BYTES=500000
frames="$PLAY_DIR/frames"
mkdir -p "$frames"

# Captures the window into numbered frames until the stop file appears, and
# not while the pause file is there.
record() {
  local n=0
  while [ ! -e "$PLAY_DIR/stop" ]; do
    if [ ! -e "$PLAY_DIR/pause" ]; then
      import -window "$WINDOW_ID" "png:$(printf '%s/%04d.png' "$frames" "$n")" 2>/dev/null && n=$((n + 1))
    fi
    sleep "$CAPTURE_INTERVAL"
  done
}

# Waits, unrecorded, for the first enemy and a moment more while it comes
# nearer, then holds the beam on it until it bursts. Sets paused_ms.
fight_enemy() {
  paused_ms=0
  local paused
  paused=$(now_ms)
  touch "$PLAY_DIR/pause"
  if hold_until 40 enemy_in_sight; then sleep 1.5; fi
  rm "$PLAY_DIR/pause"
  paused_ms=$(($(now_ms) - paused))
  enemy_in_sight || return 0
  point_at $((ex + 150)) $((ey + 50))
  xdotool mousedown 1
  local misses=0 deadline=$(($(now_ms) + 10000))
  while [ "$misses" -lt 3 ] && [ "$(now_ms)" -lt "$deadline" ]; do
    if enemy_in_sight; then
      misses=0
      point_at $((ex + 150)) $((ey + 50))
    else
      misses=$((misses + 1))
    fi
  done
  xdotool mouseup 1
  sleep 1
}

# hold SECONDS KEY-OR-BUTTON: holds a key ("key:d") or a mouse button ("button:1").
hold() {
  local seconds=$1 what=$2
  case "$what" in
    key:*) xdotool keydown "${what#key:}"; sleep "$seconds"; xdotool keyup "${what#key:}" ;;
    button:*) xdotool mousedown "${what#button:}"; sleep "$seconds"; xdotool mouseup "${what#button:}" ;;
  esac
}

choose() {
  hold 0.2 "key:$1"
}

play() {
  sleep 0.6
  choose 3                   # water, sprayed down to the right
  point_at 620 95
  hold 1.6 button:3
  xdotool mousedown 1        # dig down, sweeping the beam under the body
  for _ in 1 2 3 4 5; do
    for x in $(seq 300 24 516) $(seq 516 -24 300); do
      point_at "$x" 540
      sleep 0.04
    done
  done
  xdotool mouseup 1
  sleep 0.6
  choose 6                   # fire, sprayed up the shaft
  point_at 400 60
  hold 0.8 button:3
  sleep 1.5
  fight_enemy
}
# Not a first start: the picture shows play, not the "F1: help" hint.
mkdir -p "$(dirname "$SETTINGS_FILE")"
: >"$SETTINGS_FILE"
start_play
record &
recorder=$!
started=$(now_ms)
play
played_ms=$(($(now_ms) - started - paused_ms))
touch "$PLAY_DIR/stop"
wait "$recorder"
close_and_expect_clean_exit

count=$(find "$frames" -name '*.png' | wc -l)
# One palette for all frames, and pixels kept whole when halving: unchanged
# parts then stay unchanged from frame to frame, which keeps the GIF small.
# Busy terrain changes more from frame to frame; fewer colours then keep the
# picture within its budget.
# Each frame is shown as long as it took to capture, so play keeps its pace.
delay=$((played_ms / 10 / count))
for colours in 64 32 16; do
  # The palette from at most 40 frames spread over the run: stacked, more
  # would pass ImageMagick's limit on a picture's height.
  find "$frames" -name '*.png' | sort | awk -v n="$count" 'NR % int((n + 39) / 40) == 0' |
    xargs -d '\n' sh -c 'convert "$@" -filter point -resize "'"$SCALE"'" -append -dither None \
      -colors "'"$colours"'" -unique-colors "'"$PLAY_DIR/palette.png"'"' palette
  convert -delay "$delay" -loop 0 "$frames"/*.png -filter point -resize "$SCALE" -dither None \
    -remap "$PLAY_DIR/palette.png" -layers OptimizeTransparency "$output"
  if [ "$(stat -c %s "$output")" -le "$MAX_BYTES" ]; then break; fi
done
echo "$output: $count frames, $colours colours, $(stat -c %s "$output") bytes"
finish
