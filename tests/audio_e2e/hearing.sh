# shellcheck shell=bash
# Playing the real game with its sound mixed into a WAV file instead of a
# speaker: OpenAL Soft's "wave" output, chosen through a configuration file of
# the test's own (ALSOFT_CONF). The file grows in real time as the mixer
# runs, so its size marks the moments of play; sox reads the windows back.
# Sourced by the *_test.sh scripts beside it, which run inside with_xvfb.sh.

# shellcheck source=tests/e2e/playing.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/playing.sh"
command -v sox >/dev/null || { echo "sox is missing (Debian package sox)" >&2; exit 1; }

readonly RECORDING="$PLAY_DIR/mix.wav"
readonly BYTES_PER_SECOND=$((44100 * 2 * 2)) # stereo, 16 bits
cat >"$PLAY_DIR/alsoft.conf" <<CONF
[general]
drivers = wave
channels = stereo
sample-type = int16
frequency = 44100
[wave]
file = $RECORDING
CONF
export ALSOFT_CONF="$PLAY_DIR/alsoft.conf"
unset ALSOFT_DRIVERS

# Seconds of sound mixed so far.
mixed_seconds() {
  local bytes
  bytes=$(stat -c %s "$RECORDING" 2>/dev/null || echo 0)
  awk -v b="$bytes" -v r="$BYTES_PER_SECOND" 'BEGIN { printf "%.3f", b / r }'
}

# The mixer runs a little ahead of the file and of the game; a window is
# read from this long after its start.
readonly SETTLE=0.3
WINDOWS=()

# listen NAME SECONDS: marks the next SECONDS of play as window NAME.
listen() {
  local from
  from=$(mixed_seconds)
  sleep "$2"
  WINDOWS+=("$1 $from $(mixed_seconds)")
}

# level STAT FROM TO [CHANNEL] -> sox's STAT ("RMS", "Maximum") of the
# recording between FROM and TO seconds, less the settling time at the start;
# both channels, or channel 1 (left) or 2 (right).
level() {
  local start length remix=()
  start=$(awk -v f="$2" -v s="$SETTLE" 'BEGIN { printf "%.3f", f + s }')
  length=$(awk -v f="$2" -v t="$3" -v s="$SETTLE" 'BEGIN { printf "%.3f", t - f - s }')
  if [ -n "${4:-}" ]; then remix=(remix "$4"); fi
  sox "$RECORDING" -n trim "$start" "$length" "${remix[@]}" stat 2>&1 | awk -v k="$1" '$1 == k && $2 == "amplitude:" { print $3 }'
}

# window NAME -> "FROM TO" of the window called NAME.
window() {
  local entry
  for entry in "${WINDOWS[@]}"; do
    if [ "${entry%% *}" = "$1" ]; then echo "${entry#* }"; return 0; fi
  done
  give_up "no window called $1"
}

# Silence is below a few steps of the 16-bit output (the mixer dithers);
# sound is well above it.
expect_silence() {
  local peak
  # shellcheck disable=SC2046 # FROM TO
  peak=$(level Maximum $(window "$1"))
  if awk -v p="$peak" 'BEGIN { exit !(p < 0.002) }'; then pass "$1: silent (peak $peak)"; else fail "$1: not silent (peak $peak)"; fi
}

expect_sound() {
  local rms
  # shellcheck disable=SC2046
  rms=$(level RMS $(window "$1"))
  if awk -v r="$rms" 'BEGIN { exit !(r >= 0.01) }'; then pass "$1: heard (RMS $rms)"; else fail "$1: not heard (RMS $rms)"; fi
}

# The game closes its audio output on the way out, which completes the file.
close_and_read_back() {
  close_and_expect_clean_exit
  if [ ! -s "$RECORDING" ]; then give_up "no recording was written"; fi
}
