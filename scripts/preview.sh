#!/usr/bin/env bash
# Before/after review of the art: plays the real game headless on two asset trees (the one
# before a change, the one after) with the same scripted touches and clock, and writes
# contact sheets that set each screenshot, and each changed frame, beside its old self.
#
#   bash scripts/preview.sh BEFORE_ASSETS [AFTER_ASSETS] [OUT_DIR]
#
# AFTER_ASSETS defaults to build/assets, OUT_DIR to build/assets-preview (sheets named
# "before_after_*.png"). Both trees are played by the same build/bubble-ark, so only the
# pictures differ. Needs a build with the game and bubble-ark-contact.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
if [ $# -lt 1 ]; then
  echo "usage: $0 BEFORE_ASSETS [AFTER_ASSETS] [OUT_DIR]" >&2
  exit 2
fi
abs() { (cd "$1" && pwd); }
BEFORE=$(abs "$1")
AFTER=$(abs "${2:-build/assets}")
mkdir -p "${3:-build/assets-preview}"
OUT=$(abs "${3:-build/assets-preview}")
GAME="$ROOT/build/bubble-ark"
CONTACT="$ROOT/build/bubble-ark-contact"
for exe in "$GAME" "$CONTACT"; do
  [ -x "$exe" ] || { echo "preview: $exe is missing; build first" >&2; exit 2; }
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/before" "$WORK/after" "$WORK/input"

# Scripted touches (design coordinates, y up).
printf '300 down 460 70\n303 up 460 70\n' >"$WORK/input/close_gift"          # the daily gift's back button
printf '200 down 120 700\n203 up 120 700\n' >"$WORK/input/burst_left"        # a shot that bursts a group
printf '200 down 270 700\n203 up 270 700\n' >"$WORK/input/burst_up"
printf '200 down 218 42\n203 up 218 42\n240 down 270 700\n243 up 270 700\n' >"$WORK/input/bomb_prop"
# Twelve shots fanned across the board, one every 40 frames: many landings bump the same
# bubbles again and again.
: >"$WORK/input/many_shots"
for i in $(seq 0 11); do
  x=$((60 + (i * 7 % 12) * 38))
  echo "$((200 + i * 40)) down $x 650" >>"$WORK/input/many_shots"
  echo "$((203 + i * 40)) up $x 650" >>"$WORK/input/many_shots"
done

# shot NAME FRAMES [game options...]: one screenshot per tree, fresh data directory each.
shot() {
  local name=$1 frames=$2
  shift 2
  for side in before after; do
    local tree=$BEFORE
    [ "$side" = after ] && tree=$AFTER
    rm -rf "$WORK/data"
    "$GAME" --headless --no-audio --assets "$tree" --data-dir "$WORK/data" --clock 1700000000 \
      --frames "$frames" --screenshot "$WORK/$side/$name.png" "$@" >/dev/null 2>&1 ||
      echo "preview: $name ($side) ended with an error" >&2
  done
}

shot title 520 --scene title --input "$WORK/input/close_gift"
shot story 200 --scene story
shot level 200 --scene level --story 1
for s in 1 2 3 4 5 6; do shot "game_story$s" 240 --scene game --story "$s" --level 1; done
shot hint_desert1 640 --scene game --story 2 --level 1
shot burst_icemount3 238 --scene game --story 3 --level 3 --input "$WORK/input/burst_left"
shot burst_ocean1 243 --scene game --story 5 --level 1 --input "$WORK/input/burst_up"
shot bomb_prop 280 --scene game --story 1 --level 1 --input "$WORK/input/bomb_prop"
shot many_bumps 700 --scene game --story 1 --level 1 --input "$WORK/input/many_shots"

pairs=()
for f in "$WORK"/after/*.png; do
  name=$(basename "$f" .png)
  pairs+=(pair "$name" "$WORK/before/$name.png" "$f")
done
# Screens at play size, two to a sheet (a pair is four arguments).
sheet=1
for ((k = 0; k < ${#pairs[@]}; k += 8)); do
  "$CONTACT" --before "$BEFORE" --after "$AFTER" --out "$OUT/before_after_play_$sheet.png" \
    --title "real play, play size" scale 1 "${pairs[@]:$k:8}"
  sheet=$((sheet + 1))
done
# The same screens smaller, all on one sheet.
"$CONTACT" --before "$BEFORE" --after "$AFTER" --out "$OUT/before_after_play_all.png" \
  --title "real play, half size" scale 0.5 "${pairs[@]}"

# Frames whose pictures changed, enlarged where small, one sheet per group.
frames() {
  local name=$1 title=$2
  shift 2
  "$CONTACT" --before "$BEFORE" --after "$AFTER" --out "$OUT/before_after_frames_$name.png" --title "$title" "$@"
}
title=(scale 1.5)
for n in 1 2 3 4 5 6 7 8; do title+=(frame source/Start_Source.plist "Bird_Start_000$n.png"); done
title+=(scale 1 frame source/Start_Source.plist Name_Start.png frame source/Start_Source.plist Name_Mark.png)
frames title "title bird and name" "${title[@]}"
board=(frame animal/Buff_Source.plist eyu.png)
for n in 1 2 3 4 5 6; do board+=(frame animal/SpriteAnimation.plist "Crocodile/Smile/Smile000$n.png"); done
board+=(frame animal/Buff_Source.plist buff_needle_thorn.png frame animal/Buff_Source.plist buff_needle_thorn0005.png)
board+=(frame game/Game.plist dialog_back.png frame game/Game.plist dialog_1_1.png)
frames board "board pictures and the hint card" "${board[@]}"
frames hud "launcher strip and shots left" frame game/Game.plist meadow.png \
  frame game/Game.plist can_shoot_num_dialog.png file fonts/digital_step.png
effects=(scale 2)
for n in 0 1 2 3 4 5 6 7 8; do effects+=(frame effect/Game_Animate.plist "clean_effect_000$n.png"); done
effects+=(scale 4 file ParticleEffects/bubble_burst.png file ParticleEffects/bomb.png file ParticleEffects/ice_break.png)
frames clean "clean effect and burst particles" "${effects[@]}"
bomb=(scale 1)
for n in 1 2 3 4 5 6 7 8; do bomb+=(frame effect/Bomb_Effect.plist "bomb_effect_000$n.png"); done
frames bomb "time bomb explosion" "${bomb[@]}"
frames scenery "clouds and smoke" frame source/Level_Source.plist Cloud.png frame game/Game.plist yun1.png \
  scale 0.5 frame source/Start_Source.plist BackGround.png \
  frame game/Game_StoryBackGround.plist gamebg_story3.png frame game/Game_StoryBackGround.plist gamebg_story6.png
echo "preview: sheets in $OUT"
