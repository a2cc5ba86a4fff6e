#!/usr/bin/env bash
# Runs a command against a private virtual X server of its own:
#   [XVFB_ARGS="SERVER ARGUMENTS"] with_xvfb.sh COMMAND [ARGUMENTS...]
# The server picks a free display number itself (-displayfd), so tests can run
# side by side; it is stopped when the command ends, whatever the outcome.
set -euo pipefail

if [ "$#" -eq 0 ]; then
  echo "usage: with_xvfb.sh COMMAND [ARGUMENTS...]" >&2
  exit 2
fi

workdir=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$workdir"
}
trap cleanup EXIT

# A screen with room for the whole 800 x 600 window, since a capture only
# shows the part of a window that is on screen. XVFB_ARGS, when set, stands
# in for it: a server that lacks what the game needs ("-extension GLX").
read -ra server_args <<<"${XVFB_ARGS:--screen 0 1280x1024x24}"
Xvfb -displayfd 3 "${server_args[@]}" -nolisten tcp 3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb_pid=$!

# The display number appears once the server accepts connections.
for _ in $(seq 1 200); do
  if [ -s "$workdir/display" ]; then break; fi
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$workdir/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$workdir/display" ]; then
  echo "Xvfb gave no display number within 10 s" >&2
  exit 1
fi

DISPLAY=":$(head -n 1 "$workdir/display")"
export DISPLAY
"$@"
