#!/usr/bin/env bash
# Effect entries and a picture crafted as a stranger's project may hold them, played through the
# player on copies of the demo project (written by draw_fixtures) in the display modes System.ini
# allows (Direct3D in a window, DirectDraw at 8 and 16 bits full screen and 32 bits in a window).
# Each effect is one entry of the effect databases with values at the ends of int, started by the
# protagonist at once and repeated, and played beside the same entry at moderate values that show
# the same on the screen (the first 17 frames of play compared):
# - a horizontal shake as wide as int (the picture moved off the screen; the strip it leaves bare
#   is the whole screen) beside one 100,000 wide;
# - a horizontal split by INT_MAX beside one by 640, a wave of amplitude INT_MAX beside one of
#   10,000,000 (every displaced line off the screen, the same few lines undisplaced);
# - a circle of radius INT_MAX beside one of 1,000 (both take in the whole screen, in the same bands);
# - a lens centred INT_MAX to the right of the protagonist beside one 1,000,000 to the right (nothing
#   of the picture comes through either);
# - a character tint of level INT_MAX beside one of level 967 (the tint's steps stand still long
#   before: after 8 halvings at 16 and 32 bits, after a few lookups in the demo's 8-bit tables).
# Each run must end by itself after its frames (status 0, no error on stderr) within a generous
# time, hold no more than the demo stage's memory and 512 MB, and show frame for frame the same
# picture as its moderate twin (the written frames are the same files).
# Then a progressive JPEG whose last scan repeats to 5,000 scans in place of a character sheet,
# under Direct3D: refused as a damaged picture (status 1 after the loader's box, the report saying
# why); the same picture of 100 scans loads and plays.
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work/game"
"$BUILD/draw_fixtures" effects . || fail "draw_fixtures effects could not write the crafted entries and stages"
cd "$work" || fail "cd $work"
mb_limit_extra=512
seconds=300
# Play begins after the start banner, at about frame 90: the frames from 88 on are compared (the
# shake restarting in frames 92 and 104).
close_after=106
frames=$(seq -s, 88 "$close_after")
frame_count=$((close_after - 87))

# project NAME MODE: a copy of the crafted project (its files linked: the player replaces what it
# writes) whose System.ini asks for the display mode.
project() {
  cp -al game "$1" || fail "cannot copy the project to $1"
  rm "$1/System.ini"
  case $2 in
    d3d) cat game/System.ini ;;
    dd8) sed -e 's/^Direct3D=[^\r]*/Direct3D=0/' -e 's/^WindowMode=[^\r]*/WindowMode=0/' -e 's/^Bpp=[^\r]*/Bpp=8/' game/System.ini ;;
    dd16) sed -e 's/^Direct3D=[^\r]*/Direct3D=0/' -e 's/^WindowMode=[^\r]*/WindowMode=0/' -e 's/^Bpp=[^\r]*/Bpp=16/' game/System.ini ;;
    dd32) sed -e 's/^Direct3D=[^\r]*/Direct3D=0/' game/System.ini ;;
  esac >"$1/System.ini"
  grep -q "^Direct3D=$([ "$2" = d3d ] && echo 1 || echo 0)" "$1/System.ini" || fail "$1: System.ini has no Direct3D line to set"
}
# play NAME STAGE LIMIT_MB: the player in folder NAME on the stage for $close_after frames, ended by
# peak_memory past LIMIT_MB or $seconds; leaves in NAME/: status, peak (MB), seconds, the frames in
# png/, stderr in err.
play() {
  local dir=$work/$1 start
  mkdir -p "$dir/png" "$dir/lock" && chmod 700 "$dir/lock"
  start=$(date +%s)
  (cd "$dir" && env PLAYER_LOCK_DIR="$dir/lock" PLAYER_CLOSE_AFTER_FRAMES="$close_after" PLAYER_PNG_FRAMES="$frames" \
    PLAYER_PNG_DIR="$dir/png" "$BUILD/peak_memory" "$3" "$seconds" "$PLAYER" "data\\stg4\\$2.stg4_000" \
    </dev/null >"$dir/out" 2>"$dir/err")
  echo $? >"$dir/status"
  echo $(($(date +%s) - start)) >"$dir/seconds"
  sed -n 's/^peak_memory: \([0-9]*\) MB$/\1/p' "$dir/err" >"$dir/peak"
}
# ended NAME: the run ended by itself after its frames; says its peak and time.
ended() {
  local dir=$work/$1 status said
  status=$(cat "$dir/status")
  [ -s "$dir/peak" ] || fail "$1: peak_memory said no peak: $(tail -3 "$dir/err")"
  [ "$status" != 124 ] || fail "$1: the player did not end within $seconds s: $(tail -3 "$dir/err")"
  [ "$status" != 125 ] || fail "$1: the player held more than $limit MB: $(grep '^peak_memory: ended' "$dir/err")"
  [ "$status" = 0 ] || fail "$1: exit status $status, not 0; stderr: $(tail -5 "$dir/err")"
  said=$(grep -v '^peak_memory: ' "$dir/err")
  [ -z "$said" ] || fail "$1: the player wrote on stderr: ${said:0:300}"
  echo "$1: status 0, at most $(cat "$dir/peak") MB, $(cat "$dir/seconds") s"
}

project base d3d
play base demo 4096
ended base
limit=$(($(cat base/peak) + mb_limit_extra))

pairs=()
while read -r effect modes; do
  for mode in $modes; do
    for value in int moderate; do
      project "$effect-$mode-$value" "$mode"
      make_room
      play "$effect-$mode-$value" "${effect}_$value" "$limit" &
    done
    pairs+=("$effect-$mode")
  done
done <<'EOF'
shake d3d dd8 dd32
split d3d dd32
wave dd16
circle d3d dd8
lens d3d dd32
tint d3d dd8 dd16 dd32
EOF
wait

for pair in "${pairs[@]}"; do
  ended "$pair-int"
  ended "$pair-moderate"
  n=0
  for f in "$pair-moderate"/png/frame_*.png; do
    [ -f "$f" ] || fail "$pair-moderate wrote no frames"
    cmp -s "$f" "$pair-int/png/${f##*/}" || fail "$pair: frame ${f##*/} differs from the moderate entry's"
    n=$((n + 1))
  done
  [ "$n" = "$frame_count" ] || fail "$pair: $n frames written, not $frame_count"
done

# A character sheet that is a progressive JPEG of 5,000 scans, and one of 100.
project jpeg-many d3d
project jpeg-fine d3d
rm jpeg-many/bmp/Character1.bmp jpeg-fine/bmp/Character1.bmp
"$BUILD/draw_fixtures" jpeg 1024 5000 jpeg-many/bmp/Character1.bmp || fail "draw_fixtures could not write the JPEG of 5000 scans"
"$BUILD/draw_fixtures" jpeg 1024 100 jpeg-fine/bmp/Character1.bmp || fail "draw_fixtures could not write the JPEG of 100 scans"
play jpeg-fine demo "$limit"
ended jpeg-fine
play jpeg-many demo "$limit"
[ "$(cat jpeg-many/status)" = 1 ] || fail "jpeg-many: exit status $(cat jpeg-many/status), not 1; stderr: $(tail -5 jpeg-many/err)"
grep -qF 'bmp\Character1.bmp の読み込みに失敗！' jpeg-many/err || fail "jpeg-many: stderr does not show the loader's box: $(tail -5 jpeg-many/err)"
iconv -f CP932 -t UTF-8 jpeg-many/Report_Game.txt >jpeg-many/report || fail "jpeg-many: no readable report"
for line in '「bmp\Character1.bmp」の読み込みを中止しました！ : JPEG のスキャンが 100 を超えています' 'LoadImage Err bmp\Character1.bmp'; do
  n=$(tr -d '\r' <jpeg-many/report | grep -cxF "$line")
  [ "$n" = 1 ] || fail "jpeg-many: the report says '$line' $n times, not once: $(tail -5 jpeg-many/report)"
done
echo "jpeg-many: status 1, at most $(cat jpeg-many/peak) MB, $(cat jpeg-many/seconds) s"
echo "ok"
