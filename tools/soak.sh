#!/usr/bin/env bash
# Plays the real game for a while on a private virtual X server, pressing
# keys and buttons at random the way a restless player would, and watches it:
# the game must stay alive, its resident memory must stay flat after the first
# minute, and a close request must end it with status 0.
#
#   tools/soak.sh [--seconds N] [--build DIR] [--game FILE] [--stage DIR]
#                 [--request-close FILE] [--samples FILE] [--log FILE]
#                 [--interval SECONDS] [--seed N] [--game-seed N]
#                 [--max-growth PERCENT] [--close-within SECONDS]
#                 [--preload LIBRARY] [--sound] [--keep-recording FILE]
#                 [--state DIR] [--continue] [--pictures]
#
# --build names a build folder (default build): the game is DIR/app/cinderwell,
# started from DIR/app where its assets are staged, and the close request is
# sent by DIR/tests/request_close. --samples keeps the memory samples, one
# "seconds resident-KiB peak-resident-KiB" line each; --log keeps what the game wrote to stderr.
# --preload loads a library into the game before anything else (and so keeps
# it loaded to the end). --sound plays the game's sound into OpenAL Soft's wave
# output, written to /dev/null, so that the sounds play on a machine without
# a speaker. --seed drives the random acts, --game-seed the game (--seed N of
# the game; by default the soak's own seed); both are printed, so that a run
# can be played again. The game records itself; a failed run's recording is
# kept in --keep-recording's FILE (by default a file named on the error
# stream), to be replayed with cinderwell --replay FILE. --state is where the
# game keeps its world (by default a folder of the soak's own, gone after
# it); --continue plays on the world kept there, as a player who comes back
# does, in place of a new one from --game-seed. The exit status is 0 when
# every check passed. --pictures presses F12 and F10 among the acts now and
# then: the pictures saved behind the play hold memory for a while, so a run
# that judges the memory's growth plays without them.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")

seconds=600
build=build
game=""
stage=""
request_close=""
samples=""
log=""
interval=5
seed=$$
game_seed=""
keep_recording=""
max_growth=5
close_within=30
preload=""
sound=false
state=""
continue_world=false
pictures=false
inside=false

usage() {
  sed -n '2,32p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

original_arguments=("$@")
while [ "$#" -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --game) game=$2; shift 2 ;;
    --stage) stage=$2; shift 2 ;;
    --request-close) request_close=$2; shift 2 ;;
    --samples) samples=$2; shift 2 ;;
    --log) log=$2; shift 2 ;;
    --interval) interval=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --game-seed) game_seed=$2; shift 2 ;;
    --keep-recording) keep_recording=$2; shift 2 ;;
    --max-growth) max_growth=$2; shift 2 ;;
    --close-within) close_within=$2; shift 2 ;;
    --preload) preload=$2; shift 2 ;;
    --sound) sound=true; shift ;;
    --state) state=$2; shift 2 ;;
    --continue) continue_world=true; shift ;;
    --pictures) pictures=true; shift ;;
    --inside-xvfb) inside=true; shift ;;
    *) usage ;;
  esac
done

# The whole run happens on a virtual X server of its own.
if [ "$inside" = false ]; then
  exec "$root/tests/e2e/with_xvfb.sh" "${BASH_SOURCE[0]}" "${original_arguments[@]}" --inside-xvfb
fi

game=$(realpath "${game:-$build/app/cinderwell}")
# The game runs in its stage folder: the world's folder must not be relative.
if [ -n "$state" ]; then state=$(realpath -m "$state"); fi
stage=$(realpath "${stage:-$build/app}")
request_close=$(realpath "${request_close:-$build/tests/request_close}")
for file in "$game" "$request_close"; do
  [ -x "$file" ] || { echo "soak: $file is missing (build the game first)" >&2; exit 2; }
done
command -v xdotool >/dev/null || { echo "soak: xdotool is missing (Debian package xdotool)" >&2; exit 2; }

work=$(mktemp -d)
# Settings of the soak's own: a player's are neither read nor written. A
# resize can leave the window without the focus for a moment, and the game
# would pause then: the soak is about playing on.
export XDG_CONFIG_HOME="$work/config"
# Its screenshots and clips go to the work folder's ~/Pictures.
export HOME="$work/home"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/cinderwell"
echo "pause_on_focus_loss = no" >"$XDG_CONFIG_HOME/cinderwell/settings.ini"
samples=${samples:-$work/samples}
log=${log:-$work/game.log}
: >"$samples"
game_pid=""
sampler_pid=""

clean_up() {
  if [ -n "$sampler_pid" ]; then kill "$sampler_pid" 2>/dev/null || true; fi
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
    kill -KILL "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap clean_up EXIT

# The game's own recording of the run, kept past the work folder.
keep_game_recording() {
  local recording="$XDG_STATE_HOME/cinderwell/last-run.cwrec"
  [ -f "$recording" ] || return 0
  keep_recording=${keep_recording:-$(mktemp "${TMPDIR:-/tmp}/cinderwell-soak-XXXXXX.cwrec")}
  cp "$recording" "$keep_recording"
  echo "soak: the game's recording of this run is kept in $keep_recording" >&2
}

give_up() {
  echo "FAIL: $*" >&2
  echo "---- last lines the game wrote ($log) ----" >&2
  tail -n 60 "$log" >&2 || true
  keep_game_recording
  exit 1
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# ---- the game and its memory ------------------------------------------------

game_seed=${game_seed:-$seed}
# The game's settings stay in the work folder, and so do its world and its
# last-run recording unless --state keeps them elsewhere.
export XDG_STATE_HOME="${state:-$work/state}" XDG_CONFIG_HOME="$work/config"
if [ "$continue_world" = true ]; then
  [ -s "$XDG_STATE_HOME/cinderwell/world.save" ] || give_up "no kept world to continue in $XDG_STATE_HOME"
  world=()
  echo "soak: seed $seed for the random acts, on the world kept in $XDG_STATE_HOME"
else
  world=(--seed "$game_seed")
  echo "soak: seed $seed for the random acts, game seed $game_seed (--seed $seed --game-seed $game_seed start the same game and acts)"
fi
if [ "$sound" = true ]; then
  printf '[general]\ndrivers = wave\n[wave]\nfile = /dev/null\n' >"$work/alsoft.conf"
  export ALSOFT_CONF="$work/alsoft.conf"
fi
if [ -n "$preload" ]; then
  (cd "$stage" && LD_PRELOAD="$preload" exec "$game" "${world[@]}") 2>"$log" &
else
  (cd "$stage" && exec "$game" "${world[@]}") 2>"$log" &
fi
game_pid=$!
started=$(now_ms)

# "resident peak": the resident size now and the most it has ever been.
resident_kib() {
  awk '/^VmRSS:/ { rss = $2 } /^VmHWM:/ { peak = $2 } END { if (rss != "") print rss, peak }' \
    "/proc/$1/status" 2>/dev/null
}

sample_memory() {
  local memory
  while memory=$(resident_kib "$game_pid") && [ -n "$memory" ]; do
    echo "$((($(now_ms) - started) / 1000)) $memory" >>"$samples"
    sleep "$interval"
  done
}
sample_memory &
sampler_pid=$!

window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Cinderwell$' | head -n 1) || true
[ -n "$window" ] || give_up "the game window did not appear within 120 s"
xdotool windowmove "$window" 0 0
# Keys reach only the focused window: the restless player plays in this one.
focus_game() { xdotool windowfocus --sync "$window"; }
focus_game || give_up "the game window could not be given the focus"
[ "$(xdotool getwindowfocus)" = "$window" ] || give_up "the focus went elsewhere than the game window"
# A kept world is taken up paused: Esc goes on with it.
if [ "$continue_world" = true ]; then xdotool key --window "$window" Escape; fi

# ---- the restless player ----------------------------------------------------

RANDOM=$seed
held_keys=""

chance() { [ $((RANDOM % 100)) -lt "$1" ]; }
pause() { sleep "0.$(printf '%02d' $((RANDOM % 30 + 2)))"; }

release_keys() {
  local key
  for key in $held_keys; do xdotool keyup "$key"; done
  held_keys=""
}

hold_key() {
  xdotool keydown "$1"
  held_keys="$held_keys $1"
}

# Walking either way, sometimes with a jump or a swim stroke held as well.
walk() {
  release_keys
  case $((RANDOM % 3)) in
    0) hold_key a ;;
    1) hold_key d ;;
    2) ;;
  esac
  if chance 30; then hold_key w; fi
  if chance 15; then hold_key s; fi
}

jump() {
  xdotool keydown w
  pause
  xdotool keyup w
}

# Anywhere in the 800 x 600 window: all around the body, so the beam and the
# sprayer point every way.
point_inside() {
  xdotool mousemove --window "$window" $((RANDOM % 800)) $((RANDOM % 600))
}

# Off the window entirely (the screen is 1280 x 1024, the window at 0, 0).
point_outside() {
  xdotool mousemove $((RANDOM % 400 + 860)) $((RANDOM % 300 + 700))
}

press_button() {
  xdotool mousedown "$1"
  pause
  if chance 50; then point_inside; pause; fi
  if chance 20; then point_outside; pause; fi
  xdotool mouseup "$1"
}

dig() {
  point_inside
  press_button 1
}

# Every material the digit keys select, sprayed with the right button.
spray() {
  xdotool key $((RANDOM % 9 + 1))
  point_inside
  press_button 3
}

resize() {
  case $((RANDOM % 5)) in
    0) xdotool windowsize "$window" 1 1 ;;
    1) xdotool windowsize "$window" $((RANDOM % 4 + 1)) $((RANDOM % 4 + 1)) ;;
    2) xdotool windowsize "$window" $((RANDOM % 700 + 100)) $((RANDOM % 500 + 100)) ;;
    3) xdotool windowsize "$window" 1200 1000 ;;
    4) xdotool windowsize "$window" 800 600 ;;
  esac
}

# Now and then (with --pictures) a screenshot or a clip of the last seconds,
# saved behind the play.
picture() {
  if chance 50; then xdotool key F12; else xdotool key F10; fi
}

# One random act. The spawner brings the drilling enemies in on its own time.
act() {
  local roll=$((RANDOM % 100))
  if [ "$roll" -lt 25 ]; then walk
  elif [ "$roll" -lt 35 ]; then jump
  elif [ "$roll" -lt 60 ]; then dig
  elif [ "$roll" -lt 75 ]; then spray
  elif [ "$roll" -lt 85 ]; then point_inside
  elif [ "$roll" -lt 92 ]; then point_outside
  elif [ "$roll" -lt 98 ] || [ "$pictures" = false ]; then resize; focus_game
  else picture
  fi
}

# The window's buffers follow its size, so the resident size does too. The
# first seconds go through the largest and the smallest size the play uses,
# so that the first minute's peak already holds the largest buffers.
warm_up() {
  local size
  for size in "1200 1000" "1 1" "800 600"; do
    # shellcheck disable=SC2086 # width and height as two words
    xdotool windowsize "$window" $size
    sleep 1
  done
}
warm_up

deadline=$((started + seconds * 1000))
acts=0
while [ "$(now_ms)" -lt "$deadline" ]; do
  kill -0 "$game_pid" 2>/dev/null || break
  # A window being torn down may refuse a request: that is the game's end,
  # which the check below reports.
  act 2>>"$work/xdotool.log" || true
  acts=$((acts + 1))
  pause
done
release_keys 2>/dev/null || true
xdotool mouseup 1 2>/dev/null || true
xdotool mouseup 3 2>/dev/null || true

if ! kill -0 "$game_pid" 2>/dev/null; then
  status=0
  wait "$game_pid" || status=$?
  game_pid=""
  give_up "the game ended by itself after $((($(now_ms) - started) / 1000)) s with status $status"
fi
echo "soak: $acts random acts in $seconds s; the game is alive"

# ---- a normal close -----------------------------------------------------------

xdotool windowsize "$window" 800 600 2>/dev/null || true
"$request_close" "$window"
close_deadline=$(($(now_ms) + close_within * 1000))
while kill -0 "$game_pid" 2>/dev/null && [ "$(now_ms)" -lt "$close_deadline" ]; do
  sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
  give_up "the game was still running $close_within s after the close request"
fi
status=0
wait "$game_pid" || status=$?
game_pid=""
kill "$sampler_pid" 2>/dev/null || true
wait "$sampler_pid" 2>/dev/null || true
sampler_pid=""
[ "$status" -eq 0 ] || give_up "exit status $status after the close request"
echo "soak: exit status 0 after the close request"
echo "soak: screenshots and clips saved: $(find "$HOME/Pictures" -name 'cinderwell-*' 2>/dev/null | wc -l)"

# ---- the memory curve ---------------------------------------------------------

# One line per half minute, then the growth from the first minute on: the
# peak resident size at the end against the peak at one minute. The peak
# misses nothing between samples, and the resident size swings by a few
# megabytes with the window's size (the warm-up has shown the largest); a
# leak shows as a peak that keeps rising.
awk -v limit="$max_growth" '
  { t[NR] = $1; kib[NR] = $2; peak[NR] = $3 }
  END {
    if (NR == 0) { print "soak: no memory sample"; exit 1 }
    print "soak: resident memory (seconds, MiB now, MiB at most so far)"
    next_line = 0
    for (i = 1; i <= NR; i++)
      if (t[i] >= next_line || i == NR) {
        printf "  %5d s  %8.1f MiB  %8.1f MiB\n", t[i], kib[i] / 1024, peak[i] / 1024
        next_line = t[i] - t[i] % 30 + 30
      }
    minute = 0
    for (i = 1; i <= NR; i++) if (t[i] >= 60) { minute = i; break }
    if (minute == 0 || minute == NR) { print "soak: too short to judge the growth after the first minute"; exit 0 }
    growth = 100 * (peak[NR] - peak[minute]) / peak[minute]
    printf "soak: %.1f MiB at %d s, %.1f MiB at %d s; peak %.1f MiB at %d s, %.1f MiB at %d s: growth %.2f %% (limit %s %%)\n",
      kib[minute] / 1024, t[minute], kib[NR] / 1024, t[NR], peak[minute] / 1024, t[minute], peak[NR] / 1024, t[NR],
      growth, limit
    exit !(growth < limit)
  }' "$samples" || give_up "resident memory grew by $max_growth % or more after the first minute"
echo "soak: passed"
