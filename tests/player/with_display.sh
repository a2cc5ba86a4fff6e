#!/bin/sh
# Runs a command with an X display. The graphics library opens one as soon as
# any texture object exists, and the drill enemy keeps process-wide textures,
# so a binary that links the enemies aborts without a display. When none is
# set, a private virtual one is started for the command and stopped after it.
if [ -n "$DISPLAY" ] || ! command -v Xvfb >/dev/null 2>&1; then
    exec "$@"
fi

numberFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 64x64x24 -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
server=$!
tries=0
while [ ! -s "$numberFile" ] && [ $tries -lt 500 ]; do
    sleep 0.01
    tries=$((tries + 1))
done
display=$(cat "$numberFile")
rm -f "$numberFile"

DISPLAY=":$display" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
