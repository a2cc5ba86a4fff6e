# shellcheck shell=bash disable=SC2034 # the constants are for the sourcing scripts
# Functions for playing the real game as a player would: input through
# xdotool and screenshots read back pixel by pixel. Sourced by the *_test.sh
# scripts.
#
# Screen layout used throughout, in window pixels (the window is 800 x 600):
# the world's top-left cell is drawn at (150, 50); the player starts at world
# column 250 and lands on the dirt band that begins at world row 50, so its
# body covers columns 400..415 and rows 68..99, centre (408, 84); the depth
# text sits at (150, 550).

# The basics (starting the game, its window, fail / pass / finish) are those
# of the game's own end-to-end scripts; like them, these run inside
# with_xvfb.sh, on a virtual X server of their own.
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/playing.sh"

readonly BODY_CENTRE_X=408
readonly BODY_CENTRE_Y=84
readonly SURFACE_ROW=100 # the first screen row of the dirt band

give_up() {
  echo "FAIL: $*; game output:" >&2
  cat "$PLAY_DIR/game.log" >&2
  keep_recording
  exit 1
}

capture() {
  import -window "$WINDOW_ID" "png:$1" 2>/dev/null
}

point_at() {
  xdotool mousemove --window "$WINDOW_ID" "$1" "$2"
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

readonly RED_MARK='r >= 150 && g <= 20 && b <= 20' # beam red (255, 0, 0), a little shaded
readonly WATER_BLUE='b >= 100 && b >= r + 60 && b >= g + 40'

# capture_settled FILE SECONDS [CONDITION...]: captures the window into FILE
# until the sprite box is the same in two captures a quarter second or more
# apart, many frames even on a busy machine, and CONDITION holds for it (given
# as its last argument); sets SETTLED_BOX. False if that does not come within
# SECONDS. The game draws what it was told (the pointer moved, a key let go)
# only with its next frame: a picture taken at once may show the one before.
SETTLED_BOX=""
capture_settled() {
  local shot=$1 deadline=$(($(now_ms) + $2 * 1000)) last="" box
  shift 2
  while [ "$(now_ms)" -lt "$deadline" ]; do
    if capture "$shot"; then
      box=$(sprite_box "$shot")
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

# The first frames can come before the world is filled: wait until the white
# frame around the world is drawn and the player has landed on the dirt band
# (its box in the open band reaches the ground and holds still).
wait_until_landed() {
  capture_settled "$PLAY_DIR/landing.png" 30 on_the_ground ||
    give_up "the player did not land on the dirt band within 30 s"
}

# Every play-through starts from a seed of its own, so that the ground and
# the enemies are the same from run to run. By default the first enemy comes
# in only after 20 s, from the bottom edge, and needs several seconds more to
# reach the surface: none disturbs a play-through about something else.
# ENEMY_SEED brings one in from the left edge through the open sky 11.4 s
# after the start, slow (0.53 cells a pass), of the kind that bursts into fire.
readonly QUIET_SEED=676
readonly ENEMY_SEED=982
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
