#!/usr/bin/env bash
# Started beside assets that are missing or broken, the game still plays and
# says which file failed, once each: a shader that does not compile is named
# too, though the graphics library's own message leaves its file out. The
# sound plays into a file nobody reads, so that the sounds are read too. No
# asset lies beside the program, so a file missing here is missing.
source "$(dirname "$0")/playing.sh"
game_alone

broken="$PLAY_DIR/broken_assets"
cp -r "$STAGE/Graphics" "$STAGE/Font" "$STAGE/Shaders" "$STAGE/Sounds" --target-directory="$(mkdir -p "$broken" && echo "$broken")"
printf '[general]\ndrivers = wave\n[wave]\nfile = /dev/null\n' >"$PLAY_DIR/alsoft.conf"
export ALSOFT_CONF="$PLAY_DIR/alsoft.conf"
rm "$broken/Sounds/hurt.wav"
echo "not a sound" >"$broken/Sounds/burst.wav"
rm "$broken/Graphics/GUI/health.png" "$broken/Graphics/Player/charactergun.png" "$broken/Shaders/flashlight-simple.sfx"
rm "$broken/Graphics/Obstacles/drillEnemy.png"
echo "not a picture" >"$broken/Graphics/GUI/air.png"
echo "not a picture" >"$broken/Graphics/Obstacles/drillEnemyred2.png"
echo "not a font" >"$broken/Font/ModernAntiqua.ttf"
echo "void main() { this does not compile; }" >"$broken/Shaders/flashlight.sfx"

shot="$PLAY_DIR/broken_assets.png"
start_game "$broken"
wait_for_window
capture_ready_picture "$shot"
expect_world_colours "$shot"
close_and_expect_clean_exit

# expect_reported_once FILE: the game's stderr names FILE on exactly one line.
expect_reported_once() {
  local lines
  lines=$(grep -cF "$1" "$PLAY_DIR/game.log" || true)
  if [ "$lines" -eq 1 ]; then pass "stderr names $1 once"; else fail "stderr names $1 on $lines lines"; fi
}
# The ten idle enemy slots built at start-up share one reading of their images.
for file in Graphics/GUI/health.png Graphics/GUI/air.png Graphics/Player/charactergun.png \
  Graphics/Obstacles/drillEnemy.png Graphics/Obstacles/drillEnemyred2.png Font/ModernAntiqua.ttf Shaders/flashlight-simple.sfx Shaders/flashlight.sfx \
  Sounds/hurt.wav Sounds/burst.wav; do
  expect_reported_once "$file"
done

finish
