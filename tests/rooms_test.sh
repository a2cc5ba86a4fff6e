#!/usr/bin/env bash
# The rooms of the source and the direction of their dependencies, as
# README's dependency list gives them. Each room is a library that shows only
# its own folder, so a header of a room above is not found from below; this
# holds the build files and the sources to the list itself, so that linking a
# room upward, or a header reached some other way, fails here:
#   - every #include "X" of a room names a header of the room itself or of a
#     room below it;
#   - the rooms of the standard library alone include no SFML, X11 or OpenAL;
#   - a room's CMakeLists.txt links only rooms below it and adds no other
#     folder to its include path.
# Usage: rooms_test.sh SOURCE_FOLDER
set -euo pipefail
root=${1:?the source folder}

# Each room and the rooms right below it; it may use those and theirs.
declare -A below=(
  [world]=""
  [files]=""
  [clips]="files"
  [recording]="files"
  [enemies]="world files"
  [player]="enemies world"
  [audio]="world"
  [keys]="files"
  [pad]="recording files"
  [render]="player files"
  [game]="render audio recording keys pad"
  [capture]="clips render"
  [controls]="game capture"
  [replay]="game save"
  [save]="game"
  [app]="controls replay save"
)
standard_only="world files recording clips"

# reachable ROOM: every room below ROOM, however far down.
reachable() {
  local room next seen=" "
  local -a todo=(${below[$1]})
  while [ "${#todo[@]}" -gt 0 ]; do
    room=${todo[0]}
    todo=("${todo[@]:1}")
    case "$seen" in *" $room "*) continue ;; esac
    seen="$seen$room "
    for next in ${below[$room]}; do todo+=("$next"); done
  done
  echo "$seen"
}

# check FOLDER: the rules above for the rooms under FOLDER; prints each
# breach and returns 1 if there is any.
check() {
  local top=$1 breaches=0 room file header owner allowed links token
  declare -A home=()
  for room in "${!below[@]}"; do
    [ -d "$top/$room" ] || continue
    for file in "$top/$room"/*.h; do
      [ -e "$file" ] && home[$(basename "$file")]=$room
    done
  done
  for room in "${!below[@]}"; do
    [ -d "$top/$room" ] || continue
    allowed=" $room$(reachable "$room")"
    for file in "$top/$room"/*.h "$top/$room"/*.cpp; do
      [ -e "$file" ] || continue
      while read -r header; do
        owner=${home[$header]:-}
        if [ -z "$owner" ]; then
          echo "$room/$(basename "$file") includes \"$header\", which no room holds"
          breaches=$((breaches + 1))
        elif [[ "$allowed" != *" $owner "* ]]; then
          echo "$room/$(basename "$file") includes $header of $owner/, which is not below $room/"
          breaches=$((breaches + 1))
        fi
      done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
      if [[ " $standard_only " == *" $room "* ]] &&
        grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(SFML|X11|AL|GL)/' "$file"; then
        echo "$room/$(basename "$file") includes a library beyond the standard one"
        breaches=$((breaches + 1))
      fi
    done
    [ -f "$top/$room/CMakeLists.txt" ] || continue
    # The arguments of every target_link_libraries() of the file, one a line.
    links=$(tr '\n' ' ' <"$top/$room/CMakeLists.txt" |
      grep -oE 'target_link_libraries\([^)]*\)' | sed 's/^target_link_libraries(//; s/)$//' | tr ' ' '\n' || true)
    for token in $links; do
      if [ -n "${below[$token]+set}" ] && [[ "$allowed" != *" $token "* ]]; then
        echo "$room/CMakeLists.txt links $token, which is not below $room/"
        breaches=$((breaches + 1))
      fi
    done
    if grep -E 'include_directories' "$top/$room/CMakeLists.txt" | grep -qE '\.\.|PROJECT_SOURCE_DIR|CMAKE_SOURCE_DIR'; then
      echo "$room/CMakeLists.txt adds another folder to its include path"
      breaches=$((breaches + 1))
    fi
  done
  [ "$breaches" -eq 0 ]
}

# The check must see a breach where there is one: a small tree with a world
# that reaches up into the game, reads SFML and links upward.
fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
mkdir -p "$fixture/world" "$fixture/game"
printf '#pragma once\n' >"$fixture/game/Game.h"
printf '#include "Game.h"\n#include <SFML/Graphics.hpp>\n' >"$fixture/world/Cell.h"
printf 'add_library(world STATIC Cell.cpp)\ntarget_link_libraries(world PUBLIC\n  game)\n' >"$fixture/world/CMakeLists.txt"
found=$(check "$fixture" || true)
for breach in "includes Game.h of game/" "beyond the standard one" "links game"; do
  if [[ "$found" != *"$breach"* ]]; then
    echo "FAIL: the check misses a breach ($breach); it found: $found" >&2
    exit 1
  fi
done

if ! found=$(check "$root"); then
  echo "FAIL: the rooms reach where they may not:" >&2
  echo "$found" >&2
  exit 1
fi
echo "ok: every room includes and links only itself and the rooms below it"
