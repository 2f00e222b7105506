#!/bin/bash
# Damaged files met at start-up with a stage on the command line: a stage whose field count is
# huge or negative, or whose width is near 2^31, gets the loader's box and the start ends with
# status 1 before any frame; an Option.dat with a huge or negative field count asks for the close,
# and the program ends at once through it, as a failure with status 1, before any frame (the stage
# loaded after it does not take the close back); with the stage broken too, the loader's box is
# shown and the start ends. Each run ends by itself (and, in the sanitizer build, without a report).
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work/base"
cd "$work"
# The int32 at a byte offset of a file.
put32() {
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($3 & 255)) $(($3 >> 8 & 255)) $(($3 >> 16 & 255)) $(($3 >> 24 & 255)))" |
    dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
# The damage (file@offset=value, several joined by '+'), what follows (fail: the loader's box, the
# start ends with status 1, no frame; end: no box, the close, status 1, no frame), a report line.
while read -r damages outcome line; do
  rm -rf game
  cp -r base game
  cd game
  for d in ${damages//+/ }; do
    file=${d%@*} offset=${d#*@} value=${d#*=}
    offset=${offset%=*}
    [ -f "$file" ] || printf '\x33\x03\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x07\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$file"
    put32 "$file" "$offset" "$value"
  done
  PLAYER_BOX_LOG="$work/boxes" PLAYER_INPUT_TRACE="$work/trace" PLAYER_CLOSE_AFTER_FRAMES=20 \
    timeout -s KILL "$run_limit" "$PLAYER" 'data\stg4\demo.stg4' 2>"$work/stderr"
  status=$?
  case="$damages"
  [ $status -eq 1 ] || fail "$case: exit status $status: $(tail -5 "$work/stderr")"
  # An index beyond its table asks for the end without a box, so the terminal says its report line
  # first; the loader's box is said on the terminal too. Nothing else is.
  lines=0
  if [ "$line" = "err V[" ]; then
    lines=1
    head -n 1 "$work/stderr" | grep -qx 'エラーで終了しました！ (err V\[.*)' || fail "$case: stderr: $(head -5 "$work/stderr")"
  fi
  if [ "$outcome" = fail ]; then
    lines=$((lines + 1))
    tail -n 1 "$work/stderr" | grep -qxF 'エラー: ステージファイル data\stg4\demo.stg4_000 の読み込みに失敗しました！' ||
      fail "$case: stderr: $(head -5 "$work/stderr")"
  fi
  [ "$(wc -l <"$work/stderr")" = "$lines" ] || fail "$case: stderr: $(head -5 "$work/stderr")"
  report=$(iconv -f CP932 -t UTF-8 Report_Game.txt)
  [ "$line" = "-" ] || echo "$report" | grep -qF "$line" || fail "$case: no line '$line': $report"
  polls=0
  [ ! -f "$work/trace" ] || polls=$(wc -l <"$work/trace")
  if [ "$outcome" = end ]; then
    [ ! -s "$work/boxes" ] || fail "$case: boxes: $(cat "$work/boxes")"
  else
    [ "$(cat "$work/boxes" 2>/dev/null)" = 'エラー|ステージファイル data\stg4\demo.stg4_000 の読み込みに失敗しました！' ] ||
      fail "$case: not the loader's box alone: $(cat "$work/boxes" 2>/dev/null)"
    echo "$report" | grep -qF 'App : start failed (initialisation)' || fail "$case: no start-failed line: $report"
  fi
  [ "$polls" -eq 0 ] || fail "$case: $polls frames ran"
  rm -f "$work/boxes" "$work/trace"
  cd "$work"
done <<'EOF'
data/stg4/demo.stg4_000@4=0x7FFFFFFF fail err V[
data/stg4/demo.stg4_000@4=0x80000000 fail err V[
data/stg4/demo.stg4_000@8=0x7FFFFFF0 fail -
user_data/Option.dat@4=0x7FFFFFFF end err V[
user_data/Option.dat@4=0x80000000 end err V[
user_data/Option.dat@4=0x7FFFFFFF+data/stg4/demo.stg4_000@4=0x7FFFFFFF fail err V[
EOF
echo "ok"
