#!/bin/bash
# The real player in game folders that lie under any name a Linux user may give: names code page
# 932 has no form for ("Mā", whose "ā" ends in the byte 0x81, a lead byte, right before the
# separator; "한", ending in 0x9C; an emoji), bytes that are no UTF-8, a backslash inside a name,
# the wave dash that code page 932 turns into another character, and names it does hold ("ソフト",
# whose "ソ" ends in 0x5C, and "表" written in code page 932 bytes as a CP932 disk has it).
# 1. In each, the first start asks its question, copies "default" to "data" whole and starts as
#    any start does.
# 2. In one, a replay is saved through the file dialog's answer, a path into that folder, and
#    opened again from the title.
# 3. On a desktop, the replay save chooser opens in the game's replay folder: saving the name it
#    offers writes the replay there.
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/desktop.sh"
# The report of the run in the current folder, as UTF-8 in $work/report. It is code page 932 text
# whatever names it holds: a report that is not ends the script.
report() {
  iconv -f CP932 -t UTF-8 Report_Game.txt >"$work/report" 2>"$work/iconv" ||
    fail "${name:-}: Report_Game.txt is no code page 932 text: $(cat "$work/iconv")"
}

"$BUILD/make_demo" "$work/demo" >/dev/null || fail "make_demo"
names=(Ma Mā 한 "🎮 game" $'caf\xe9' $'\xff' 'a\b' 〜 ソフト $'\x95\x5c')

# 1. The first start.
for name in "${names[@]}"; do
  game="$work/folders/$name/game"
  mkdir -p "$game"
  cp -r "$work/demo/." "$game/" || fail "$name: copying the demo"
  mv "$game/data" "$game/default"
  cd "$game" || fail "cd $name"
  rm -f "$work/boxes" "$work/trace"
  PLAYER_BOX_ANSWERS=yes PLAYER_BOX_LOG="$work/boxes" PLAYER_INPUT_TRACE="$work/trace" PLAYER_CLOSE_AFTER_FRAMES=10 \
    timeout -s KILL "$run_limit" "$PLAYER" 2>"$work/stderr"
  status=$?
  said="stderr: $(cat "$work/stderr"); boxes: $(cat "$work/boxes" 2>/dev/null)"
  [ $status -eq 0 ] || fail "$name: the first start ended with status $status ($said)"
  [ "$(cat "$work/boxes" 2>/dev/null)" = 'デフォルトデータ作成の確認|データが存在しません！デフォルトデータを作成しますか？' ] ||
    fail "$name: not the first start's one question ($said)"
  [ ! -s "$work/stderr" ] || fail "$name: the first start said something ($said)"
  # The copy, and the folders every start makes in it.
  diff -r -x plt4 -x old_ver -x work default data >"$work/diff" ||
    fail "$name: data is no copy of default: $(head -5 "$work/diff")"
  polls=$(wc -l <"$work/trace")
  [ "$polls" -ge 10 ] || fail "$name: $polls frames ran, not 10"
  [ -f user_data/Window.dat ] || fail "$name: no Window.dat: the close did not go through the window"
  report
  ! grep -q 失敗 "$work/report" || fail "$name: the report tells of a failure: $(cat "$work/report")"
done

# A report line naming a file under a name with characters code page 932 lacks writes "?" for each,
# and the lines after it stay readable.
cd "$work/folders/한/game" || fail "cd 한"
name=한
PLAYER_CLOSE_AFTER_FRAMES=10 timeout -s KILL "$run_limit" "$PLAYER" 'data\stg4\한.stg4_000' 2>"$work/stderr"
status=$?
[ $status -eq 0 ] || fail "a stage that is not there: exit status $status ($(cat "$work/stderr"))"
report
grep -q '^「data\\stg4\\?\.stg4_000」の読み込みに失敗しました！' "$work/report" ||
  fail "no report line for the stage that is not there: $(cat "$work/report")"
grep -q 'data\\stg4\\한\.stg4_000' "$work/stderr" || fail "the terminal does not name the stage: $(cat "$work/stderr")"

# 2. A replay saved into the folder that the file dialog's answer names, and opened from the title.
cd "$work/folders/Mā/game" || fail "cd Mā"
replay="$PWD/user_data/rpl4/saved.rpl4_819"
rm -f "$work/boxes"
PLAYER_KEY_SCRIPT="200:+F1,204:-F1" PLAYER_FILE_ANSWERS="$replay" PLAYER_BOX_LOG="$work/boxes" \
  PLAYER_CLOSE_AFTER_FRAMES=240 timeout -s KILL "$run_limit" "$PLAYER" 'data\stg4\demo.stg4_000'
status=$?
[ $status -eq 0 ] || fail "saving a replay: exit status $status"
[ ! -s "$work/boxes" ] || fail "saving a replay: boxes: $(cat "$work/boxes")"
[ -s "$replay" ] || fail "no replay saved where the answer said: $(ls -R user_data)"
# Down four times to "リプレイ" and decide; the file dialog answers with the saved replay, and
# play begins (game mode 4).
rm -f "$work/scenes"
PLAYER_KEY_SCRIPT="20:+Down,22:-Down,24:+Down,26:-Down,28:+Down,30:-Down,32:+Down,34:-Down,44:+Z,46:-Z" \
  PLAYER_FILE_ANSWERS="$replay" PLAYER_SCENE_TRACE="$work/scenes" PLAYER_BOX_LOG="$work/boxes" \
  PLAYER_CLOSE_AFTER_FRAMES=200 timeout -s KILL "$run_limit" "$PLAYER"
status=$?
[ $status -eq 0 ] || fail "opening the replay: exit status $status"
[ ! -s "$work/boxes" ] || fail "opening the replay: boxes: $(cat "$work/boxes")"
awk '$2 == 4 { found = 1 } END { exit !found }' "$work/scenes" ||
  fail "the replay did not play: the scenes ran were $(cut -d' ' -f2 "$work/scenes" | uniq | tr '\n' ' ')"

# 3. The replay save chooser on a desktop, in a folder under a name ending in 0x9C.
cd "$work/folders/한/game" || fail "cd 한"
desktop_up
trace="$work/chooser.trace"
desktop_player chooser env PLAYER_INPUT_TRACE="$trace" "$PLAYER" 'data\stg4\demo.stg4_000'
main=$(desktop_window "デモゲーム") || fail "no main window: $(cat "$work/chooser.log")"
# Two hundred polls in, play has recorded input (F1 is refused until it has). F1 is held until the
# chooser is up.
polled() { [ "$(wc -l 2>/dev/null <"$trace" || echo 0)" -ge 200 ]; }
desktop_until 300 polled || fail "the stage does not run: $(cat "$work/chooser.log")"
xdotool windowactivate --sync "$main" keydown F1
chooser=$(desktop_window "リプレイファイルの保存") || fail "no replay save chooser: $(cat "$work/chooser.log")"
xdotool keyup F1
# Return saves the offered name in the folder the chooser opened in.
saved() { compgen -G 'user_data/rpl4/demo__*.rpl4_819' >/dev/null; }
for _ in $(seq 12); do
  desktop_settle "$chooser" >/dev/null 2>&1
  xdotool windowactivate --sync "$chooser" key Return 2>/dev/null
  desktop_until 10 saved && break
done
saved || fail "the offered replay is not in the game's replay folder: $(ls -R user_data); $(cat "$work/chooser.log")"
[ "$(desktop_quit chooser "$main")" = 0 ] || fail "the game ended with $(cat "$work/chooser.status"): $(cat "$work/chooser.log")"
! grep -q 失敗 "$work/chooser.log" || fail "the game told of a failure: $(cat "$work/chooser.log")"
echo "ok"
