#!/usr/bin/env bash
# A settings file that moves walking to the arrow keys: the player walks with
# them and no longer with D, and a change made in the game (M, the sound) is
# written into the file as one more line, the player's own lines kept. A file
# with bad lines is named on stderr, its first three bad lines and how many
# more, and in the game's top margin for a few seconds; the rest of it is
# used, and a change made in the game is written into it all the same, its
# bad lines kept as they are.
# The sound mixes into a file (hearing.sh), so that there is a sound for M to
# mute, and what M did is heard.
# shellcheck source=tests/audio_e2e/hearing.sh
source "$(dirname "$0")/../audio_e2e/hearing.sh"

readonly NOTICE_BOX="600 44 150 2" # the notice's lines, above the world

# press_m: M is read as held once a pass, like the walking keys.
press_m() {
  xdotool keydown m
  sleep 0.25
  xdotool keyup m
}

mkdir -p "$(dirname "$SETTINGS_FILE")"
printf '# walking on the arrows\nkey_walk_left = Left\nkey_walk_right = Right\n' >"$SETTINGS_FILE"
start_play

shot="$PLAY_DIR/walk.png"
capture_ready_picture "$shot"
# shellcheck disable=SC2086 # the box is four numbers
expect_no_text "notice for a good file" "$shot" $NOTICE_BOX
start_box=$(sprite_box "$shot")
start_left=$(echo "$start_box" | cut -d' ' -f1)

xdotool keydown d
sleep 1.5
xdotool keyup d
capture "$shot"
box=$(sprite_box "$shot")
if [ "$box" = "$start_box" ]; then pass "D no longer walks (the player stayed at $box)"; else fail "D moved the player from $start_box to $box"; fi

walked_right() {
  capture "$shot" || return 1
  local left
  left=$(sprite_box "$shot" | cut -d' ' -f1)
  [ "$left" != none ] && [ "$left" -ge $((start_left + 40)) ]
}
xdotool keydown Right
if hold_until 20 walked_right; then pass "Right walks right (to $(sprite_box "$shot" | cut -d' ' -f1))"; else fail "Right did not walk the player 40 columns"; fi
xdotool keyup Right
right_left=$(sprite_box "$shot" | cut -d' ' -f1)
walked_left() {
  capture "$shot" || return 1
  local left
  left=$(sprite_box "$shot" | cut -d' ' -f1)
  [ "$left" != none ] && [ "$left" -le $((right_left - 20)) ]
}
xdotool keydown Left
if hold_until 20 walked_left; then pass "Left walks left"; else fail "Left did not walk the player back"; fi
xdotool keyup Left

# A change in the game is kept, the player's own lines with it.
press_m
written() { grep -qx 'mute = yes' "$SETTINGS_FILE"; }
if hold_until 10 written; then pass "M wrote mute = yes"; else fail "M left the file as: $(cat "$SETTINGS_FILE")"; fi
if cmp -s "$SETTINGS_FILE" <(printf '# walking on the arrows\nkey_walk_left = Left\nkey_walk_right = Right\nmute = yes\n'); then
  pass "the player's lines are kept and the change alone is added"
else
  fail "the file became: $(cat -A "$SETTINGS_FILE")"
fi
if [ -z "$(find "$(dirname "$SETTINGS_FILE")" -name '*.new-*')" ]; then pass "no temporary file left"; else fail "a temporary file was left"; fi
close_and_expect_clean_exit

# ---- a file with bad lines ------------------------------------------------
# Five bad lines among good ones: a bad value, noise, a setting of a newer
# version, a section header, a window too small.
printf 'key_walk_right = Right\nvolume = loud\n\001\377 noise\njump_height = 3\n[keys]\nwindow = 20x20\n' >"$SETTINGS_FILE"
cp "$SETTINGS_FILE" "$PLAY_DIR/as_written.ini"
start_game "$STAGE" --seed "$PLAY_SEED"
wait_for_window
capture_ready_picture "$shot"
expect_reported "$SETTINGS_FILE: line 2: bad value 'loud' for volume"
expect_reported "$SETTINGS_FILE: line 3: not a line of text"
expect_reported "$SETTINGS_FILE: line 4: unknown setting 'jump_height'"
expect_reported "$SETTINGS_FILE: ...and 2 more problems"
if grep -q "line 5:" "$PLAY_DIR/game.log"; then fail "stderr told more than three bad lines"; else pass "stderr told three bad lines and the count"; fi
# shellcheck disable=SC2086 # the box is four numbers
expect_text "the notice of the bad lines" "$shot" $NOTICE_BOX
start_box=$(sprite_box "$shot")
start_left=$(echo "$start_box" | cut -d' ' -f1)
xdotool keydown Right
if hold_until 20 walked_right; then pass "the good line still counts: Right walks"; else fail "Right did not walk with the partly bad file"; fi
xdotool keyup Right

# The beam is heard until M, and not after it; M is written into the file.
point_at 300 300 # down and to the left, into the ground
xdotool mousedown 1
listen digging-before-M 1.2
press_m
sleep 0.3
listen digging-after-M 1.2
xdotool mouseup 1

# The notice goes after its seconds (10, from its first frame).
notice_gone() {
  # shellcheck disable=SC2086 # the box is four numbers
  capture "$shot" && [ "$(bright_share "$shot" $NOTICE_BOX)" = 0 ]
}
if hold_until 30 notice_gone; then pass "the notice went"; else fail "the notice stayed 30 s"; fi
close_and_read_back
expect_sound digging-before-M
expect_silence digging-after-M
if cmp -s "$SETTINGS_FILE" <(cat "$PLAY_DIR/as_written.ini" && printf 'mute = yes\n'); then
  pass "the bad lines are kept byte for byte and M is added"
else
  fail "the file became: $(cat -A "$SETTINGS_FILE")"
fi

finish
