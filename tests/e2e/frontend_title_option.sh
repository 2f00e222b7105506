#!/bin/bash
# The title menu and the option screen of the real player on the demo project, driven by keys: down
# to "オプション", raise the sound-effect volume, leave, find the title's cursor back on the option
# item, then quit from the title menu. The options are written on leaving, the texts show in the
# project's text colour, and "しゅうりょう" ends the program.
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work/game"
pixel() { convert "$work/png/frame_$(printf %06d "$1").png" -crop "1x1+$2+$3" txt:- | grep -o '#[0-9A-F]\{6\}'; }
count() { convert "$work/png/frame_$(printf %06d "$1").png" -crop "$2" txt:- | grep -c "$3"; }

# Polls: the title fades in over 10 frames; five presses of down reach "オプション" (row 5); decide;
# the option screen is up by poll 75. Down twice to "SE", decide, up (volume 7 to 8), decide,
# cancel to leave; back on the title by poll 150; down to "しゅうりょう" and decide.
keys="20:+Down,22:-Down,24:+Down,26:-Down,28:+Down,30:-Down,32:+Down,34:-Down,36:+Down,38:-Down,44:+Z,46:-Z"
keys="$keys,80:+Down,82:-Down,84:+Down,86:-Down,90:+Z,92:-Z,96:+Up,98:-Up,104:+Z,106:-Z,114:+X,116:-X"
keys="$keys,160:+Down,162:-Down,170:+Z,172:-Z"
mkdir -p "$work/png"
PLAYER_KEY_SCRIPT="$keys" PLAYER_PNG_FRAMES=75,150 PLAYER_PNG_DIR="$work/png" PLAYER_BOX_LOG="$work/boxes" \
  PLAYER_INPUT_TRACE="$work/trace" PLAYER_CLOSE_AFTER_FRAMES=400 timeout -s KILL "$run_limit" "$PLAYER"
status=$?
[ $status -eq 0 ] || fail "exit status $status"
[ ! -s "$work/boxes" ] || fail "boxes: $(cat "$work/boxes")"

# "しゅうりょう" closed the program long before the frame limit.
last=$(tail -n 1 "$work/trace" | cut -d' ' -f1)
[ -n "$last" ] && [ "$last" -lt 200 ] || fail "the program ran on to poll $last after quitting"

# Option.dat: version 819, four fields (scheme 0, music on, volume 8, ranking mode 0), one string.
[ "$(od -An -tu4 -N28 -w28 user_data/Option.dat | tr -s ' ' | sed 's/^ //')" = "819 4 0 1 8 0 1" ] ||
  fail "Option.dat: $(od -An -tu4 user_data/Option.dat)"

# The option screen's heading is drawn in the text colour (palette 241, a light grey), not black.
[ "$(count 75 160x32+240+32 '#B3B3B3')" -gt 50 ] || fail "heading not in the text colour"
# Back on the title the cursor (a yellow arrow) points at "オプション", the sixth row of the menu.
[ "$(pixel 150 200 416)" = "#FFFF00" ] || fail "title cursor not on the option item: $(pixel 150 200 416)"
[ "$(pixel 150 200 256)" != "#FFFF00" ] || fail "title cursor still on the first item"
echo "ok"
