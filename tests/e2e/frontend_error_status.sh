#!/bin/bash
# Ends that follow an error box give status 1, on a fresh copy of the demo project for each case:
# - a damaged title picture: the loader's box, and the program ends before the title runs;
# - the first stage of the world map damaged (cut by one byte: no end code), entered by stepping
#   onto it (the confirmation opens by itself and loads it) and by arriving on it (the map starts on
#   the stage, which then starts at once): the loader's box, then the map's own, both naming the
#   stage file that was read, and the program ends;
# - that stage missing: arriving on it, the map's box (naming the stage as the map does, since no
#   file was found) and the program ends; stepping onto it, the map's box leaves the choice open and
#   the game goes on, so the frame limit ends it with status 0.
# - no sound device (a sound driver that cannot open): the start-up's box, and the program ends.
# Each error box is also said on stderr, in UTF-8, as "エラー: " and its text on one line, and nothing
# else is.
# Where an error box leaves the game going (a damaged stage chosen through the title's "フリー"),
# the end stays a person's and its status 0: frontend_title_unreadable_files.sh.
set -u
. "$(dirname "$0")/lib/common.sh"
put32() {
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($3 & 255)) $(($3 >> 8 & 255)) $(($3 >> 16 & 255)) $(($3 >> 24 & 255)))" |
    dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
damaged_boxes='エラー|ステージファイル data\stg4\w1-1.stg4_000 が破損しています！
エラー|ステージファイル data\stg4\w1-1.stg4_000 が読み込めません！'
missing_box='エラー|ステージファイル data\stg4\w1-1.stg4 が読み込めません！'

# The case, the status it ends with; the title's "はじめから" at poll 30; the demo's map starts at
# (6, 10), its first stage lies at (10, 10).
while read -r case expected_status; do
  rm -rf "$work/game" "$work/boxes" "$work/trace"
  demo_project "$work/game"
  audio=dummy
  case $case in
    nosound)
      audio=no-such-driver
      keys=""
      expected='エラー|サウンドデバイスを開けませんでした！
音を出さずに遊ぶには、環境変数 SDL_AUDIODRIVER=dummy を設定して起動して下さい。' ;;
    title)
      head -c 100 bmp/Title.bmp >"$work/cut" && mv "$work/cut" bmp/Title.bmp
      keys=""
      expected='エラー|bmp\Title.bmp の読み込みに失敗！' ;;
    damaged-*)
      truncate -s -1 data/stg4/w1-1.stg4_000
      expected=$damaged_boxes ;;
    missing-*)
      rm data/stg4/w1-1.stg4_000
      expected=$missing_box ;;
  esac
  case $case in
    *-step) keys=$(keys 30:Z 80:Right 110:Right 140:Right 170:Right) ;;
    *-arrival)
      # The map's start cell: nStartX and nStartY, after the version, the field count and four fields.
      [ "$(int_at data/WorldMap.dat 24) $(int_at data/WorldMap.dat 28)" = "6 10" ] ||
        fail "$case: the demo's map starts at $(int_at data/WorldMap.dat 24) $(int_at data/WorldMap.dat 28)"
      put32 data/WorldMap.dat 24 10
      keys=$(keys 30:Z) ;;
  esac
  # Without the error's close the frame limit ends the program, with status 0.
  SDL_AUDIODRIVER=$audio PLAYER_BOX_LOG="$work/boxes" PLAYER_KEY_SCRIPT="$keys" PLAYER_INPUT_TRACE="$work/trace" PLAYER_CLOSE_AFTER_FRAMES=600 \
    timeout -s KILL $run_limit "$PLAYER" </dev/null >"$work/stdout" 2>"$work/stderr"
  status=$?
  [ "$(cat "$work/boxes" 2>/dev/null)" = "$expected" ] || fail "$case: boxes: $(cat "$work/boxes" 2>/dev/null)"
  [ $status -eq "$expected_status" ] || fail "$case: exit status $status after the error box: $(tail -5 "$work/stderr")"
  # On the terminal, each box as one line: its caption, ": " and its text.
  case $case in
    nosound) said='エラー: サウンドデバイスを開けませんでした！ 音を出さずに遊ぶには、環境変数 SDL_AUDIODRIVER=dummy を設定して起動して下さい。' ;;
    *) said=$(sed 's/^エラー|/エラー: /' <<<"$expected") ;;
  esac
  [ "$(cat "$work/stderr")" = "$said" ] || fail "$case: stderr is not the boxes' texts: $(head -5 "$work/stderr")"
  # A game that went on ran to the frame limit; one that the error ended did not.
  polls=$(cat "$work/trace" 2>/dev/null | wc -l)
  if [ "$expected_status" = 0 ]; then
    [ "$polls" -ge 600 ] || fail "$case: the game ended at poll $polls, before the frame limit"
  else
    [ "$polls" -lt 600 ] || fail "$case: the game ran on to the frame limit"
  fi
done <<'EOF'
title 1
damaged-step 1
damaged-arrival 1
missing-arrival 1
missing-step 0
nosound 1
EOF
echo "ok"
