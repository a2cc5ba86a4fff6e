# shellcheck shell=bash disable=SC2034 # the constants are for the sourcing scripts
# Functions for playing the real game as a player would: a private virtual X
# server, the game started from its staged folder, input through xdotool and
# screenshots read back pixel by pixel. Sourced by the *_test.sh scripts.
#
# Expects GAME (the cinderwell binary) and STAGE (the folder holding its
# Graphics/, Font/ and Shaders/) in the environment.
#
# Screen layout used throughout, in window pixels (the window is 800 x 600):
# the world's top-left cell is drawn at (150, 50); the player starts at world
# column 250 and lands on the dirt band that begins at world row 50, so its
# body covers columns 400..415 and rows 68..99, centre (408, 84); the depth
# text sits at (150, 550).

set -euo pipefail

: "${GAME:?the game binary}" "${STAGE:?the staged asset folder}"
for tool in Xvfb xdotool import convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing (Debian packages xvfb, xdotool and imagemagick)" >&2
    exit 1
  fi
done

readonly BODY_CENTRE_X=408
readonly BODY_CENTRE_Y=84
readonly SURFACE_ROW=100 # the first screen row of the dirt band

PLAY_DIR=$(mktemp -d)
XVFB_PID=""
GAME_PID=""
WINDOW=""
FAILURES=0

stop_all() {
  if [ -n "$GAME_PID" ]; then
    kill -KILL "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
  fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  rm -rf "$PLAY_DIR"
}
trap stop_all EXIT

fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

pass() {
  echo "ok: $*"
}

finish() {
  if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed; game output:" >&2
    cat "$PLAY_DIR/game.log" >&2
    exit 1
  fi
}

give_up() {
  echo "FAIL: $*; game output:" >&2
  cat "$PLAY_DIR/game.log" >&2
  exit 1
}

now_ms() {
  echo $(($(date +%s%N) / 1000000))
}

# A server of our own on a display number it picks itself, so several games can
# run side by side and never touch the desktop.
start_display() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$PLAY_DIR/display" 2>"$PLAY_DIR/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 1 200); do
    if [ -s "$PLAY_DIR/display" ]; then
      DISPLAY=":$(head -n 1 "$PLAY_DIR/display")"
      export DISPLAY
      return 0
    fi
    sleep 0.05
  done
  cat "$PLAY_DIR/xvfb.log" >&2
  give_up "Xvfb gave no display number within 10 s"
}

# The game reads its assets relative to the working directory. A hard time
# limit keeps a hung game from hanging the test.
start_game() {
  (cd "$STAGE" && exec timeout -s KILL 170 "$GAME") 2>"$PLAY_DIR/game.log" &
  GAME_PID=$!
  WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --name '^Cinderwell$' | head -n 1) || true
  [ -n "$WINDOW" ] || give_up "the game window did not appear within 30 s"
}

capture() {
  import -window "$WINDOW" "png:$1" 2>/dev/null
}

point_at() {
  xdotool mousemove --window "$WINDOW" "$1" "$2"
}

# pixels FILE WIDTH HEIGHT X Y -> one "x y r g b" line per pixel of the box,
# in window coordinates.
pixels() {
  convert "$1" -crop "$2x$3+$4+$5" +repage -alpha off -depth 8 txt:- |
    sed -nE 's/^([0-9]+),([0-9]+): *\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3 \4 \5/p' |
    awk -v ox="$4" -v oy="$5" '{ print $1 + ox, $2 + oy, $3, $4, $5 }'
}

# sprite_box FILE -> "left top right bottom" of everything in the open band
# above the ground (world rows 0..49) that is not the band's own colour, or
# "none". Before anything is dug or sprayed, that is the player and its gun.
sprite_box() {
  pixels "$1" 496 48 152 52 | awk '
    { x[NR] = $1; y[NR] = $2; r[NR] = $3; g[NR] = $4; b[NR] = $5; seen[$3 " " $4 " " $5]++ }
    END {
      for (c in seen) if (best == "" || seen[c] > seen[best]) best = c
      split(best, sky, " ")
      left = 9999; top = 9999; right = -1; bottom = -1
      for (i = 1; i <= NR; i++) {
        d = (r[i] > sky[1] ? r[i] - sky[1] : sky[1] - r[i]) + (g[i] > sky[2] ? g[i] - sky[2] : sky[2] - g[i]) \
          + (b[i] > sky[3] ? b[i] - sky[3] : sky[3] - b[i])
        if (d <= 40) continue
        if (x[i] < left) left = x[i]
        if (x[i] > right) right = x[i]
        if (y[i] < top) top = y[i]
        if (y[i] > bottom) bottom = y[i]
      }
      if (right < 0) print "none"; else print left, top, right, bottom
    }'
}

# count_matching FILE WIDTH HEIGHT X Y CONDITION -> pixels of the box for
# which the awk CONDITION over r, g, b holds.
count_matching() {
  pixels "$1" "$2" "$3" "$4" "$5" | awk "{ r = \$3; g = \$4; b = \$5 } $6 { n++ } END { print n + 0 }"
}

readonly RED_MARK='r >= 150 && g <= 20 && b <= 20' # beam red (255, 0, 0), a little shaded
readonly WATER_BLUE='b >= 100 && b >= r + 60 && b >= g + 40'

# The first frames can come before the world is filled: wait until the white
# frame around the world is drawn and the player has landed on the dirt band
# (its box in the open band reaches the ground and holds still).
wait_until_landed() {
  local shot="$PLAY_DIR/landing.png" last="" box
  for _ in $(seq 1 120); do
    if capture "$shot"; then
      box=$(sprite_box "$shot")
      if [ "$box" != "none" ] && [ "$(echo "$box" | cut -d' ' -f4)" -ge $((SURFACE_ROW - 3)) ] &&
        [ "$box" = "$last" ]; then
        return 0
      fi
      last=$box
    fi
    sleep 0.25
  done
  give_up "the player did not land on the dirt band within 30 s"
}

start_play() {
  start_display
  start_game
  # The pointer to the right of the body: it faces right, the gun points right.
  point_at 600 "$BODY_CENTRE_Y"
  wait_until_landed
}

# hold_until SECONDS COMMAND...: repeats COMMAND (which captures and tests the
# picture) until it succeeds or SECONDS have passed; true if it succeeded.
hold_until() {
  local deadline=$(($(now_ms) + $1 * 1000))
  shift
  while [ "$(now_ms)" -lt "$deadline" ]; do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}
