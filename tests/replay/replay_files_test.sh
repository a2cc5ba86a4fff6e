#!/usr/bin/env bash
# `cinderwell --replay FILE --headless` fed what a player, or a stranger's
# shared file, may hand it; no display needed:
#   - a table of hostile inputs: each gets one line on stderr, status 2 and
#     nothing on stdout, and none is waited on (a pipe with no writer
#     included) or read past the limit on a recording's size;
#   - a recording cut at every byte of its last pass, and of its end record,
#     replays its complete passes and says it was cut short;
#   - a replay ended by SIGTERM, its output going to a file, still writes its
#     line (which speaks of no window) and ends with status 143;
#   - a result that cannot be written (stdout on /dev/full) is status 1 and
#     one line on stderr.
set -euo pipefail
: "${GAME:?the game binary}" "${MAKE_RECORDING:?the make_recording program}"

work=$(mktemp -d)
holder=""
clean_up() {
  if [ -n "$holder" ]; then exec 3>&-; fi
  rm -rf "$work"
}
trap clean_up EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
ok() { echo "ok: $*"; }

version=$("$GAME" --version | head -n 1 | cut -d ' ' -f 2)
readonly largest=$((64 * 1024 * 1024)) # largestRecording, as README states it

# The test's own stderr, for what is said about a game whose stderr is read.
exec 4>&2

# report_hang PID ARGUMENTS: the stacks of a hung game's threads go to the
# test's stderr (where gdb is installed), and the game is killed.
report_hang() {
  local pid=$1
  shift
  echo "the game (pid $pid, $*) still ran after a minute; its threads:" >&4
  if command -v gdb >/dev/null; then gdb -p "$pid" -batch -ex "thread apply all bt" >&4 2>&1 || true; fi
  kill -KILL "$pid" 2>/dev/null || true
}

# The game, alone: no display, a home and state of the test's own, and a
# limit of a minute that only a hang reaches.
game() {
  local pid status=0 waited=0
  env -u DISPLAY HOME="$work/home" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" "$GAME" "$@" &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$waited" -ge 1200 ]; then
      report_hang "$pid" "$@"
      break
    fi
    sleep 0.05
    waited=$((waited + 1))
  done
  wait "$pid" || status=$?
  return "$status"
}

# replay FILE: the headless replay of FILE; its status in `status`, its
# output in $work/out and $work/err.
replay() {
  status=0
  game --replay "$1" --headless >"$work/out" 2>"$work/err" || status=$?
}

# refused WHAT FILE TEXT: FILE gets status 2 and one line on stderr holding
# TEXT, and nothing on stdout.
refused() {
  local what=$1 file=$2 text=$3
  replay "$file"
  if [ "$status" -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -qF -- "$text" "$work/err" &&
    [ ! -s "$work/out" ]; then
    ok "$what: status 2, $(cat "$work/err")"
  else
    fail "$what: status $status, stderr \"$(cat "$work/err")\", stdout \"$(cat "$work/out")\""
  fi
}

# flip_byte FILE OFFSET: one byte of FILE changed in place.
flip_byte() {
  local byte
  byte=$(od -An -tu1 -j "$2" -N 1 "$1" | tr -d ' ')
  # shellcheck disable=SC2059 # the format is the byte itself
  printf "\\$(printf %03o $((byte ^ 0x10)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# A real recording of 256 passes, the last with a checksum: where its last
# pass and its end record start, and its size.
read -r last_pass end_record size < <("$MAKE_RECORDING" play "$work/play.cwrec" "$version" 256)
recording="$work/play.cwrec"
if [ -z "${size:-}" ]; then
  echo "FAIL: make_recording made no recording" >&2
  exit 1
fi

replay "$recording"
if [ "$status" -eq 0 ] && grep -q "replayed 256 passes.*every checksum matched" "$work/out" &&
  ! grep -q "cut short" "$work/out"; then
  ok "the whole recording: $(cat "$work/out")"
else
  fail "the whole recording: status $status, $(cat "$work/out" "$work/err")"
fi

echo "-- hostile inputs"
mkfifo "$work/pipe" "$work/held-pipe"
exec 3<>"$work/held-pipe" # a pipe that has a writer, which never writes
holder=yes
"$MAKE_RECORDING" socket "$work/socket"
truncate -s $((largest + 1)) "$work/past-the-limit"
truncate -s "$largest" "$work/zeros-up-to-the-limit"
: >"$work/empty"
printf '\x89PNG\r\n\x1a\n and the rest of a picture' >"$work/picture"
head -c 30 "$recording" >"$work/cut-in-header"
cp "$recording" "$work/flipped"
flip_byte "$work/flipped" $((last_pass / 2))
cp "$recording" "$work/newer"
printf '\x63' | dd of="$work/newer" bs=1 seek=21 conv=notrunc status=none # the format's version
{ cat "$recording"; printf '\0'; } >"$work/more-after-the-end"
"$MAKE_RECORDING" play "$work/other-version" 0.0.0-other 10 >/dev/null
"$MAKE_RECORDING" play "$work/odd-version" $'9\e]0;owned\a\e[2J\nnext line' 10 >/dev/null

#       what                              file                           the line holds
refused "no file there"                   "$work/missing"                "cannot be read: No such file or directory"
refused "a folder"                        "$work"                        "cannot be read: is a folder, not a file"
refused "/dev/zero"                       /dev/zero                      "cannot be read: is not a regular file"
refused "/dev/null"                       /dev/null                      "cannot be read: is not a regular file"
refused "a named pipe with no writer"     "$work/pipe"                   "cannot be read: is not a regular file"
refused "a named pipe with a writer"      "$work/held-pipe"              "cannot be read: is not a regular file"
refused "a socket"                        "$work/socket"                 "cannot be read: "
refused "a file past the limit"           "$work/past-the-limit"         "cannot be read: is larger than $largest bytes"
refused "zeros up to the limit"           "$work/zeros-up-to-the-limit"  "not a Cinderwell recording"
refused "an empty file"                   "$work/empty"                  "the file is empty"
refused "a picture"                       "$work/picture"                "not a Cinderwell recording"
refused "cut in its header"               "$work/cut-in-header"          "cut short in its header"
refused "a flipped byte in a pass"        "$work/flipped"                "damaged at pass"
refused "a newer format"                  "$work/newer"                  "newer than this game reads"
refused "bytes after the end"             "$work/more-after-the-end"     "bytes after the end"
refused "another version of the game"     "$work/other-version"          "recorded by Cinderwell 0.0.0-other, and this is"
refused "a version of control characters" "$work/odd-version"            'recorded by Cinderwell 9\x1b]0;owned\x07\x1b[2J\nnext line, and'
if grep -q $'\e' "$work/err"; then fail "an escape character reached the terminal"; fi

echo "-- cut at every byte of the last pass and of the end record"
cut_failures=$failures
for ((cut = last_pass; cut < size; cut++)); do
  head -c "$cut" "$recording" >"$work/cut"
  replay "$work/cut"
  expected=$((cut < end_record ? 255 : 256))
  if [ "$status" -ne 0 ] || [ -s "$work/err" ] || [ "$(wc -l <"$work/out")" -ne 1 ] ||
    ! grep -q "replayed $expected passes.*every checksum matched.*the run was cut short" "$work/out"; then
    fail "cut at byte $cut: status $status, $(cat "$work/out" "$work/err")"
  fi
done
if [ "$failures" -eq "$cut_failures" ]; then
  ok "every cut from byte $last_pass to $((size - 1)) replays its complete passes and says it was cut short"
fi

echo "-- SIGTERM with the output going to a file"
"$MAKE_RECORDING" idle "$work/long.cwrec" "$version" 1000000
env -u DISPLAY HOME="$work/home" "$GAME" --replay "$work/long.cwrec" --headless >"$work/out" 2>"$work/err" &
pid=$!
# Sent once the game catches it (SigCgt holds SIGTERM's bit), not before.
catches_term() {
  local mask
  mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (((16#$mask >> 14) & 1))
}
for _ in $(seq 600); do
  if catches_term || ! kill -0 "$pid" 2>/dev/null; then break; fi
  sleep 0.05
done
sleep 1 # most often, the replay is under way by then; either way it must end
kill -TERM "$pid"
for _ in $(seq 1200); do
  if ! kill -0 "$pid" 2>/dev/null; then break; fi
  sleep 0.05
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  fail "SIGTERM: the replay still ran a minute later"
fi
status=0
wait "$pid" || status=$?
line=$(cat "$work/out")
if [ "$status" -eq 143 ] && [ "$(wc -l <"$work/out")" -eq 1 ] && [[ $line == *"; ended by a signal after pass "* ]] &&
  [[ $line != *window* ]] && [ ! -s "$work/err" ]; then
  ok "SIGTERM: status 143, $line"
else
  fail "SIGTERM: status $status, stdout \"$line\", stderr \"$(cat "$work/err")\""
fi

echo "-- a result that cannot be written"
status=0
game --replay "$recording" --headless >/dev/full 2>"$work/err" || status=$?
if [ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "result could not be written" "$work/err"; then
  ok "stdout on /dev/full: status 1, $(cat "$work/err")"
else
  fail "stdout on /dev/full: status $status, stderr \"$(cat "$work/err")\""
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
