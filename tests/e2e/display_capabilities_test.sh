#!/usr/bin/env bash
# Started on an X server that cannot draw its window (no GLX, too few colour
# bits), the game says in one line what is missing and exits with status 1,
# instead of crashing without a word inside the graphics library. Each case
# starts a server of its own with with_xvfb.sh.
set -euo pipefail
: "${GAME:?the game binary}"

here=$(dirname "$0")
ulimit -c 0 # a crash must not leave a core file behind
log=$(mktemp)
trap 'rm -f "$log"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect_refusal WHAT "SERVER ARGUMENTS" TEXT: the game, started on such a
# server, exits with status 1 and one line on stderr holding TEXT.
expect_refusal() {
  local what=$1 server=$2 text=$3
  local status=0
  XVFB_ARGS="$server" "$here/with_xvfb.sh" timeout -s KILL 60 "$GAME" >/dev/null 2>"$log" || status=$?
  if [ "$status" -eq 1 ]; then echo "ok: $what: exit status 1"; else fail "$what: exit status $status"; fi
  if [ "$(wc -l <"$log")" -eq 1 ]; then echo "ok: $what: one line"; else fail "$what: $(wc -l <"$log") lines on stderr"; fi
  if grep -qF -- "$text" "$log"; then echo "ok: $what: says $text"; else fail "$what: the message does not say $text"; fi
  sed 's/^/    /' "$log"
}

#              what                  server arguments                           the line says
expect_refusal "no GLX"              "-extension GLX -screen 0 1280x1024x24"    "the GLX extension is missing"
expect_refusal "an 8-bit screen"     "-screen 0 1280x1024x8"                    "GLX extension is missing"
expect_refusal "a 16-bit screen"     "-screen 0 1280x1024x16"                   "shows 16-bit colour; the game needs true colour of at least 24 bits"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
