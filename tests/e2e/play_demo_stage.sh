#!/usr/bin/env bash
# The player started on the demo stage reaches the play scene: after the fade-in the start banner
# shows, play runs, Space opens the pause menu over the frozen field and cancelling returns to play.
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work"
mkdir frames
# Frames: 60 banner; 150 play; 200 pause (Space from 170 to 175); 260 play again (X, cancel, at 230).
PLAYER_PNG_FRAMES=60,150,200,260 PLAYER_PNG_DIR="$work/frames" PLAYER_CLOSE_AFTER_FRAMES=280 \
  PLAYER_KEY_SCRIPT="170:+Space,175:-Space,230:+X,235:-X" timeout -s KILL "$run_limit" "$PLAYER" 'data\stg4\demo.stg4_000'
status=$?
[ $status -eq 0 ] || fail "exit status $status"
png() { printf 'frames/frame_%06d.png' "$1"; }
for f in 60 150 200 260; do [ -f "$(png $f)" ] || fail "frame $f not written"; done
# Pixels of a region in the banner's yellow (the field behind it has no such colour).
lit() {
  convert "$(png "$1")" -crop "$2" -fill black +opaque '#FFFF00' -fill white -opaque '#FFFF00' \
    -format '%[fx:round(mean*w*h)]' info:
}
[ "$(lit 60 80x32+280+224)" -gt 20 ] || fail "no start banner in frame 60"
[ "$(lit 150 80x32+280+224)" -eq 0 ] || fail "the banner is still there in frame 150"
diff_px() { compare -metric AE "$(png "$1")" "$(png "$2")" null: 2>&1 | cut -d' ' -f1; }
[ "$(diff_px 150 200)" != 0 ] || fail "the pause menu does not show in frame 200"
[ "$(diff_px 200 260)" != 0 ] || fail "the pause menu is still there in frame 260"
echo "ok"
