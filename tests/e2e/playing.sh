# shellcheck shell=bash disable=SC2034 # the constants are for the sourcing scripts
# Functions for playing the real game under a virtual X server, as a player
# would: start it, wait for its window, give it input through xdotool, read
# its window back pixel by pixel, ask it to close. Sourced by every
# end-to-end script (tests/e2e, tests/player_e2e, tests/audio_e2e), which run
# inside with_xvfb.sh.
#
# Expects GAME (the cinderwell binary), STAGE (the staged asset folder) and
# REQUEST_CLOSE (the program that sends WM_DELETE_WINDOW) in the environment;
# enemy_in_sight also FIND_ENEMY (find_enemy.cpp).
#
# Screen layout used throughout, in window pixels (the window is 800 x 600):
# the world's top-left cell is drawn at (150, 50); the player starts at world
# column 250 and lands on the dirt band that begins at world row 50, so its
# body covers columns 400..415 and rows 68..99, centre (408, 84); the depth
# text sits at (150, 550).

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

# How long a game may take to end once asked, before the test calls it hung.
# Only a hang fails: how fast the game closes is measured by
# bench/close_bench.sh, not checked here, since a loaded machine is slow.
readonly CLOSE_LIMIT_SECONDS=30

readonly BODY_CENTRE_X=408
readonly BODY_CENTRE_Y=84
readonly SURFACE_ROW=100 # the first screen row of the dirt band

readonly RED_MARK='r >= 150 && g <= 20 && b <= 20' # beam red (255, 0, 0), a little shaded
readonly WATER_BLUE='b >= 100 && b >= r + 60 && b >= g + 40'

OTHER_PID=""
clean_up() {
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
    kill -KILL "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
  fi
  close_other_window
  rm -rf "$PLAY_DIR"
}
trap clean_up EXIT

# ---- results -----------------------------------------------------------------

fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

pass() {
  echo "ok: $*"
}

# give_up WHY: a failure after which the rest of the test means nothing.
give_up() {
  echo "FAIL: $*; game output:" >&2
  cat "$PLAY_DIR/game.log" >&2
  keep_recording
  exit 1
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

# ---- the game and its window -------------------------------------------------

# start_game FOLDER [ARGUMENTS...]: starts the game from FOLDER, where it
# looks for Graphics/, Font/ and Shaders/, on a new world of its own (--new):
# the games of a test share its state folder, and none goes on with the
# world an earlier one left. A hard time limit keeps a hung game from
# hanging the test. Its settings, its last-run recording and its world go to
# folders of the test's own (STATE_DIR keeps the recording and the world).
# The limit is a hang detector, long enough for the longest play-through on a
# loaded machine.
readonly GAME_LIFETIME_LIMIT_SECONDS=220
STATE_DIR="$PLAY_DIR/state"
start_game() {
  local folder=$1
  shift
  start_game_on_kept_world "$folder" --new "$@"
}

# start_game_on_kept_world FOLDER [ARGUMENTS...]: the same, but the game
# takes up the world kept in STATE_DIR, as a player's next start does.
start_game_on_kept_world() {
  local folder=$1
  shift
  (cd "$folder" && XDG_STATE_HOME="$STATE_DIR" XDG_CONFIG_HOME="$PLAY_DIR/config" \
    exec timeout -s KILL "$GAME_LIFETIME_LIMIT_SECONDS" "$GAME" "$@") 2>"$PLAY_DIR/game.log" &
  GAME_PID=$!
}

# game_alone: the game the test starts becomes a copy of it in
# GAME_ALONE_DIR, with no asset file beside it, so that a file missing from
# the folder it is started in is missing altogether.
GAME_ALONE_DIR="$PLAY_DIR/game_alone"
game_alone() {
  mkdir -p "$GAME_ALONE_DIR"
  cp "$GAME" "$GAME_ALONE_DIR/cinderwell"
  GAME="$GAME_ALONE_DIR/cinderwell"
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

point_at() {
  xdotool mousemove --window "$WINDOW_ID" "$1" "$2"
}

now_ms() {
  echo $(($(date +%s%N) / 1000000))
}

# wait_for_exit SECONDS: waits for the game to end, at most SECONDS; its exit
# status in EXIT_STATUS, or false if it was still running then (it is killed).
EXIT_STATUS=""
wait_for_exit() {
  local deadline=$(($(now_ms) + $1 * 1000))
  while kill -0 "$GAME_PID" 2>/dev/null && [ "$(now_ms)" -lt "$deadline" ]; do
    sleep 0.05
  done
  if kill -0 "$GAME_PID" 2>/dev/null; then
    kill -KILL "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=""
    return 1
  fi
  EXIT_STATUS=0
  wait "$GAME_PID" || EXIT_STATUS=$?
  GAME_PID=""
}

# Sends the close button's request and expects the game to end with status 0.
# It must end, not end fast: CLOSE_LIMIT_SECONDS only tells a hang.
close_and_expect_clean_exit() {
  local started
  started=$(now_ms)
  "$REQUEST_CLOSE" "$WINDOW_ID"
  if ! wait_for_exit "$CLOSE_LIMIT_SECONDS"; then
    fail "still running $CLOSE_LIMIT_SECONDS s after a close request: hung"
    return
  fi
  if [ "$EXIT_STATUS" -eq 0 ]; then
    pass "exit status 0 after a close request (closed after $(($(now_ms) - started)) ms)"
  else
    fail "exit status $EXIT_STATUS after a close request"
  fi
}

# ---- another program's window -------------------------------------------------

# open_other_window X Y WIDTH HEIGHT: a plain window of another program
# (OTHER_WINDOW, other_window.cpp) there, given the focus; its id is
# OTHER_WINDOW_ID. It goes with close_other_window, or with the test.
open_other_window() {
  : "${OTHER_WINDOW:?the other_window program}"
  "$OTHER_WINDOW" "$@" >"$PLAY_DIR/other.id" &
  OTHER_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$PLAY_DIR/other.id" ] && break
    sleep 0.05
  done
  OTHER_WINDOW_ID=$(head -n 1 "$PLAY_DIR/other.id")
  [ -n "$OTHER_WINDOW_ID" ] || give_up "the other window did not open"
  xdotool windowfocus --sync "$OTHER_WINDOW_ID"
}

close_other_window() {
  if [ -n "$OTHER_PID" ]; then
    kill "$OTHER_PID" 2>/dev/null || true
    wait "$OTHER_PID" 2>/dev/null || true
  fi
  OTHER_PID=""
}

# ---- reading the window back -------------------------------------------------

capture() {
  import -window "$WINDOW_ID" "png:$1" 2>/dev/null
}

# The world's white frame turns grey while the picture is dimmed (paused, the
# help shown); a window not drawn yet is black.
readonly DIMMED_WHITE="95,95,95"
dimmed() { capture "$1" && [ "$(pixel "$1" 148 48)" = "$DIMMED_WHITE" ]; }
undimmed() { capture "$1" && [ "$(pixel "$1" 148 48)" = "255,255,255" ]; }

# pixel FILE X Y -> "r,g,b" (0-255)
pixel() {
  convert "$1" -format "%[fx:round(255*p{$2,$3}.r)],%[fx:round(255*p{$2,$3}.g)],%[fx:round(255*p{$2,$3}.b)]" info:
}

# pixels FILE WIDTH HEIGHT X Y -> one "x y r g b" line per pixel of the box,
# in window coordinates, row by row. The box must lie inside the picture.
# Read as raw bytes: as text, the world's 500 x 500 took seconds, too slow
# for a test to keep up with the game.
pixels() {
  convert "$1" -crop "$2x$3+$4+$5" +repage -alpha off -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk -v w="$2" -v h="$3" -v ox="$4" -v oy="$5" '
      { i = NR - 1; print ox + i % w, oy + int(i / w), $1, $2, $3 }
      END { if (NR != w * h) { print "pixels: the box " w "x" h "+" ox "+" oy " is not inside the picture" > "/dev/stderr"; exit 1 } }'
}

# bright_share FILE WIDTH HEIGHT X Y -> share (0-1) of light pixels in the box
bright_share() {
  convert "$1" -crop "$2x$3+$4+$5" +repage -colorspace gray -threshold 50% -format '%[fx:mean]' info:
}

# colour_count FILE WIDTH HEIGHT X Y -> number of distinct colours in the box
colour_count() {
  convert "$1" -crop "$2x$3+$4+$5" +repage -format '%k' info:
}

# count_matching FILE WIDTH HEIGHT X Y CONDITION -> pixels of the box for
# which the awk CONDITION over r, g, b holds.
count_matching() {
  pixels "$1" "$2" "$3" "$4" "$5" | awk "{ r = \$3; g = \$4; b = \$5 } $6 { n++ } END { print n + 0 }"
}

# differing_pixels FILE FILE GEOMETRY -> how many pixels of the box
# (WIDTHxHEIGHT+X+Y) differ between two pictures.
differing_pixels() {
  convert "$1" -crop "$3" +repage "png:$PLAY_DIR/first_box.png"
  convert "$2" -crop "$3" +repage "png:$PLAY_DIR/second_box.png"
  compare -metric AE "$PLAY_DIR/first_box.png" "$PLAY_DIR/second_box.png" null: 2>&1 | cut -d' ' -f1 || true
}

# The first frames can come before the world is filled, or before the window
# is drawn at all: keep capturing until the frame and a varied world show.
capture_ready_picture() {
  local shot=$1
  for _ in $(seq 1 80); do
    if capture "$shot" &&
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

# ---- waiting for what the window shows ---------------------------------------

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
  capture "$1" && [ "$(pixel "$1" "$2" "$3")" = "$4" ]
}

# shows_at_least N FILE WIDTH HEIGHT X Y CONDITION -> captures the window into
# FILE; true when at least N pixels of the box match. Made for hold_until.
shows_at_least() {
  capture "$2" || return 1
  [ "$(count_matching "$2" "$3" "$4" "$5" "$6" "$7")" -ge "$1" ]
}

# shows_none FILE WIDTH HEIGHT X Y CONDITION -> captures the window into FILE;
# true when no pixel of the box matches.
shows_none() {
  capture "$1" || return 1
  [ "$(count_matching "$1" "$2" "$3" "$4" "$5" "$6")" -eq 0 ]
}

# ---- checks ------------------------------------------------------------------

expect_pixel() {
  local what=$1 shot=$2 x=$3 y=$4 expected=$5
  local seen
  seen=$(pixel "$shot" "$x" "$y")
  if [ "$seen" = "$expected" ]; then pass "$what at ($x, $y) is $expected"; else fail "$what at ($x, $y): expected $expected, saw $seen"; fi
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

# ---- the player --------------------------------------------------------------

# sprite_box FILE [WIDTH X] -> "left top right bottom" of everything in the
# open band above the ground (world rows 0..49) that is not the band's own
# colour, or "none": across the whole band, or only the WIDTH columns from
# window column X. Before anything is dug or sprayed, and before the first
# enemy comes, that is the player and its gun.
sprite_box() {
  pixels "$1" "${2:-496}" 48 "${3:-152}" 52 | awk '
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

# capture_settled FILE SECONDS [CONDITION...]: captures the window into FILE
# until the sprite box is the same in two captures a quarter second or more
# apart, many frames even on a busy machine, and CONDITION holds for it (given
# as its last argument); sets SETTLED_BOX. False if that does not come within
# SECONDS. The game draws what it was told (the pointer moved, a key let go)
# only with its next frame: a picture taken at once may show the one before.
# The box is the whole band's, or that of SETTLE_BOX_OF when set (a function
# of the picture).
SETTLED_BOX=""
capture_settled() {
  local shot=$1 deadline=$(($(now_ms) + $2 * 1000)) last="" box
  shift 2
  while [ "$(now_ms)" -lt "$deadline" ]; do
    if capture "$shot"; then
      box=$("${SETTLE_BOX_OF:-sprite_box}" "$shot")
      if [ "$box" = "$last" ] && { [ "$#" -eq 0 ] || "$@" "$box"; }; then
        SETTLED_BOX=$box
        return 0
      fi
      last=$box
    fi
    sleep 0.25
  done
  return 1
}

# on_the_ground BOX: the sprite box reaches the dirt band.
on_the_ground() {
  [ "$1" != "none" ] && [ "$(echo "$1" | cut -d' ' -f4)" -ge $((SURFACE_ROW - 3)) ]
}

# start_column_box FILE -> sprite_box of the band's columns about the body's
# place at the start (window columns 400..415, the gun to their right): an
# enemy coming in elsewhere in the band is left out of it.
start_column_box() {
  sprite_box "$1" 64 376
}

# The first frames can come before the world is filled: wait until the white
# frame around the world is drawn and the player has landed on the dirt band
# (its box in the open band reaches the ground and holds still). On a busy
# machine that can take until the first enemy is in the band, so the player
# is looked for where it starts.
wait_until_landed() {
  local SETTLE_BOX_OF=start_column_box
  capture_settled "$PLAY_DIR/landing.png" 30 on_the_ground ||
    give_up "the player did not land on the dirt band within 30 s"
}

# Every play-through starts from a seed of its own, so that the ground and
# the enemies are the same from run to run. By default the first enemy comes
# in only after 20 s, from the bottom edge, and needs several seconds more to
# reach the surface: none disturbs a play-through about something else.
# ENEMY_SEED brings one in from the left edge through the open sky 11.8 s
# after the start, slow (0.52 cells a pass), of the kind that bursts into fire.
readonly QUIET_SEED=4275
readonly ENEMY_SEED=1627432
PLAY_SEED=${PLAY_SEED:-$QUIET_SEED}

# start_play [ARGUMENTS...]: the game started with ARGUMENTS, landed.
start_play() {
  start_game "$STAGE" --seed "$PLAY_SEED" "$@"
  wait_for_window
  # The pointer to the right of the body: it faces right, the gun points right.
  point_at 600 "$BODY_CENTRE_Y"
  wait_until_landed
}

# enemy_in_sight [X Y]: reads the window with FIND_ENEMY (find_enemy.cpp)
# into parts, ex and ey (the drill enemy's pixels and its place in world
# cells) and red (pure-red pixels about world cell (X, Y), or about the
# enemy); true when an enemy shows.
enemy_in_sight() {
  read -r parts ex ey red < <("$FIND_ENEMY" "$WINDOW_ID" "$STAGE" "$@")
  [ "${parts:-0}" -ge 12 ]
}
