#!/bin/bash
# Saves that cannot be made, through the real player on a copy of the demo project. A first run on
# the plain disk starts a story, saves it into slot 1 from the story menu, goes back to the title,
# through the option screen (raising the volume) and quits: Story01.dat, Option.dat and Window.dat
# are written. Then the same keys run again twice with user_data on a small file system of its own
# (tmpfs, in a mount namespace that only that run sees), holding the first run's files: once full to
# the last byte, once read-only. Each time the program goes its way as the Parts say (no box; the
# story menu answers the slot save with its refusal, the option screen and the close say nothing)
# and ends well; every file is as the first run left it, no temporary is left; and the report has one
# line for each of the three files, naming it and the reason the system gave.
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work/game"
# A mount namespace as root, or else as the root of a user namespace of its own.
namespace=(-m)
unshare "${namespace[@]}" true 2>/dev/null || namespace=(-Urm)
unshare "${namespace[@]}" true 2>/dev/null ||
  fail "no mount namespace can be made here (root, or user namespaces, are needed): nothing was tested"

# Title "はじめから"; map: cancel opens the story menu; "セーブ", slot 1, up to "セーブする", decide
# (the save sound, or the refusal); cancel to the menu, down three times to "タイトルへ", decide, up
# to "はい", decide: the title. Down five times to "オプション", decide; down twice to the volume,
# decide, up, decide, cancel: the title again; down to "しゅうりょう", decide.
keys=$(keys 30:Z 140:X 190:Z 220:Z 250:Up 280:Z 310:X 340:Down 370:Down 400:Down 430:Z 460:Up 490:Z)
for p in 560 580 600 620 640; do keys="$keys,$p:+Down,$((p + 4)):-Down"; done
keys="$keys,670:+Z,674:-Z,710:+Down,714:-Down,730:+Down,734:-Down,750:+Z,754:-Z,770:+Up,774:-Up,790:+Z,794:-Z"
keys="$keys,810:+X,814:-X,870:+Down,874:-Down,890:+Z,894:-Z"
# The first line of the scene trace in a mode, state and sub-state.
first_in() { awk -v m="$2" -v s="$3" -v u="$4" '$2 == m && $3 == s && $4 == u { print; exit }' "$1"; }

# run [COMMAND...]: the player through the command given, with the keys above.
run() {
  rm -f "$work/boxes" "$work/scenes" Report_Game.txt
  PLAYER_KEY_SCRIPT="$keys" PLAYER_BOX_LOG="$work/boxes" PLAYER_SCENE_TRACE="$work/scenes" \
    PLAYER_CLOSE_AFTER_FRAMES=1200 timeout -s KILL $run_limit "$@" "$PLAYER"
  status=$?
  [ $status -eq 0 ] || fail "exit status $status"
  [ ! -s "$work/boxes" ] || fail "boxes: $(cat "$work/boxes")"
  # The course: the slot save's confirmation, the title again, the option screen, and no frame after
  # "しゅうりょう" ran out the limit.
  [ -n "$(first_in "$work/scenes" 2 2 2)" ] || fail "the slot save was never confirmed"
  [ -n "$(first_in "$work/scenes" 5 1 2)" ] || fail "the volume was never edited"
  [ "$(tail -n 1 "$work/scenes" | cut -d' ' -f1)" -lt 1000 ] || fail "the program did not quit from the title"
}

run
for f in story/Story01.dat Option.dat Window.dat; do
  [ "$(int_at user_data/$f 0)" = 819 ] || fail "the first run left no $f: $(ls -lR user_data)"
done
[ "$(int_at user_data/Option.dat 16)" = 8 ] || fail "the first run's volume: $(int_at user_data/Option.dat 16)"
cp -a user_data "$work/kept"
report_lines() { iconv -f CP932 -t UTF-8 Report_Game.txt | grep -F 'の保存に失敗しました' | tr -d '\r'; }
[ -z "$(report_lines)" ] || fail "the first run reported: $(report_lines)"

# The same keys with user_data on a 1 MB tmpfs holding the kept files, FULL to the last byte or
# READONLY; what it holds afterwards is copied to $work/after.
export work
for kind in full readonly; do
  rm -rf "$work/after"
  run unshare "${namespace[@]}" --propagation private bash -c '
    set -e
    mount -t tmpfs -o size=1m none user_data
    cp -a "$work/kept/." user_data/
    if [ "$0" = full ]; then
      dd if=/dev/zero of=user_data/.filler bs=4k 2>/dev/null || true
      [ "$(df --output=avail user_data | tail -n 1 | tr -d " ")" = 0 ] || { echo "user_data is not full" >&2; exit 9; }
    else
      # Read-only for the mount itself: a user namespace may not remount the file system (it
      # keeps flags the kernel locked), only its own mount of it, and the writes fail alike.
      mount -o remount,bind,ro user_data
    fi
    set +e
    "$@"
    status=$?
    rm -f user_data/.filler 2>/dev/null || true
    cp -a user_data "$work/after"
    exit $status
  ' "$kind"
  diff -r "$work/kept" "$work/after" >"$work/diff" || fail "$kind: user_data changed: $(cat "$work/diff")"
  case $kind in full) reason=ENOSPC ;; readonly) reason=EROFS ;; esac
  lines=$(report_lines)
  for f in 'story\Story01.dat' 'Option.dat' 'Window.dat'; do
    [ "$(grep -c -F "「user_data\\$f」の保存に失敗しました！ : " <<<"$lines")" = 1 ] ||
      fail "$kind: not one report line for $f: $lines"
    grep -F "「user_data\\$f」" <<<"$lines" | grep -q -F "($reason)" || fail "$kind: $f without its reason: $lines"
  done
  [ "$(wc -l <<<"$lines")" = 3 ] || fail "$kind: other report lines: $lines"
done
echo "ok"
