#!/usr/bin/env bash
# Crafted files that would have the player make surfaces of many gigabytes, run through the player on
# a copy of the demo project, each with the most memory it held measured (peak_memory, which ends a
# run past its limit):
# - the demo stage as it is, for the memory a stage takes anyway (the base);
# - eight messages of 1000 line feeds under a line of 240 characters, each taller than the largest
#   texture, that do not stop the game ("tall"), and a message with a time set whose command runs on
#   every tick, making one such message every tick ("timed"), under Direct3D and under DirectDraw:
#   each message surface is cut to the largest texture, all surfaces share the device's memory of
#   1 GB, and the surface that does not fit ends the program as a surface that cannot be made does
#   (status 1, the report's lines, under Direct3D the advice box, once; under DirectDraw, where less
#   than a fifth of the device's memory left sends a message to system memory, the report's line on
#   stderr, once), having held no more than the base and 1.5 GB;
# - one message of 5000 line feeds under a line of 240 characters ("over"): larger than the largest
#   texture and than the device's memory, it fits once cut, so the stage plays (status 0) and the
#   report says the cut, under Direct3D and under DirectDraw;
# - a PNG file of a few kilobytes standing for 8192 x 8192 pixels over a character sheet: decoded
#   once, straight into its texture of 256 MB, so the stage plays holding no more than the base and
#   384 MB; the same PNG over twelve bitmaps: the fourth texture does not fit, and the program ends as
#   above.
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work/game"
"$BUILD/surface_fixtures" stages . || fail "surface_fixtures could not write the stages"
mb=$((1024 * 1024))
# run CASE LIMIT_MB STAGE [VARIABLE=VALUE...]: the player on the stage with the variables set, ended
# by itself or after 600 frames, and ended by peak_memory past LIMIT_MB; sets status and peak (MB).
run() {
  local name=$1 limit=$2 stage=$3
  shift 3
  rm -f Report_Game.txt
  env PLAYER_CLOSE_AFTER_FRAMES=600 "$@" "$BUILD/peak_memory" "$limit" "$run_limit" "$PLAYER" "$stage" \
    </dev/null >"$work/$name.out" 2>"$work/$name.err"
  status=$?
  peak=$(sed -n 's/^peak_memory: \([0-9]*\) MB$/\1/p' "$work/$name.err")
  [ -n "$peak" ] || fail "$name: peak_memory said no peak: $(tail -3 "$work/$name.err")"
  iconv -f CP932 -t UTF-8 Report_Game.txt >"$work/$name.report" 2>/dev/null || fail "$name: no readable report"
  echo "$name: status $status, at most $peak MB"
}
# expect_end CASE LINE...: the run ended by the program after the failure, saying each line in its
# report; a run that peak_memory ended (status 124 or 125) held too much.
expect_end() {
  local name=$1 line
  shift
  [ "$status" = 125 ] && fail "$name: the player held more than the base and 1.5 GB: $(grep '^peak_memory: ended' "$work/$name.err")"
  [ "$status" = 1 ] || fail "$name: exit status $status, not 1 (an end after an error); stderr: $(tail -5 "$work/$name.err")"
  for line in "$@"; do
    grep -qF -- "$line" "$work/$name.report" || fail "$name: the report does not say \"$line\""
  done
}
advice='エラー: テクスチャの作成に失敗しました！'
ended='エラーで終了しました！'
# The advice box shows once, however many surfaces fail while the program ends, and is the end's only
# word on stderr.
one_advice() {
  local n
  n=$(grep -cF "$advice" "$work/$1.err")
  [ "$n" = 1 ] || fail "$1: the advice box showed $n times on stderr, not once: $(tail -3 "$work/$1.err")"
  n=$(grep -cF "$ended" "$work/$1.err")
  [ "$n" = 0 ] || fail "$1: besides the advice box stderr says \"$ended\" $n times: $(grep -F "$ended" "$work/$1.err" | head -3)"
}
# expect_cut CASE: the run played to its end (status 0), saying in its report that a message was cut.
cut_line='^メッセージ([0-9]*×[0-9]*)の画像は最大テクスチャサイズを超えるため、[0-9]*×8192に切り詰めます。'
expect_cut() {
  [ "$status" = 125 ] && fail "$1: the player held more than the base and 1.5 GB: $(grep '^peak_memory: ended' "$work/$1.err")"
  [ "$status" = 0 ] || fail "$1: exit status $status, not 0: the cut message did not fit; stderr: $(tail -5 "$work/$1.err")"
  grep -q -- "$cut_line" "$work/$1.report" || fail "$1: the report does not say that the message was cut"
}

run base 4096 'data\stg4\demo.stg4_000'
[ "$status" = 0 ] || fail "base: exit status $status; stderr: $(tail -5 "$work/base.err")"
base=$peak
budget_limit=$((base + 1536))

run tall "$budget_limit" 'data\stg4\tall.stg4_000'
expect_end tall 'VRAM不足のためシステムメモリにテクスチャを作成します。(空)' 'D3DXCreateTexture Err hr = 8007000e'
one_advice tall

run timed "$budget_limit" 'data\stg4\timed.stg4_000'
expect_end timed 'VRAM不足のためシステムメモリにテクスチャを作成します。(空)' 'D3DXCreateTexture Err hr = 8007000e'
one_advice timed

run over "$budget_limit" 'data\stg4\over.stg4_000'
expect_cut over

cp System.ini "$work/System.ini"
sed -i 's/^Direct3D=1/Direct3D=0/' System.ini
grep -q '^Direct3D=0' System.ini || fail "System.ini has no Direct3D=1 to turn into Direct3D=0"
run timed-directdraw "$budget_limit" 'data\stg4\timed.stg4_000'
expect_end timed-directdraw 'CreateSurface System Err'
grep -qF 'CreateSurface Video -> System Err' "$work/timed-directdraw.report" &&
  fail "timed-directdraw: a message asked for video memory with less than a fifth of it left"
n=$(grep -cxF "$ended (CreateSurface System Err)" "$work/timed-directdraw.err")
[ "$n" = 1 ] || fail "timed-directdraw: stderr says \"$ended (CreateSurface System Err)\" $n times, not once: $(tail -3 "$work/timed-directdraw.err")"
run over-directdraw "$budget_limit" 'data\stg4\over.stg4_000'
expect_cut over-directdraw
cp "$work/System.ini" System.ini

# A picture of 8192 x 8192 pixels takes 256 MB as a 32-bit texture.
cp bmp/Character1.bmp "$work/Character1.bmp"
"$BUILD/surface_fixtures" png 8192 8192 bmp/Character1.bmp || fail "surface_fixtures could not write the picture"
[ "$(stat -c %s bmp/Character1.bmp)" -lt 65536 ] || fail "the 8192 x 8192 picture takes $(stat -c %s bmp/Character1.bmp) bytes"
run picture $((base + 384)) 'data\stg4\demo.stg4_000'
[ "$status" = 125 ] && fail "picture: the player held more than the base and 384 MB for one texture of 256 MB"
[ "$status" = 0 ] || fail "picture: exit status $status; stderr: $(tail -5 "$work/picture.err")"
grep -q 'LoadImage Err' "$work/picture.report" && fail "picture: the texture was not loaded: $(grep 'LoadImage Err' "$work/picture.report")"

twelve=(Block Character1 Shot Item Item_Mini Mark Window StatusWindow Title Accessory Symbol Word)
for f in "${twelve[@]}"; do
  [ -f "bmp/$f.bmp" ] || fail "the demo has no bmp/$f.bmp"
  cp bmp/Character1.bmp "bmp/$f.bmp.png" && mv "bmp/$f.bmp.png" "bmp/$f.bmp"
done
run twelve "$budget_limit" 'data\stg4\demo.stg4_000'
expect_end twelve 'VRAM不足のためシステムメモリにテクスチャを作成します。(bmp\' 'D3DXCreateTextureFromFileEx Err 8007000e bmp\'
one_advice twelve
echo "ok"
