#!/usr/bin/env bash
# Started without a reachable display, the game says in one line which
# display it tried and exits with status 1, instead of aborting inside the
# graphics library. Needs no display of its own.
set -euo pipefail
: "${GAME:?the game binary}"

ulimit -c 0 # an abort must not leave a core file behind
log=$(mktemp)
trap 'rm -f "$log"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect_refusal WHAT TEXT ENV-ARGUMENTS...: the game, started under
# `env ENV-ARGUMENTS`, exits with status 1 and one line on stderr holding TEXT.
expect_refusal() {
  local what=$1 text=$2
  shift 2
  local status=0
  env "$@" timeout -s KILL 30 "$GAME" >/dev/null 2>"$log" || status=$?
  if [ "$status" -eq 1 ]; then echo "ok: $what: exit status 1"; else fail "$what: exit status $status"; fi
  if [ "$(wc -l <"$log")" -eq 1 ]; then echo "ok: $what: one line"; else fail "$what: $(wc -l <"$log") lines on stderr"; fi
  if grep -qF -- "$text" "$log"; then echo "ok: $what: names $text"; else fail "$what: the message does not name $text"; fi
  sed 's/^/    /' "$log"
}

# No X server listens on display 99999.
expect_refusal "unreachable display" '":99999"' DISPLAY=:99999
expect_refusal "DISPLAY not set" "DISPLAY is not set" -u DISPLAY

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
