#!/bin/bash
# Auto-save across restarts of the real player, on a fresh copy of the demo project. First run: a
# new story, the story menu saves into slot 1 and turns auto-save on; the slot file holds the switch.
# Second run: "continue" loads slot 1; the story menu's auto-save setting opens with "on" chosen; the
# first stage is entered and lost in its pit. Third run, the same up to the miss menu (found in the
# second run's scene trace), then back to the map: the map saves into slot 1 on its way back from
# play, as the slot file then shows. Then auto-save is turned off, and kept off across a restart
# and a stage (below), and on again, and kept on.
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work"
# run KEYS FRAMES TRACE
run() {
  rm -f "$work/boxes" "$3"
  PLAYER_BOX_LOG="$work/boxes" PLAYER_SCENE_TRACE="$3" PLAYER_KEY_SCRIPT="$1" PLAYER_CLOSE_AFTER_FRAMES="$2" \
    timeout -s KILL "$run_limit" "$PLAYER"
  status=$?
  [ $status -eq 0 ] || fail "exit status $status"
  [ ! -s "$work/boxes" ] || fail "boxes: $(cat "$work/boxes")"
}
# The first line of a scene trace ("poll mode state sub-state column row") in a mode, state and
# sub-state.
first_in() { awk -v m="$2" -v s="$3" -v u="$4" '$2 == m && $3 == s && $4 == u { print; exit }' "$1"; }
slot=user_data/story/Story01.dat
# The record's raw fields follow the version and the field count; field n (from 1) is at 4 + 4n.
field() { int_at $slot $((4 + 4 * $1)); }
kMapX=2 kMapReturn=24 kSlot=28 kAutoSave=29

# Title: "はじめから". Map: cancel opens the story menu; "セーブ", slot 1, "セーブする"; cancel
# back to the menu; "オートセーブ", up to "する", decide.
run "$(keys 30:Z 140:X 190:Z 220:Z 250:Up 280:Z 310:X 340:Down 370:Z 400:Up 430:Z)" 460 "$work/trace1"
[ -s "$slot" ] || fail "slot 1 not saved: $(ls -R user_data)"
[ "$(int_at $slot 0)" = 819 ] || fail "slot version $(int_at $slot 0)"
[ "$(field $kSlot)" = 0 ] || fail "the slot file names slot $(field $kSlot)"
[ "$(field $kAutoSave)" = 1 ] || fail "the slot file holds auto-save $(field $kAutoSave)"
[ "$(field $kMapX)" = 6 ] || fail "saved at column $(field $kMapX)"
cp $slot "$work/slot1"

# Title: "つづきから", slot 1. Map: cancel; "オートセーブ" shows its choice; cancel twice back to the
# map; four steps right onto the first stage (column 10), which asks; up to "はいる", decide; then
# right is held until the protagonist falls.
to_stage=(30:Down 60:Z 90:Z 140:X 190:Down 220:Z 250:X 280:X 330:Right 360:Right 390:Right 420:Right 450:Up 480:Z)
run "$(keys "${to_stage[@]}"),560:+Right" 1200 "$work/trace2"
setting=$(first_in "$work/trace2" 2 3 1)
[ -n "$setting" ] || fail "the auto-save setting never opened"
[ "$(echo "$setting" | cut -d' ' -f6)" = 0 ] || fail "the auto-save setting shows off after the restart: $setting"
[ -n "$(first_in "$work/trace2" 4 2 0)" ] || fail "the stage was never played"
miss=$(first_in "$work/trace2" 4 5 1 | cut -d' ' -f1)
[ -n "$miss" ] || fail "the miss menu never opened"
cmp -s $slot "$work/slot1" || fail "the slot changed before the stage ended"

# Again, and in the miss menu down to "マップへ", decide: back on the map.
run "$(keys "${to_stage[@]}" $((miss + 30)):Down $((miss + 60)):Z),560:+Right,$miss:-Right" $((miss + 150)) \
  "$work/trace3"
[ "$(first_in "$work/trace3" 4 5 1 | cut -d' ' -f1)" = "$miss" ] || fail "the third run took another course"
awk -v p="$miss" '$1 > p && $2 == 1 { found = 1 } END { exit !found }' "$work/trace3" || fail "not back on the map"
[ "$(field $kMapReturn)" = 1 ] || fail "the slot was not saved on the way back from play"
[ "$(field $kMapX)" = 10 ] || fail "saved at column $(field $kMapX)"
[ "$(field $kAutoSave)" = 1 ] || fail "the slot file holds auto-save $(field $kAutoSave)"
cp $slot "$work/slot3"

# Fourth run: "つづきから", slot 1; the story menu's auto-save setting shows on; down to "しない",
# decide. The slot keeps the switch off and nothing else: it differs from the third run's only in
# the switch's byte (cmp counts bytes from 1).
on_to_off=(30:Down 60:Z 90:Z 140:X 190:Down 220:Z 250:Down 280:Z)
run "$(keys "${on_to_off[@]}")" 330 "$work/trace4"
[ "$(first_in "$work/trace4" 2 3 1 | cut -d' ' -f6)" = 0 ] || fail "the auto-save setting did not show on"
[ "$(cmp -l "$work/slot3" $slot | tr -s ' ' | sed 's/^ //')" = "$((4 + 4 * kAutoSave + 1)) 1 0" ] ||
  fail "turning auto-save off did not keep only the switch in the slot: $(cmp -l "$work/slot3" $slot)"
cp $slot "$work/slot4"

# Fifth run: "つづきから" again; the setting now shows off; cancel twice back to the map, where the
# protagonist stands back beside the first stage (the third run left the stage by the miss menu);
# one step right onto it, up to "はいる", decide; right is held until the protagonist falls. Sixth
# run, the same up to the miss menu, then back to the map: the map does not save.
to_stage=(30:Down 60:Z 90:Z 140:X 190:Down 220:Z 250:X 280:X 330:Right 360:Up 390:Z)
run "$(keys "${to_stage[@]}"),470:+Right" 1100 "$work/trace5"
setting=$(first_in "$work/trace5" 2 3 1)
[ -n "$setting" ] || fail "the auto-save setting never opened"
[ "$(echo "$setting" | cut -d' ' -f6)" = 1 ] || fail "the auto-save setting shows on after it was turned off: $setting"
[ -n "$(first_in "$work/trace5" 4 2 0)" ] || fail "the stage was never played"
miss=$(first_in "$work/trace5" 4 5 1 | cut -d' ' -f1)
[ -n "$miss" ] || fail "the miss menu never opened"
run "$(keys "${to_stage[@]}" $((miss + 30)):Down $((miss + 60)):Z),470:+Right,$miss:-Right" $((miss + 150)) \
  "$work/trace6"
[ "$(first_in "$work/trace6" 4 5 1 | cut -d' ' -f1)" = "$miss" ] || fail "the sixth run took another course"
awk -v p="$miss" '$1 > p && $2 == 1 { found = 1 } END { exit !found }' "$work/trace6" || fail "not back on the map"
cmp -s $slot "$work/slot4" || fail "the map saved the slot with auto-save off"

# Seventh run: the setting shows off; up to "する", decide: the slot is saved with the switch on.
# Eighth run: the setting shows on.
run "$(keys 30:Down 60:Z 90:Z 140:X 190:Down 220:Z 250:Up 280:Z)" 330 "$work/trace7"
[ "$(first_in "$work/trace7" 2 3 1 | cut -d' ' -f6)" = 1 ] || fail "the seventh run's setting did not show off"
[ "$(field $kAutoSave)" = 1 ] || fail "turning auto-save on again left the switch $(field $kAutoSave) in the slot"
run "$(keys 30:Down 60:Z 90:Z 140:X 190:Down 220:Z)" 260 "$work/trace8"
[ "$(first_in "$work/trace8" 2 3 1 | cut -d' ' -f6)" = 0 ] || fail "the auto-save setting shows off after it was turned on"
echo "ok"
