#!/usr/bin/env bash
# F12 and F10 as a player presses them: the screenshot is a PNG of the
# window at its size showing the world, named in the margin; after ten
# seconds of digging the clip is a GIF of the world area of at least 150
# frames lasting about ten seconds. Both go to the Cinderwell folder of the
# pictures folder the desktop's user-dirs.dirs names.
# shellcheck source=tests/e2e/playing.sh
source "$(dirname "$0")/playing.sh"

export HOME="$PLAY_DIR/home"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
# shellcheck disable=SC2016 # the desktop writes $HOME as it stands
printf 'XDG_PICTURES_DIR="$HOME/Bilder"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
pictures="$HOME/Bilder/Cinderwell"
shot="$PLAY_DIR/shot.png"

# new_picture EXTENSION: true once a finished picture of that kind is in the
# folder (the hidden temporary files do not count); its path in PICTURE.
PICTURE=""
new_picture() {
  PICTURE=$(find "$pictures" -maxdepth 1 -name "cinderwell-*.$1" 2>/dev/null | head -n 1)
  [ -n "$PICTURE" ]
}

start_play
capture_ready_picture "$shot"

xdotool key F12
if hold_until 20 new_picture png; then pass "F12 saved $(basename "$PICTURE")"; else give_up "no PNG after F12"; fi
read -r width height < <(identify -format '%w %h\n' "$PICTURE")
if [ "$width x $height" = "800 x 600" ]; then pass "the screenshot is the window's 800 x 600"; else fail "the screenshot is $width x $height"; fi
expect_pixel "the screenshot's white world frame" "$PICTURE" 148 48 "255,255,255"
expect_world_colours "$PICTURE"
# The right way up: the depth is written below the world, not above it.
expect_text "the screenshot's depth line below the world" "$PICTURE" 200 40 150 552
expect_no_text "text in the screenshot's margin above the world" "$PICTURE" 500 40 150 4
# The line naming the file, in the margin above the world.
saved_named() {
  capture "$1" && awk -v s="$(bright_share "$1" 500 40 150 0)" 'BEGIN { exit !(s > 0.02) }'
}
if hold_until 10 saved_named "$shot"; then pass "the margin names the screenshot"; else fail "no line in the margin after F12"; fi

# Ten seconds and more of digging down and to the sides, then F10.
point_at "$BODY_CENTRE_X" 400
xdotool mousedown 1
for x in 250 560 408 300 500; do
  point_at "$x" 400
  sleep 2.2
done
xdotool mouseup 1
xdotool key F10
if hold_until 60 new_picture gif; then pass "F10 saved $(basename "$PICTURE")"; else give_up "no GIF after F10"; fi
frames=$(identify -format '%T\n' "$PICTURE" | wc -l)
centiseconds=$(identify -format '%T\n' "$PICTURE" | awk '{ t += $1 } END { print t }')
read -r width height < <(identify -format '%W %H\n' "$PICTURE" | head -n 1)
if [ "$frames" -ge 150 ]; then pass "the clip holds $frames frames"; else fail "the clip holds $frames frames, not 150 or more"; fi
if [ "$centiseconds" -ge 950 ] && [ "$centiseconds" -le 1050 ]; then
  pass "the clip lasts $centiseconds cs"
else
  fail "the clip lasts $centiseconds cs, not about ten seconds"
fi
if [ "$width x $height" = "500 x 500" ]; then pass "the clip is the world area"; else fail "the clip is $width x $height"; fi
# Its last frame is the dug world as the window showed it: many colours, and
# the beam's shaft open below the player.
convert "$PICTURE" -coalesce "png:$PLAY_DIR/clip_frames.png" 2>/dev/null || true
last=$(find "$PLAY_DIR" -maxdepth 1 -name 'clip_frames*.png' | sort -V | tail -n 1)
colours=$(colour_count "$last" 500 500 0 0)
if [ "$colours" -gt 50 ]; then pass "the clip's last frame shows $colours colours"; else fail "the clip's last frame shows $colours colours"; fi

# F10 pressed just before the window closes, into a folder that has become
# unwritable: the clip is tried all the same, and its failure is told on
# stderr before the game ends.
if [ "$(id -u)" -eq 0 ]; then chattr +i "$pictures"; else chmod a-w "$pictures"; fi
xdotool key F10
close_and_expect_clean_exit
if [ "$(id -u)" -eq 0 ]; then chattr -i "$pictures"; else chmod u+w "$pictures"; fi
if grep -q "Cannot save .*Cinderwell" "$PLAY_DIR/game.log"; then
  pass "F10 just before closing is answered: $(grep "Cannot save" "$PLAY_DIR/game.log")"
else
  fail "nothing said of the clip asked for just before closing: $(cat "$PLAY_DIR/game.log")"
fi
finish
