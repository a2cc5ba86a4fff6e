#!/usr/bin/env bash
# Installs the Debian package on this machine with apt-get, starts the
# installed game from / as a player would, and removes the package again,
# checking that nothing of it is left. Needs root and, for the game, runs
# inside with_xvfb.sh:
#   with_xvfb.sh tests/package/install_and_play.sh build/cinderwell_VERSION_ARCH.deb build/tests/request_close
# Prints the time from the start of the launcher to the first complete frame.
set -euo pipefail

deb=$(realpath "${1:?usage: install_and_play.sh PACKAGE.deb REQUEST_CLOSE}")
REQUEST_CLOSE=$(realpath "${2:?usage: install_and_play.sh PACKAGE.deb REQUEST_CLOSE}")
export REQUEST_CLOSE

if dpkg-query -W -f='${Status}' cinderwell 2>/dev/null | grep -q 'ok installed'; then
  echo "cinderwell is installed already; remove it first" >&2
  exit 1
fi

remove_package() {
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq cinderwell >/dev/null 2>&1 || true
}
trap remove_package EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
installed_files=$(dpkg -L cinderwell)

# The installed launcher, found on the PATH, started from the root folder.
GAME=$(command -v cinderwell)
STAGE=/
export GAME STAGE
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/../e2e/playing.sh"
trap 'clean_up; remove_package' EXIT
if [ "$GAME" = /usr/bin/cinderwell ]; then pass "cinderwell is on the PATH"; else fail "cinderwell found at $GAME"; fi

shot="$PLAY_DIR/installed.png"
started=$(now_ms)
start_game "$STAGE" -showauthor # passed through the launcher
wait_for_window
window_ms=$(($(now_ms) - started))
for _ in $(seq 1 400); do
  if import -window "$WINDOW_ID" "png:$shot" 2>/dev/null &&
    [ "$(pixel "$shot" 148 48)" = "255,255,255" ] && [ "$(colour_count "$shot" 500 500 150 50)" -gt 50 ]; then
    break
  fi
  sleep 0.02
done
frame_ms=$(($(now_ms) - started))

expect_pixel "white frame, top-left corner" "$shot" 148 48 "255,255,255"
expect_world_colours "$shot"
expect_pixel "red health bar" "$shot" 45 83 "255,0,0"
expect_text "depth text (the font is found)" "$shot" 200 24 150 553
expect_text "credit line (arguments reach the game)" "$shot" 190 22 600 578
close_and_expect_clean_exit
echo "start-up: window after $window_ms ms, first complete frame after $frame_ms ms"

trap clean_up EXIT
remove_package
if dpkg-query -W -f='${Status}' cinderwell 2>/dev/null | grep -q 'installed'; then
  fail "dpkg still lists cinderwell: $(dpkg-query -W -f='${Status}' cinderwell)"
else
  pass "the package is gone from dpkg's list"
fi
left=0
while IFS= read -r path; do
  case "$path" in
    /usr/share/cinderwell* | /usr/lib/cinderwell* | /usr/bin/cinderwell | *cinderwell.desktop | *apps/cinderwell.png | /usr/share/doc/cinderwell*)
      if [ -e "$path" ] || [ -L "$path" ]; then
        echo "left behind: $path" >&2
        left=$((left + 1))
      fi
      ;;
  esac
done <<<"$installed_files"
if [ "$left" -eq 0 ]; then pass "no file of the package is left"; else fail "$left file(s) of the package left"; fi
finish
