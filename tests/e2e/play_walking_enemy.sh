#!/usr/bin/env bash
# The demo stage's first enemy paces left, stands for half a second, and paces back. Its sheet's
# feet tell the picture row: white while it stands (row 0), cyan or magenta while it walks (rows 1
# and 2), so the frames show that it walks with its walking pictures, also after standing still.
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work"
mkdir frames
# Frames: 200 standing at the left end of its walk; 250 and 260 walking back to the right.
PLAYER_PNG_FRAMES=200,250,260 PLAYER_PNG_DIR="$work/frames" PLAYER_CLOSE_AFTER_FRAMES=270 \
  timeout -s KILL "$run_limit" "$PLAYER" 'data\stg4\demo.stg4_000'
status=$?
[ $status -eq 0 ] || fail "exit status $status"
png() { printf 'frames/frame_%06d.png' "$1"; }
for f in 200 250 260; do [ -f "$(png $f)" ] || fail "frame $f not written"; done
# Pixels of one colour in the enemy's lane (screen x 272..431 on the ground row; the protagonist
# stands further left).
count() {
  convert "$(png "$1")" -crop 160x32+272+384 -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:round(mean*w*h)]' info:
}
walking() { echo $(($(count "$1" '#00FFFF') + $(count "$1" '#FF00FF'))); }
[ "$(count 200 '#FFFFFF')" -gt 0 ] || fail "frame 200: the enemy does not stand"
[ "$(walking 200)" -eq 0 ] || fail "frame 200: walking pictures while it stands"
for f in 250 260; do
  [ "$(walking $f)" -gt 0 ] || fail "frame $f: the walking enemy shows no walking picture"
  [ "$(count $f '#FFFFFF')" -eq 0 ] || fail "frame $f: the walking enemy shows its standing picture"
done
echo "ok"
