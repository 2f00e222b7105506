#!/bin/bash
# Start-up and shutdown of the real player on a fresh copy of the demo project, under SDL's dummy
# drivers: the report, the folders, a missing System.ini, stages named on the command line, a
# missing world map, a refused screen mode, and a clean close.
set -u
. "$(dirname "$0")/lib/common.sh"

fresh() {
  rm -rf "$work/game"
  demo_project "$work/game"
}
run() {
  rm -f "$work/boxes"
  PLAYER_BOX_LOG="$work/boxes" PLAYER_CLOSE_AFTER_FRAMES=${FRAMES:-10} timeout -s KILL 30 "$PLAYER" "$@"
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

# 1b. No sound device: the game starts and runs silently.
SDL_AUDIODRIVER=no_such_driver run
status=$?
[ $status -eq 0 ] || fail "exit status without a sound device: $status"
[ -z "$(boxes)" ] || fail "boxes without a sound device: $(boxes)"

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

# 4. A missing stage: the report line and a normal start at the title.
run 'data\stg4\nosuch.stg4'
status=$?
[ $status -eq 0 ] || fail "exit status with a missing stage: $status"
report | grep -qxF $'「data\\stg4\\nosuch.stg4」の読み込みに失敗しました！\r' || fail "no missing-stage line: $(report)"

# 5. A broken stage: the loader's box, the report line, and the program goes on to the title.
printf 'broken' > data/stg4/bad.stg4_000
FRAMES=20 run 'data\stg4\bad.stg4'
status=$?
[ $status -eq 0 ] || fail "exit status with a broken stage: $status"
report | grep -qF '「data\stg4\bad.stg4_000」の読み込みに失敗しました！' || fail "no broken-stage line: $(report)"

# 6. No world map: its box and report line, and the start fails.
rm data/WorldMap.dat
run
status=$?
[ $status -ne 0 ] || fail "started without a world map"
boxes | grep -qF 'data\WorldMap.dat のロードに失敗！' || fail "no world-map box: $(boxes)"
report | grep -qF 'data\WorldMap.dat のロードに失敗！' || fail "no world-map report line"

# 7. 16 bits in a window on a 32-bit desktop is refused with the window-mode box.
fresh
sed -i 's/^Bpp=32/Bpp=16/' System.ini
run
status=$?
[ $status -ne 0 ] || fail "a refused screen mode started"
boxes | grep -qF 'エラー|画面モードが不正です！' || fail "no screen-mode box: $(boxes)"
boxes | grep -qF 'ウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！' || fail "not the window-mode text"
echo "ok"
