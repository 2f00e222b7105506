#!/bin/bash
# The story in the real player on a fresh copy of the demo project: a new story from the title, a
# few steps on the world map, the story menu saves into slot 1, and "continue" loads that slot and
# puts the protagonist back where it stood (seen in the position the slot file holds).
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work"
run() {
  rm -f "$work/boxes"
  PLAYER_BOX_LOG="$work/boxes" PLAYER_KEY_SCRIPT="$1" PLAYER_CLOSE_AFTER_FRAMES="$2" timeout -s KILL "$run_limit" "$PLAYER"
  status=$?
  [ $status -eq 0 ] || fail "exit status $status"
  [ ! -s "$work/boxes" ] || fail "boxes: $(cat "$work/boxes")"
}

# Title: "はじめから". Map: two steps right from (6, 10). Cancel: the story menu; "セーブ", slot 1,
# "セーブする".
run "$(keys 30:Z 80:Right 110:Right 140:X 190:Z 220:Z 250:Up 280:Z)" 300
slot=user_data/story/Story01.dat
[ -s "$slot" ] || fail "slot 1 not saved: $(ls -R user_data)"
# The record: version, field count, bCarryStored, nMapX, nMapY.
[ "$(int_at $slot 0)" = 819 ] || fail "slot version $(int_at $slot 0)"
[ "$(int_at $slot 12)" = 8 ] && [ "$(int_at $slot 16)" = 10 ] || fail "saved at ($(int_at $slot 12), $(int_at $slot 16))"

# Title: "つづきから", slot 1. Map: one step left from where the slot left off; then saved again.
run "$(keys 30:Down 60:Z 90:Z 140:Left 170:X 220:Z 250:Z 280:Up 310:Z)" 330
[ "$(int_at $slot 12)" = 7 ] && [ "$(int_at $slot 16)" = 10 ] || fail "continued and saved at ($(int_at $slot 12), $(int_at $slot 16))"
echo "ok"
