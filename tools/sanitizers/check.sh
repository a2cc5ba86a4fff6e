#!/usr/bin/env bash
# Runs a sanitized build of the whole game: the world's and the enemies'
# tests and the kept fuzz inputs, then the game itself played at random by
# the soak script.
#
#   tools/sanitizers/check.sh address|thread BUILD-FOLDER SECONDS
#
# The graphics driver's own findings are suppressed by the files beside this
# script, one entry per finding. Any report that is left fails the check, and
# so, above all, does any report with a frame in the game's own folders.
set -euo pipefail

if [ "$#" -ne 3 ]; then
  echo "usage: check.sh address|thread BUILD-FOLDER SECONDS" >&2
  exit 2
fi
kind=$1
build=$2
seconds=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

# The software renderer under the virtual X server: the same driver on every
# machine, whatever graphics hardware it has. It is loaded into the game from
# the start, so that it stays loaded through the sanitizers' exit checks and
# their reports can name it; otherwise the X library unloads it at the close
# and what it still holds shows up as leaks from an unknown module.
export LIBGL_ALWAYS_SOFTWARE=1
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)
[ -n "$driver" ] || { echo "check.sh: the software renderer is missing (Debian package libgl1-mesa-dri)" >&2; exit 2; }
case $kind in
  address)
    export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
    export LSAN_OPTIONS="suppressions=$here/leaks.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ;;
  thread)
    export TSAN_OPTIONS="suppressions=$here/threads.supp:print_suppressions=0:second_deadlock_stack=1:halt_on_error=0"
    ;;
  *)
    echo "check.sh: no sanitizer called $kind" >&2
    exit 2
    ;;
esac

echo "== $kind sanitizer: the world's and the enemies' tests and the kept fuzz inputs"
(cd "$build" && ctest --output-on-failure -L 'world|enemies|fuzz' --timeout 900 -j 2)

echo "== $kind sanitizer: $seconds s of random play"
log="$build/soak-game.log"
status=0
# The sanitizer's own memory (shadow, quarantine) is no leak of the game's:
# growth is judged by the plain build's soak. The sound plays (into
# /dev/null), so that its buffers, its voices and the calls that hand them to
# the mixer thread are checked too; and screenshots and clips are saved now
# and then, behind the play.
# The world the play leaves is then taken up and played on for a while, as
# by a player who comes back, so that the save, its reading and a continued
# run are checked too.
play=(--sound --pictures)
state="$build/soak-state"
rm -rf "$state"
"$root/tools/soak.sh" --build "$build" --seconds "$seconds" --log "$log" --max-growth 100 \
  --preload "$driver" --state "$state" "${play[@]}" || status=$?
continued_log="$build/soak-continued-game.log"
: >"$continued_log"
if [ "$status" -eq 0 ]; then
  echo "== $kind sanitizer: 20 s more on the world it left"
  "$root/tools/soak.sh" --build "$build" --seconds 20 --log "$continued_log" --max-growth 100 \
    --preload "$driver" --state "$state" --continue "${play[@]}" || status=$?
fi
cat "$continued_log" >>"$log"

reports=$(grep -cE '(ERROR|WARNING): (Address|Leak|Thread|UndefinedBehavior)Sanitizer|runtime error:' "$log" || true)
game_frames=$(grep -E "^ +#[0-9]+ .*$root/(world|files|recording|clips|enemies|player|audio|keys|pad|render|game|capture|controls|replay|save|app)/" "$log" || true)
if [ -n "$game_frames" ]; then
  echo "FAIL: a $kind sanitizer report has frames in the game's own code:" >&2
  echo "$game_frames" | sort | uniq -c | sort -rn | head -n 40 >&2
  status=1
fi
if [ "$reports" -ne 0 ]; then
  echo "FAIL: $reports unsuppressed $kind sanitizer report(s); the game's output is in $log" >&2
  grep -E -A 30 '(ERROR|WARNING): (Address|Leak|Thread|UndefinedBehavior)Sanitizer|runtime error:' "$log" | head -n 200 >&2
  status=1
fi
if [ "$status" -eq 0 ]; then echo "== $kind sanitizer: no report"; fi
exit "$status"
