#!/usr/bin/env bash
# A drill enemy comes in from an edge once the run's spawn interval (11.8 s
# for this seed) has passed, bores toward the player, and the beam held on it
# bursts it into fire before it can touch the player. The window is read straight
# from the X server (find_enemy), quick enough to follow a fast enemy.

# The play-through's seed brings the first enemy in from the left edge, far
# from the player: it is met in the open, and a run in which it is not is a
# failure.

PLAY_SEED=1627432 # ENEMY_SEED in tests/e2e/playing.sh: an enemy through the open sky
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/../e2e/playing.sh"
: "${FIND_ENEMY:?the find_enemy program}"
start_play

# The player's body centre in world cells: the screen's (408, 84) less the
# world's offset (150, 50).
readonly PLAYER_X=258
readonly PLAYER_Y=34

distance_to_player() {
  awk -v x="$1" -v y="$2" -v px="$PLAYER_X" -v py="$PLAYER_Y" 'BEGIN { print int(sqrt((x - px) ^ 2 + (y - py) ^ 2)) }'
}

# shows_again_near X Y: an enemy is in sight within 40 cells of world cell
# (X, Y): the one that was there, not the next to come in elsewhere.
# Keeps in most_red the most red seen about (X, Y) by any of its looks.
shows_again_near() {
  local seen=1
  enemy_in_sight "$1" "$2" || seen=0
  if [ "${red:-0}" -gt "$most_red" ]; then most_red=$red; fi
  [ "$seen" -eq 1 ] &&
    [ "$(awk -v x="$ex" -v y="$ey" -v px="$1" -v py="$2" 'BEGIN { print int(sqrt((x - px) ^ 2 + (y - py) ^ 2)) }')" -lt 40 ]
}

# meet_enemy: waits for an enemy, watches it come, then holds the beam on it,
# the pointer following it. Its marks hide a strip of the enemy, not all of
# it. When a look no longer finds it, the button is let go; once the next
# world step has cleared the marks, what red is left where it was is fire.
# Waits at most SECONDS for it. Sets appeared, first, nearer, gone, fire,
# last_x and last_y.
meet_enemy() {
  appeared=no first=0 nearer=-1 gone=no fire=0 last_x=0 last_y=0 most_red=0
  if ! hold_until "$1" enemy_in_sight; then return; fi
  appeared="$parts of its pixels at world ($ex, $ey)"
  first=$(distance_to_player "$ex" "$ey")
  # Seen again nearer (it may pass behind a pool); on a loaded machine the
  # passes, and so the enemy, go slower: the limit only tells one that stays.
  came_nearer() { enemy_in_sight && [ "$(distance_to_player "$ex" "$ey")" -lt "$first" ]; }
  sleep 0.3
  if hold_until 10 came_nearer; then nearer=$(distance_to_player "$ex" "$ey"); fi
  last_x=$ex
  last_y=$ey
  point_at $((ex + 150)) $((ey + 50))
  xdotool mousedown 1
  local deadline=$(($(now_ms) + 25000))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    if shows_again_near "$last_x" "$last_y"; then
      last_x=$ex
      last_y=$ey
      point_at $((ex + 150)) $((ey + 50))
      continue
    fi
    xdotool mouseup 1
    sleep 0.04
    most_red=0
    if ! shows_again_near "$last_x" "$last_y"; then
      # Without fire where it was, it is more likely hidden (passing through
      # a pool) than burst: it has longer to show again, and every look
      # meanwhile may still see the fire of its burst.
      local grace=1
      if [ "$most_red" -lt 10 ]; then grace=5; fi
      if ! hold_until "$grace" shows_again_near "$last_x" "$last_y"; then
        fire=$most_red
        gone=yes
        break
      fi
    fi
    point_at $((ex + 150)) $((ey + 50))
    xdotool mousedown 1
  done
  xdotool mouseup 1
}

meet_enemy 30
away=$(distance_to_player "$last_x" "$last_y")

if [ "$appeared" = no ]; then give_up "no enemy appeared within 30 s"; fi
pass "an enemy came in ($appeared)"
if [ "$nearer" -ge 0 ]; then
  pass "it came nearer: $first then $nearer cells away"
else
  fail "it was not seen nearer than $first cells within ten seconds"
fi
if [ "$gone" = yes ]; then pass "the enemy is gone"; else fail "the enemy was still there after 25 s of the beam"; fi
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
