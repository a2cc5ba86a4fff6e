# Functions for playing the real game under a virtual X server, as a player
# would: start it, wait for its window, look at it, ask it to close.
# Sourced by the *_test.sh scripts, which run inside with_xvfb.sh.
#
# Expects GAME (the cinderwell binary) and REQUEST_CLOSE (the program that
# sends WM_DELETE_WINDOW) in the environment.

set -euo pipefail

: "${GAME:?the game binary}" "${STAGE:?the staged asset folder}" "${REQUEST_CLOSE:?the request_close program}"
for tool in xdotool import convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing (Debian packages xdotool and imagemagick)" >&2
    exit 1
  fi
done

GAME_PID=""
WINDOW_ID=""
PLAY_DIR=$(mktemp -d)
# Every game a test starts keeps its settings here, never in a real home; a
# test that wants a settings file writes it to $SETTINGS_FILE first.
export XDG_CONFIG_HOME="$PLAY_DIR/config"
SETTINGS_FILE="$XDG_CONFIG_HOME/cinderwell/settings.ini"
FAILURES=0

clean_up() {
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
    kill -KILL "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
  fi
  rm -rf "$PLAY_DIR"
}
trap clean_up EXIT

fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

pass() {
  echo "ok: $*"
}

# start_game FOLDER [ARGUMENTS...]: starts the game from FOLDER, where it
# looks for Graphics/, Font/ and Shaders/. A hard time limit keeps a hung game
# from hanging the test. Its settings and its last-run recording go to
# folders of the test's own (STATE_DIR keeps the recording).
STATE_DIR="$PLAY_DIR/state"
start_game() {
  local folder=$1
  shift
  (cd "$folder" && XDG_STATE_HOME="$STATE_DIR" XDG_CONFIG_HOME="$PLAY_DIR/config" \
    exec timeout -s KILL 120 "$GAME" "$@") 2>"$PLAY_DIR/game.log" &
  GAME_PID=$!
}

wait_for_window() {
  WINDOW_ID=$(timeout 30 xdotool search --sync --onlyvisible --name '^Cinderwell$' | head -n 1) || true
  if [ -z "$WINDOW_ID" ]; then
    echo "the game window did not appear within 30 s; game output:" >&2
    cat "$PLAY_DIR/game.log" >&2
    exit 1
  fi
  # Without a window manager the window stays where it is put: all on screen.
  xdotool windowmove "$WINDOW_ID" 0 0
  # Nor does anything give it the keyboard focus: the test does, as a
  # player's first click would.
  xdotool windowfocus --sync "$WINDOW_ID"
}

# pixel FILE X Y -> "r,g,b" (0-255)
pixel() {
  convert "$1" -format "%[fx:round(255*p{$2,$3}.r)],%[fx:round(255*p{$2,$3}.g)],%[fx:round(255*p{$2,$3}.b)]" info:
}

# bright_share FILE WIDTH HEIGHT X Y -> share (0-1) of light pixels in the box
bright_share() {
  convert "$1" -crop "$2x$3+$4+$5" +repage -colorspace gray -threshold 50% -format '%[fx:mean]' info:
}

# colour_count FILE WIDTH HEIGHT X Y -> number of distinct colours in the box
colour_count() {
  convert "$1" -crop "$2x$3+$4+$5" +repage -format '%k' info:
}

# The first frames can come before the world is filled, or before the window
# is drawn at all: keep capturing until the frame and a varied world show.
capture_ready_picture() {
  local shot=$1
  for _ in $(seq 1 80); do
    if import -window "$WINDOW_ID" "png:$shot" 2>/dev/null &&
      [ "$(pixel "$shot" 148 48)" = "255,255,255" ] &&
      [ "$(colour_count "$shot" 500 500 150 50)" -gt 50 ]; then
      return 0
    fi
    sleep 0.25
  done
  echo "no complete frame within 20 s; game output:" >&2
  cat "$PLAY_DIR/game.log" >&2
  exit 1
}

expect_pixel() {
  local what=$1 shot=$2 x=$3 y=$4 expected=$5
  local seen
  seen=$(pixel "$shot" "$x" "$y")
  if [ "$seen" = "$expected" ]; then pass "$what at ($x, $y) is $expected"; else fail "$what at ($x, $y): expected $expected, saw $seen"; fi
}

# expect_text WHAT FILE WIDTH HEIGHT X Y: light glyph pixels inside the box
expect_text() {
  local what=$1 shot=$2
  local share
  share=$(bright_share "$shot" "$3" "$4" "$5" "$6")
  if awk -v s="$share" 'BEGIN { exit !(s > 0.02) }'; then pass "$what drawn ($share light)"; else fail "$what missing (light share $share)"; fi
}

expect_no_text() {
  local what=$1 shot=$2
  local share
  share=$(bright_share "$shot" "$3" "$4" "$5" "$6")
  if awk -v s="$share" 'BEGIN { exit !(s == 0) }'; then pass "no $what"; else fail "unexpected $what (light share $share)"; fi
}

expect_world_colours() {
  local shot=$1
  local count
  count=$(colour_count "$shot" 500 500 150 50)
  if [ "$count" -gt 50 ]; then pass "world area shows $count colours"; else fail "world area shows only $count colours"; fi
}

# expect_reported TEXT: the game's stderr mentions TEXT (a missing file).
expect_reported() {
  if grep -qF "$1" "$PLAY_DIR/game.log"; then pass "stderr names $1"; else fail "stderr does not name $1"; fi
}

# differing_pixels FILE FILE GEOMETRY -> how many pixels of the box
# (WIDTHxHEIGHT+X+Y) differ between two pictures.
differing_pixels() {
  convert "$1" -crop "$3" +repage "png:$PLAY_DIR/first_box.png"
  convert "$2" -crop "$3" +repage "png:$PLAY_DIR/second_box.png"
  compare -metric AE "$PLAY_DIR/first_box.png" "$PLAY_DIR/second_box.png" null: 2>&1 | cut -d' ' -f1 || true
}

now_ms() {
  echo $(($(date +%s%N) / 1000000))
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

# shows_pixel FILE X Y EXPECTED: captures the window into FILE; true when the
# pixel at (X, Y) is EXPECTED. Made for hold_until.
shows_pixel() {
  import -window "$WINDOW_ID" "png:$1" 2>/dev/null && [ "$(pixel "$1" "$2" "$3")" = "$4" ]
}

# expect_pixel_within SECONDS WHAT FILE X Y EXPECTED: like expect_pixel, on
# pictures captured until the pixel shows or SECONDS have passed. A window
# just made is black until the game has drawn its first frame into it.
expect_pixel_within() {
  local seconds=$1 what=$2 shot=$3 x=$4 y=$5 expected=$6
  if hold_until "$seconds" shows_pixel "$shot" "$x" "$y" "$expected"; then
    pass "$what at ($x, $y) is $expected"
  else
    fail "$what at ($x, $y): expected $expected within $seconds s, saw $(pixel "$shot" "$x" "$y" 2>/dev/null || echo 'no picture')"
  fi
}

# Sends the close button's request and expects a clean exit within a second.
close_and_expect_clean_exit() {
  local started status elapsed
  started=$(now_ms)
  "$REQUEST_CLOSE" "$WINDOW_ID"
  status=0
  wait "$GAME_PID" || status=$?
  elapsed=$(($(now_ms) - started))
  GAME_PID=""
  if [ "$status" -eq 0 ]; then pass "exit status 0 after a close request"; else fail "exit status $status after a close request"; fi
  if [ "$elapsed" -le 1000 ]; then pass "closed in $elapsed ms"; else fail "took $elapsed ms to close"; fi
}

# A failed run's recording outlives the test's folder, so that the run can be
# replayed (cinderwell --replay FILE).
keep_recording() {
  local recording="$STATE_DIR/cinderwell/last-run.cwrec" kept
  if [ -f "$recording" ]; then
    kept=$(mktemp "${TMPDIR:-/tmp}/cinderwell-failed-run-XXXXXX.cwrec")
    cp "$recording" "$kept"
    echo "the game's recording of this run is kept in $kept" >&2
  fi
}

finish() {
  if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed; game output:" >&2
    cat "$PLAY_DIR/game.log" >&2
    keep_recording
    exit 1
  fi
}
