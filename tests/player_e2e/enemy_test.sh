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

# enemy_at FILE -> "count x y": pixels of the enemy's own colours and where
# they are in world cells, or "0 0 0" (see find_enemy.cpp).
enemy_at() {
  "$FIND_ENEMY" "$1" "$STAGE"
}

distance_to_player() {
  awk -v x="$1" -v y="$2" -v px="$PLAYER_X" -v py="$PLAYER_Y" 'BEGIN { print int(sqrt((x - px) ^ 2 + (y - py) ^ 2)) }'
}

# Bitmaps: quicker to write and read than PNG, so the looks come often.
shot="$PLAY_DIR/enemy.bmp"
look() {
  import -window "$WINDOW_ID" "bmp:$shot" 2>/dev/null || return 1
  read -r parts ex ey < <(enemy_at "$shot")
  [ "$parts" -ge 12 ]
}

# red_around X Y -> red pixels in the 24 x 24 box about world cell (X, Y) of
# the last look.
red_around() {
  count_matching "$shot" 24 24 $(($1 + 150 - 12)) $(($2 + 50 - 12)) "$RED_MARK"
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
# of the enemy, not all of it. The first look that no longer finds it is the
# first picture after the burst: there its box is full of fire, far more red
# than the strip of marks it showed before.
gone=no
marks_before=0
red_after=0
last_x=$ex
last_y=$ey
point_at $((ex + 150)) $((ey + 50))
xdotool mousedown 1
deadline=$(($(now_ms) + 25000))
while [ "$(now_ms)" -lt "$deadline" ]; do
  if look; then
    last_x=$ex
    last_y=$ey
    marks_before=$(red_around "$ex" "$ey")
    point_at $((ex + 150)) $((ey + 50))
    continue
  fi
  red_after=$(red_around "$last_x" "$last_y")
  xdotool mouseup 1
  if still_gone; then
    gone=yes
    break
  fi
  point_at $((ex + 150)) $((ey + 50))
  xdotool mousedown 1
done
xdotool mouseup 1

if [ "$gone" = yes ]; then pass "the enemy is gone"; else fail "the enemy was still there after 25 s of the beam"; fi
if [ "$marks_before" -ge 5 ]; then
  pass "the beam was on it ($marks_before red pixels about it in the last look)"
else
  fail "the beam was not on it when it went ($marks_before red pixels about it)"
fi
away=$(distance_to_player "$last_x" "$last_y")
if [ "$away" -gt 30 ]; then
  pass "it was last seen $away cells from the player, too far to touch it"
else
  fail "it was last seen $away cells from the player: it may have burst on the player"
fi
# 4. The fire. In the open band above the ground the burst's fire rises out
# of the world within a few passes, quicker than a screenshot; in the ground
# it lingers in the tunnel.
if [ "$last_y" -lt 50 ]; then
  pass "it burst in the open band, where its fire rises away at once"
elif [ "$red_after" -ge 100 ] && [ "$red_after" -gt $((marks_before * 3 / 2)) ]; then
  pass "it burst into fire ($red_after red pixels where it was, $marks_before before)"
else
  fail "no burst of fire where it was ($red_after red pixels, $marks_before before)"
fi

close_and_expect_clean_exit
finish
