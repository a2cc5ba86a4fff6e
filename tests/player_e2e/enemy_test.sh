#!/usr/bin/env bash
# A drill enemy comes in from an edge once the run's spawn interval (10 to
# 20 s) has passed, bores toward the player, and the beam held on it bursts
# it into fire before it can touch the player.
# shellcheck source=tests/player_e2e/play.sh
source "$(dirname "$0")/play.sh"
: "${FIND_ENEMY:?the find_enemy program}"
start_play

# The player's body centre in world cells: the screen's (408, 84) less the
# world's offset (150, 50).
readonly PLAYER_X=258
readonly PLAYER_Y=34

distance_to_player() {
  awk -v x="$1" -v y="$2" -v px="$PLAYER_X" -v py="$PLAYER_Y" 'BEGIN { print int(sqrt((x - px) ^ 2 + (y - py) ^ 2)) }'
}

# look [X Y]: reads the window (see find_enemy.cpp) into parts, ex, ey (the
# enemy's pixels and its place in world cells) and red (beam-red pixels about
# world cell (X, Y), or about the enemy); true when an enemy shows.
look() {
  read -r parts ex ey red < <("$FIND_ENEMY" "$WINDOW_ID" "$STAGE" "$@")
  [ "${parts:-0}" -ge 12 ]
}

# 1. Within the longest interval (and a little), an enemy shows up.
if hold_until 30 look; then
  pass "an enemy came in ($parts of its pixels at world ($ex, $ey))"
else
  give_up "no enemy appeared within 30 s"
fi

# 2. It comes toward the player.
first=$(distance_to_player "$ex" "$ey")
sleep 0.3
if look; then
  now=$(distance_to_player "$ex" "$ey")
  if [ "$now" -lt "$first" ]; then pass "it came nearer: $first then $now cells away"; else fail "it did not come nearer: $first then $now cells away"; fi
else
  fail "the enemy went out of sight before it could come nearer"
fi

# still_gone -> true when four looks over a second or so, with the beam let
# go, find no enemy (one passing through a pool is hidden for a moment).
still_gone() {
  local i
  for i in 1 2 3 4; do
    sleep 0.2
    if look; then return 1; fi
  done
}

# 3. The beam held on it, the pointer following it. Its marks hide a strip
# of the enemy, not all of it. When a look no longer finds it, the button is
# let go; once the next world step has cleared the marks, what red is left
# where it was is fire.
gone=no
fire=0
last_x=$ex
last_y=$ey
point_at $((ex + 150)) $((ey + 50))
xdotool mousedown 1
deadline=$(($(now_ms) + 25000))
while [ "$(now_ms)" -lt "$deadline" ]; do
  if look "$last_x" "$last_y"; then
    last_x=$ex
    last_y=$ey
    point_at $((ex + 150)) $((ey + 50))
    continue
  fi
  xdotool mouseup 1
  sleep 0.04
  if ! look "$last_x" "$last_y"; then
    fire=$red
    if still_gone; then
      gone=yes
      break
    fi
  fi
  point_at $((ex + 150)) $((ey + 50))
  xdotool mousedown 1
done
xdotool mouseup 1

if [ "$gone" = yes ]; then pass "the enemy is gone"; else fail "the enemy was still there after 25 s of the beam"; fi
away=$(distance_to_player "$last_x" "$last_y")
if [ "$away" -gt 30 ]; then
  pass "it was last seen $away cells from the player, too far to touch it"
else
  fail "it was last seen $away cells from the player: it may have burst on the player"
fi
if [ "$fire" -ge 10 ]; then
  pass "it burst into fire ($fire red pixels where it was, the beam let go)"
else
  fail "no fire where it was ($fire red pixels)"
fi

close_and_expect_clean_exit
finish
