#!/usr/bin/env bash
# Installs the Debian package on this machine with apt-get, starts the
# installed game from / as a player would, and removes the package again,
# checking that nothing of it is left. Needs root and, for the game, runs
# inside with_xvfb.sh:
#   with_xvfb.sh tests/package/install_and_play.sh build/cinderwell_VERSION_ARCH.deb build/tests/request_close
# Prints the time from the start of the launcher to the first complete frame.
#
# With ROOT set to a clean Debian root (debootstrap --variant=minbase), the
# package is installed, played and removed inside it instead, so apt-get has
# to bring every dependency itself. The game there reaches this Xvfb through
# its abstract socket.
# shellcheck disable=SC2016 # ${Status} is dpkg-query's own format
set -euo pipefail

ROOT=${ROOT:-}

# in_root COMMAND...: runs COMMAND on this machine or inside ROOT.
in_root() {
  if [ -n "$ROOT" ]; then chroot "$ROOT" "$@"; else "$@"; fi
}

deb=$(realpath "${1:?usage: install_and_play.sh PACKAGE.deb REQUEST_CLOSE}")
REQUEST_CLOSE=$(realpath "${2:?usage: install_and_play.sh PACKAGE.deb REQUEST_CLOSE}")
export REQUEST_CLOSE

if in_root dpkg-query -W -f='${Status}' cinderwell 2>/dev/null | grep -q 'ok installed'; then
  echo "cinderwell is installed already; remove it first" >&2
  exit 1
fi

remove_package() {
  in_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq cinderwell >/dev/null 2>&1 || true
}
trap remove_package EXIT

if [ -n "$ROOT" ]; then
  cp "$deb" "$ROOT/tmp/"
  deb_inside=/tmp/$(basename "$deb")
  if ! mountpoint -q "$ROOT/proc"; then mount -t proc proc "$ROOT/proc"; fi
  in_root apt-get update -qq
else
  deb_inside=$deb
fi
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb_inside" >/dev/null
installed_files=$(in_root dpkg -L cinderwell)

# The installed launcher, found on the PATH, started from the root folder.
found=$(in_root sh -c 'command -v cinderwell')
if [ -n "$ROOT" ]; then
  wrapper_dir=$(mktemp -d)
  GAME="$wrapper_dir/cinderwell-in-root"
  printf '#!/bin/sh\nexec chroot "%s" /usr/bin/cinderwell "$@"\n' "$ROOT" >"$GAME"
  chmod +x "$GAME"
else
  GAME=$found
fi
STAGE=/
export GAME STAGE
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/../e2e/playing.sh"
trap 'clean_up; remove_package' EXIT
if [ "$found" = /usr/bin/cinderwell ]; then pass "cinderwell is on the PATH"; else fail "cinderwell found at '$found'"; fi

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
if [ -n "$ROOT" ]; then
  rm -rf "$wrapper_dir" "$ROOT$deb_inside"
  umount "$ROOT/proc" || true
fi
if in_root dpkg-query -W -f='${Status}' cinderwell 2>/dev/null | grep -q 'installed'; then
  fail "dpkg still lists cinderwell: $(in_root dpkg-query -W -f='${Status}' cinderwell)"
else
  pass "the package is gone from dpkg's list"
fi
left=0
while IFS= read -r path; do
  case "$path" in
    /usr/share/cinderwell* | /usr/lib/cinderwell* | /usr/bin/cinderwell | *cinderwell.desktop | *apps/cinderwell.png | /usr/share/doc/cinderwell*)
      if [ -e "$ROOT$path" ] || [ -L "$ROOT$path" ]; then
        echo "left behind: $path" >&2
        left=$((left + 1))
      fi
      ;;
  esac
done <<<"$installed_files"
if [ "$left" -eq 0 ]; then pass "no file of the package is left"; else fail "$left file(s) of the package left"; fi
finish
