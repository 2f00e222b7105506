#!/usr/bin/env bash
# Every display personality shows the same game. The real player, started with no input on the demo
# stage, on the title screen and (one key, "はじめから") on the world map, writes frame 120 in a
# Direct3D 32-bit window, Direct3D 16-bit full screen, DirectDraw 32-bit window, DirectDraw 16-bit
# full screen and DirectDraw 8-bit full screen. Each frame is the Direct3D 32-bit one within the
# rounding of its colour depth: fewer than 1 % of the pixels differ by more than 8 % (12 % in 8-bit
# colour, whose colours come from a 256-entry palette). No box shows and the report has no error
# line. With ShowFps 1 the frame-rate overlay is a framed box at (495, 463); with ShowFps 2 plain
# text at (549, 469).
set -u
. "$(dirname "$0")/lib/common.sh"
"$BUILD/make_demo" "$work/demo" >/dev/null || fail "make_demo"
limit=$((640 * 480 / 100))

# start NAME DIRECT3D WINDOWMODE BPP SHOWFPS KEYS [STAGE]: a player in its own copy of the demo, in
# the background, once fewer than $at_once run.
start() {
  local dir="$work/$1"
  cp -r "$work/demo" "$dir"
  make_room
  sed -i -e "s/^Direct3D=[^\r]*/Direct3D=$2/" -e "s/^WindowMode=[^\r]*/WindowMode=$3/" -e "s/^Bpp=[^\r]*/Bpp=$4/" \
    -e "s/^ShowFps=[^\r]*/ShowFps=$5/" "$dir/System.ini"
  # The lock takes only a folder of the user's alone.
  mkdir -p -m 700 "$dir.lock"
  (cd "$dir" && PLAYER_LOCK_DIR="$dir.lock" PLAYER_BOX_LOG="$dir/boxes" PLAYER_KEY_SCRIPT="$6" PLAYER_PNG_FRAMES=120 \
    PLAYER_PNG_DIR="$dir" PLAYER_CLOSE_AFTER_FRAMES=122 timeout -s KILL "$run_limit" "$PLAYER" ${7:+"$7"}
    echo $? >"$dir/status") &
}
# check NAME: it ran to the end, wrote frame 120, showed no box and reported no error.
check() {
  local dir="$work/$1"
  [ "$(cat "$dir/status")" = 0 ] || fail "$1: exit status $(cat "$dir/status")"
  [ -f "$dir/frame_000120.png" ] || fail "$1: frame 120 not written"
  [ ! -s "$dir/boxes" ] || fail "$1: boxes: $(cat "$dir/boxes")"
  local errors
  errors=$(iconv -f CP932 -t UTF-8 "$dir/Report_Game.txt" | grep -E 'Err|err|失敗|エラー|不正|未対応|不足|ません|failed')
  [ -z "$errors" ] || fail "$1: report: $errors"
}
# personality NAME DIRECT3D WINDOWMODE BPP: the three screens (and the overlays in two of them).
# The players spend most of their frames waiting for the frame time, so several run at once.
personality() {
  start "$1-stage" "$2" "$3" "$4" 0 "" 'data\stg4\demo.stg4_000'
  start "$1-title" "$2" "$3" "$4" 0 ""
  start "$1-map" "$2" "$3" "$4" 0 "30:+Z,34:-Z"
  if [ "$1" = d3d32 ] || [ "$1" = dd16 ]; then
    start "$1-fps1" "$2" "$3" "$4" 1 ""
    start "$1-fps2" "$2" "$3" "$4" 2 ""
  fi
}
personality d3d32 1 1 32
personality d3d16 1 0 16
personality dd32 0 1 32
personality dd16 0 0 16
personality dd8 0 0 8
wait
for p in d3d32 d3d16 dd32 dd16 dd8; do
  for s in stage title map; do check "$p-$s"; done
done

for p in d3d16 dd32 dd16 dd8; do
  fuzz=8
  [ $p = dd8 ] && fuzz=12
  for s in stage title map; do
    n=$(compare -metric AE -fuzz $fuzz% "$work/d3d32-$s/frame_000120.png" "$work/$p-$s/frame_000120.png" null: 2>&1)
    echo "$p $s: $n pixels differ by more than $fuzz %"
    [ "$n" -lt $limit ] 2>/dev/null || fail "$p $s: $n pixels differ from Direct3D 32-bit"
  done
done

# The overlay is all that differs from the title without it: the box of 9 characters of 16 pixels
# by one line of 16 at (495, 463) with its one-pixel frame outside; the text of 9 characters of
# 10 pixels by one line of 10 from (549, 469), its glyphs inside that cell row.
changed() {
  convert "$work/$1-title/frame_000120.png" "$work/$1-$2/frame_000120.png" -compose difference -composite \
    -threshold 0 -format '%@' info:
}
for p in d3d32 dd16; do
  for s in fps1 fps2; do check "$p-$s"; done
  [ "$(changed $p fps1)" = 146x18+494+462 ] || fail "$p ShowFps=1: overlay at $(changed $p fps1)"
  IFS='x+' read -r w h x y <<<"$(changed $p fps2)"
  [ "$x" -ge 549 ] && [ "$x" -le 552 ] && [ "$y" -ge 468 ] && [ "$y" -le 471 ] &&
    [ $((x + w)) -le $((549 + 90)) ] && [ $((y + h)) -le 480 ] || fail "$p ShowFps=2: overlay at $(changed $p fps2)"
done
echo "ok"
