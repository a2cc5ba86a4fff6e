#!/usr/bin/env bash
# --help and --version answer without a window and without a display; an
# unknown option is named on one line with a pointer to --help.
set -euo pipefail
: "${GAME:?the game binary}"

out=$(mktemp)
err=$(mktemp)
home=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$home"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
ok() { echo "ok: $*"; }

# run ARGUMENTS...: the game with no DISPLAY and a home of its own; sets status.
run() {
  status=0
  env -u DISPLAY -u XDG_CONFIG_HOME HOME="$home" timeout -s KILL 30 "$GAME" "$@" >"$out" 2>"$err" || status=$?
}

for option in --help -h; do
  run "$option"
  if [ "$status" -eq 0 ]; then ok "$option: status 0"; else fail "$option: status $status"; fi
  for text in "Usage: cinderwell" "--version" "--fullscreen" "--window WIDTHxHEIGHT" "--mute" "-showauthor" \
    "Esc or P" "F1" "F11" "$home/.config/cinderwell/settings.ini"; do
    if grep -qF -- "$text" "$out"; then ok "$option names $text"; else fail "$option does not name $text"; fi
  done
  if [ ! -s "$err" ]; then ok "$option: nothing on stderr"; else fail "$option wrote to stderr: $(cat "$err")"; fi
done

run --version
if [ "$status" -eq 0 ]; then ok "--version: status 0"; else fail "--version: status $status"; fi
if head -n 1 "$out" | grep -qE '^cinderwell [0-9]+\.[0-9]+\.[0-9]+$'; then ok "--version: $(head -n 1 "$out")"; else fail "--version printed: $(head -n 1 "$out")"; fi
if grep -q MIT "$out"; then ok "--version names the MIT licence"; else fail "--version names no licence"; fi
if [ -z "$(ls -A "$home")" ]; then ok "nothing written to the home folder"; else fail "files appeared in the home folder"; fi

# Without a display the game cannot start, but it names the option first.
run --frobnicate
if [ "$status" -eq 1 ]; then ok "unknown option without a display: status 1"; else fail "status $status"; fi
if [ "$(grep -c "unknown option '--frobnicate' (see cinderwell --help)" "$err")" -eq 1 ]; then
  ok "the unknown option is named on one line"
else
  fail "stderr: $(cat "$err")"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
