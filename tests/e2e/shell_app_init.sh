#!/bin/bash
# Start-up and shutdown of the real player on a fresh copy of the demo project, under SDL's dummy
# drivers: the report, the folders, no sound device, a missing System.ini, stages named on the
# command line or in System.ini, a missing world map, a refused screen mode, and a clean close.
set -u
. "$(dirname "$0")/lib/common.sh"

fresh() {
  rm -rf "$work/game"
  demo_project "$work/game"
}
run() {
  rm -f "$work/boxes"
  PLAYER_BOX_LOG="$work/boxes" PLAYER_CLOSE_AFTER_FRAMES=${FRAMES:-10} timeout -s KILL "$run_limit" "$PLAYER" "$@"
}
report() { iconv -f CP932 -t UTF-8 Report_Game.txt; }
boxes() { cat "$work/boxes" 2>/dev/null; }

# 1. An ordinary start: version line, then the machine, the 22 folders, a clean close.
fresh
run
status=$?
[ $status -eq 0 ] || fail "exit status $status: $(report)"
head -c 15 Report_Game.txt | cmp -s - <(printf 'App : ver 819\r\n') || fail "first line: $(report)"
[ "$(report | sed -n 2p | cut -c1-5)" = "OS : " ] || fail "no machine lines: $(report)"
report | grep -q '^CPU : ' || fail "no CPU line"
report | grep -q '^Mem Total : ' || fail "no memory line"
report | grep -q '^Mode : Window' || fail "no display lines: $(report)"
for d in user_data user_data/story user_data/challenge user_data/free user_data/rpl4 data data/database data/stg4 \
         data/stg4/old_ver data/work data/plt4 bmp bmp/back bmp/chara_sp bmp/effect bmp/picture bmp/sword \
         bmp/convert bmp/plt bmp/hbt wave bgm; do
  [ -d "$d" ] || fail "folder $d missing"
done
[ -z "$(boxes)" ] || fail "boxes on an ordinary start: $(boxes)"
[ -f user_data/Window.dat ] || fail "no Window.dat"

# 1b. No sound device (a driver SDL does not have; the disk driver with a file it cannot write):
# the box says so, and the start ends before any frame. SDL's dummy driver (every other run here)
# is the way to play without sound.
for device in no_such_driver disk; do
  rm -f "$work/trace"
  SDL_AUDIODRIVER=$device SDL_DISKAUDIOFILE="$work/no/such/folder/out.raw" PLAYER_INPUT_TRACE="$work/trace" run
  status=$?
  [ $status -eq 1 ] || fail "$device: exit status without a sound device: $status"
  [ "$(boxes)" = 'エラー|サウンドデバイスを開けませんでした！
音を出さずに遊ぶには、環境変数 SDL_AUDIODRIVER=dummy を設定して起動して下さい。' ] ||
    fail "$device: not the sound device box: $(boxes)"
  report | grep -qF 'サウンドデバイスを開けませんでした！' || fail "$device: no report line: $(report)"
  report | grep -qF 'App : start failed (initialisation)' || fail "$device: no start-failed line: $(report)"
  [ ! -s "$work/trace" ] || fail "$device: frames ran without a sound device"
done

# 2. No System.ini: its box through the box seam, then the project's defaults and a normal run.
rm System.ini
run
status=$?
[ $status -eq 0 ] || fail "exit status without System.ini: $status"
boxes | grep -qF 'エラー|System.ini の読み込みに失敗しました！' || fail "no System.ini box: $(boxes)"
report | grep -qF 'System.ini の読み込みに失敗しました！' || fail "no System.ini report line"

# 3. A stage named on the command line: found by its newest number, play starts at once.
fresh
run 'data\stg4\demo.stg4'
status=$?
[ $status -eq 0 ] || fail "exit status with the demo stage: $status"
report | grep -q '読み込みに失敗' && fail "the demo stage failed: $(report)"
[ -z "$(boxes)" ] || fail "boxes with the demo stage: $(boxes)"

# 4, 5. A stage named on the command line or in System.ini's FreeStage. A missing one: the report
# line, the same line on stderr saying the file was not found, and a normal start at the title (its
# frames run); among them the README's stage typed without quotes, whose backslashes the shell took.
# A broken one: the loader's box (its text on stderr too), then the start ends with status 1 before
# any frame.
printf 'broken' > data/stg4/bad.stg4_000
cp System.ini System.ini.plain
while read -r where name outcome; do
  rm -f "$work/trace"
  cp System.ini.plain System.ini
  if [ "$where" = ini ]; then
    # A line ending in LF alone: the value of a line ending in CR LF keeps the CR.
    LINE="FreeStage=$name" awk '/^FreeStage=/ { print ENVIRON["LINE"]; next } { print }' System.ini.plain >System.ini
    grep -qxF "FreeStage=$name" System.ini || fail "no FreeStage line: $(cat System.ini)"
    PLAYER_INPUT_TRACE="$work/trace" FRAMES=20 run 2>"$work/stderr"
  else
    PLAYER_INPUT_TRACE="$work/trace" FRAMES=20 run "$name" 2>"$work/stderr"
  fi
  status=$?
  case="$where $name"
  polls=0
  [ ! -f "$work/trace" ] || polls=$(wc -l <"$work/trace")
  if [ "$outcome" = title ]; then
    [ $status -eq 0 ] || fail "$case: exit status $status"
    report | grep -qxF "「$name」の読み込みに失敗しました！"$'\r' || fail "$case: no missing-stage line: $(report)"
    [ "$(cat "$work/stderr")" = "「$name」の読み込みに失敗しました！ (not found)" ] ||
      fail "$case: stderr says: $(cat "$work/stderr")"
    [ -z "$(boxes)" ] || fail "$case: boxes: $(boxes)"
    [ "$polls" -ge 20 ] || fail "$case: only $polls frames ran"
  else
    [ $status -eq 1 ] || fail "$case: exit status $status"
    [ "$(boxes)" = 'エラー|ステージファイル data\stg4\bad.stg4_000 の読み込みに失敗しました！' ] ||
      fail "$case: not the loader's box: $(boxes)"
    report | grep -qF 'App : start failed (initialisation)' || fail "$case: no start-failed line: $(report)"
    [ "$polls" -eq 0 ] || fail "$case: $polls frames ran"
    # The box is said on the terminal too, and nothing else is.
    [ "$(cat "$work/stderr")" = 'エラー: ステージファイル data\stg4\bad.stg4_000 の読み込みに失敗しました！' ] ||
      fail "$case: stderr: $(cat "$work/stderr")"
  fi
done <<'EOF'
line data\stg4\nosuch.stg4 title
line datastg4demo.stg4_000 title
ini data\stg4\nosuch.stg4 title
line data\stg4\bad.stg4 end
ini data\stg4\bad.stg4 end
EOF
cp System.ini.plain System.ini

# 6. No world map: its box and report line, and the start fails.
rm data/WorldMap.dat
run
status=$?
[ $status -eq 1 ] || fail "without a world map: exit status $status, not a refused start's 1"
boxes | grep -qF 'data\WorldMap.dat のロードに失敗！' || fail "no world-map box: $(boxes)"
report | grep -qF 'data\WorldMap.dat のロードに失敗！' || fail "no world-map report line"

# 7. 16 bits in a window on a 32-bit desktop is refused with the window-mode box.
fresh
sed -i 's/^Bpp=32/Bpp=16/' System.ini
run
status=$?
[ $status -eq 1 ] || fail "a refused screen mode: exit status $status, not a refused start's 1"
boxes | grep -qF 'エラー|画面モードが不正です！' || fail "no screen-mode box: $(boxes)"
boxes | grep -qF 'ウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！' || fail "not the window-mode text"
echo "ok"
