#!/usr/bin/env bash
# Each asset file in turn made unusable: a directory in its place, a shader
# that does not compile, a font damaged so that it still loads. The game plays
# all the same, names the file on exactly one line of stderr saying what
# happens instead, and exits with status 0 on a close request. The sound
# plays into a file nobody reads, so that the sounds are read too.
source "$(dirname "$0")/playing.sh"
printf '[general]\ndrivers = wave\n[wave]\nfile = /dev/null\n' >"$PLAY_DIR/alsoft.conf"
export ALSOFT_CONF="$PLAY_DIR/alsoft.conf"

# zero_font_table FONT TAG: blanks one table of a TrueType file, as damage
# on disk would; the font still opens.
zero_font_table() {
  perl -e '
    open(my $f, "+<", $ARGV[0]) or die "$ARGV[0]: $!\n"; binmode $f;
    read($f, my $head, 12); my $tables = unpack("x4 n", $head); my @found;
    for (1 .. $tables) { read($f, my $entry, 16); my ($tag, $sum, $at, $length) = unpack("a4 N N N", $entry);
                         push @found, [$at, $length] if $tag eq $ARGV[1] }
    die "no $ARGV[1] table\n" unless @found;
    for (@found) { seek($f, $_->[0], 0); print $f "\0" x $_->[1] }' "$1" "$2"
}

# damage FOLDER FILE HOW
damage() {
  local file="$1/$2"
  case $3 in
    directory) rm "$file" && mkdir "$file" ;;
    "no compile") echo "void main() { this does not compile; }" >"$file" ;;
    "no glyf") zero_font_table "$file" glyf ;;
    "no hmtx") zero_font_table "$file" hmtx ;;
  esac
}

# expect_played_despite FILE HOW TEXT
expect_played_despite() {
  local file=$1 how=$2 text=$3
  local folder="$PLAY_DIR/assets"
  echo "-- $file: $how"
  rm -rf "$folder" && mkdir "$folder"
  cp -r "$STAGE/Graphics" "$STAGE/Font" "$STAGE/Shaders" "$STAGE/Sounds" "$folder"
  damage "$folder" "$file" "$how"
  start_game "$folder"
  wait_for_window
  capture_ready_picture "$PLAY_DIR/unreadable.png"
  expect_world_colours "$PLAY_DIR/unreadable.png"
  close_and_expect_clean_exit
  local lines
  lines=$(grep -cF "\"$file\"" "$PLAY_DIR/game.log" || true)
  if [ "$lines" -eq 1 ]; then pass "$file named once"; else fail "$file named on $lines lines"; fi
  if grep -qF -- "$text" "$PLAY_DIR/game.log"; then pass "says: $text"; else fail "does not say: $text"; sed 's/^/    /' "$PLAY_DIR/game.log" >&2; fi
}

#                     file                           how            what stderr says
expect_played_despite Shaders/flashlight.sfx         directory      'cannot read shader file "Shaders/flashlight.sfx" (Is a directory); the world is drawn without the flashlight'
expect_played_despite Shaders/flashlight-simple.sfx  directory      'cannot read shader file "Shaders/flashlight-simple.sfx" (Is a directory); this flashlight variant is not the one in use, so the game looks the same'
expect_played_despite Shaders/flashlight-simple.sfx  "no compile"   'shader file "Shaders/flashlight-simple.sfx" does not compile; this flashlight variant is not the one in use, so the game looks the same'
expect_played_despite Shaders/flashlight.sfx         "no compile"   'shader file "Shaders/flashlight.sfx" does not compile; the world is drawn without the flashlight'
expect_played_despite Font/ModernAntiqua.ttf         directory      'Failed to load font "Font/ModernAntiqua.ttf"'
expect_played_despite Font/ModernAntiqua.ttf         "no glyf"      'font file "Font/ModernAntiqua.ttf" has no usable glyphs for "Depth:0123456789ftFPS"'
expect_played_despite Font/ModernAntiqua.ttf         "no hmtx"      'font file "Font/ModernAntiqua.ttf" has no usable glyphs for'
expect_played_despite Graphics/GUI/health.png        directory      'Failed to load image "Graphics/GUI/health.png"'
expect_played_despite Graphics/Player/charactergun.png directory    'Failed to load image "Graphics/Player/charactergun.png"'
expect_played_despite Graphics/Obstacles/drillEnemy.png directory   'Failed to load image "Graphics/Obstacles/drillEnemy.png"'
expect_played_despite Sounds/drill.wav               directory      'cannot read sound file "Sounds/drill.wav" (Is a directory); that sound is not heard'

finish
