#!/usr/bin/env bash
# Checks the Debian package without installing it: its dependencies, the
# files it puts in place, the launcher, the desktop entry and its icon.
#   check_deb.sh cinderwell_VERSION_ARCH.deb
set -euo pipefail

deb=${1:?usage: check_deb.sh PACKAGE.deb}
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

pass() {
  echo "ok: $*"
}

expect_field() {
  local field=$1 expected=$2 seen
  seen=$(dpkg-deb -f "$deb" "$field")
  if [ "$seen" = "$expected" ]; then pass "$field is $expected"; else fail "$field: expected $expected, saw $seen"; fi
}

# The runtime libraries come from dpkg-shlibdeps, the font from the package itself.
expect_dependency() {
  if dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$1"; then
    pass "depends on $1"
  else
    fail "no dependency on $1 (Depends: $(dpkg-deb -f "$deb" Depends))"
  fi
}

expect_file() {
  if [ -f "$unpacked$1" ]; then pass "has $1"; else fail "missing $1"; fi
}

expect_field Package cinderwell
expect_field Section games
for library in libsfml-graphics2.5 libsfml-window2.5 libsfml-system2.5 libsfml-audio2.5 libopenal1 libstdc++6 libc6 \
  fonts-dejavu-core; do
  expect_dependency "$library"
done

for file in /usr/lib/cinderwell/cinderwell \
  /usr/share/cinderwell/Graphics/GUI/inventory.png /usr/share/cinderwell/Graphics/GUI/health.png \
  /usr/share/cinderwell/Graphics/GUI/air.png /usr/share/cinderwell/Graphics/Player/maincharacterstanding.png \
  /usr/share/cinderwell/Graphics/Player/maincharacter.png /usr/share/cinderwell/Graphics/Player/charactergun.png \
  /usr/share/cinderwell/Graphics/Obstacles/drillEnemy.png /usr/share/cinderwell/Graphics/Obstacles/drillEnemy2.png \
  /usr/share/cinderwell/Graphics/Obstacles/drillEnemyred.png /usr/share/cinderwell/Graphics/Obstacles/drillEnemyred2.png \
  /usr/share/cinderwell/Shaders/flashlight.sfx /usr/share/cinderwell/Shaders/flashlight-simple.sfx \
  /usr/share/cinderwell/Graphics/icon.png \
  /usr/share/cinderwell/Sounds/beam.wav /usr/share/cinderwell/Sounds/spray-liquid.wav \
  /usr/share/cinderwell/Sounds/spray-solid.wav /usr/share/cinderwell/Sounds/fire.wav /usr/share/cinderwell/Sounds/flow.wav \
  /usr/share/cinderwell/Sounds/drill.wav /usr/share/cinderwell/Sounds/burst.wav /usr/share/cinderwell/Sounds/hurt.wav \
  /usr/share/cinderwell/Sounds/air-warning.wav \
  /usr/share/cinderwell/Font/README.md /usr/share/doc/cinderwell/copyright \
  /usr/share/doc/cinderwell/changelog.gz /usr/share/man/man6/cinderwell.6.gz; do
  expect_file "$file"
done

if [ -x "$unpacked/usr/bin/cinderwell" ] && head -n 1 "$unpacked/usr/bin/cinderwell" | grep -q '^#!/bin/sh'; then
  pass "launcher /usr/bin/cinderwell is an executable shell script"
else
  fail "no executable launcher at /usr/bin/cinderwell"
fi
if file "$unpacked/usr/lib/cinderwell/cinderwell" | grep -q 'ELF.*stripped' &&
  ! file "$unpacked/usr/lib/cinderwell/cinderwell" | grep -q 'not stripped'; then
  pass "the game binary is stripped"
else
  fail "the game binary is not a stripped ELF file: $(file -b "$unpacked/usr/lib/cinderwell/cinderwell")"
fi

# The font is the font package's own file, linked, not a copy.
font="$unpacked/usr/share/cinderwell/Font/ModernAntiqua.ttf"
target=$(readlink "$font" || true)
if [ -L "$font" ] && [ "$(cd "$(dirname "$font")" && realpath -m "$target")" = "$unpacked/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf" ]; then
  pass "the font links to DejaVu Serif of fonts-dejavu-core ($target)"
else
  fail "Font/ModernAntiqua.ttf is not a link to the DejaVu Serif file (it points to '$target')"
fi
if grep -q fonts-dejavu-core "$unpacked/usr/share/doc/cinderwell/copyright"; then
  pass "the copyright notes name the font's package"
else
  fail "the copyright notes do not mention fonts-dejavu-core"
fi
if grep -q "released under the MIT licence" "$unpacked/usr/share/doc/cinderwell/copyright" &&
  grep -q "Permission is hereby granted, free of charge" "$unpacked/usr/share/doc/cinderwell/copyright"; then
  pass "the copyright notes carry the game's MIT licence"
else
  fail "the copyright notes do not carry the MIT licence"
fi

desktop="$unpacked/usr/share/applications/cinderwell.desktop"
if [ -f "$desktop" ] && desktop-file-validate "$desktop"; then
  pass "desktop entry is valid"
else
  fail "desktop entry missing or invalid"
fi
entry() {
  sed -n "s/^$1=//p" "$desktop"
}
if [ "$(entry Exec)" = cinderwell ]; then pass "the menu entry starts the launcher"; else fail "Exec=$(entry Exec)"; fi
icon="$unpacked/usr/share/icons/hicolor/48x48/apps/$(entry Icon).png"
if [ -f "$icon" ] && file "$icon" | grep -q 'PNG image data, 48 x 48'; then
  pass "icon $(entry Icon) is a 48 x 48 PNG in the hicolor theme"
else
  fail "no 48 x 48 PNG icon for Icon=$(entry Icon)"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of $deb failed" >&2
  exit 1
fi
echo "$deb: $(stat -c %s "$deb") bytes, all checks passed"
