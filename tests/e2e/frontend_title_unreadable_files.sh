#!/bin/bash
# A stage chosen through the title's "フリー" or a replay through "リプレイ" that cannot be read: the
# loader's box, and the title menu stays. The file dialog takes the damaged file; then the cursor
# goes down to "しゅうりょう", whose decide ends the program long before the frame limit, which only
# a title menu still running can do. The damage: a count near 2^31 (the guarded access reports it
# and asks for the close), a stage cut by one byte (no end code: "破損しています"), an empty file.
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work/game"
# The int32 at a byte offset of a file.
put32() {
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($3 & 255)) $(($3 >> 8 & 255)) $(($3 >> 16 & 255)) $(($3 >> 24 & 255)))" |
    dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
# A replay begins with the version word and the stage, as a stage file does.
mkdir -p user_data/rpl4
cp data/stg4/demo.stg4_000 data/stg4/huge.stg4_000
put32 data/stg4/huge.stg4_000 4 0x7FFFFFFF
cp data/stg4/demo.stg4_000 data/stg4/cut.stg4_000
truncate -s -1 data/stg4/cut.stg4_000
cp data/stg4/huge.stg4_000 user_data/rpl4/huge.rpl4_819
: >user_data/rpl4/empty.rpl4_819

# Polls: the title fades in over 10 frames. フリー is the fourth row, リプレイ the fifth,
# しゅうりょう the seventh.
press() { echo "$1:+$2,$(($1 + 2)):-$2"; }
free="$(press 20 Down),$(press 24 Down),$(press 28 Down),$(press 36 Z)"
free="$free,$(press 70 Down),$(press 74 Down),$(press 78 Down),$(press 86 Z)"
replay="$(press 20 Down),$(press 24 Down),$(press 28 Down),$(press 32 Down),$(press 36 Z)"
replay="$replay,$(press 70 Down),$(press 74 Down),$(press 86 Z)"
quit=86
# The title item, the file the dialog answers with, a text of the loader's box.
while read -r item file box; do
  rm -f "$work/boxes" "$work/trace"
  keys=$free
  [ "$item" = replay ] && keys=$replay
  PLAYER_KEY_SCRIPT="$keys" PLAYER_FILE_ANSWERS="$work/game/$file" PLAYER_BOX_LOG="$work/boxes" \
    PLAYER_INPUT_TRACE="$work/trace" PLAYER_CLOSE_AFTER_FRAMES=400 timeout -s KILL "$run_limit" "$PLAYER" 2>"$work/stderr"
  status=$?
  case="$item $file"
  [ $status -eq 0 ] || fail "$case: exit status $status: $(tail -5 "$work/stderr")"
  grep -qF "$box" "$work/boxes" || fail "$case: no box '$box': $(cat "$work/boxes" 2>/dev/null)"
  [ "$(grep -c . "$work/boxes")" -eq 1 ] || fail "$case: boxes: $(cat "$work/boxes")"
  # The title ran on to "しゅうりょう" and closed there, not at the frame limit.
  last=$(tail -n 1 "$work/trace" | cut -d' ' -f1)
  [ -n "$last" ] && [ "$last" -ge $quit ] || fail "$case: the program ended at poll ${last:-0}, before the quit"
  [ "$last" -lt 200 ] || fail "$case: the program ran on to poll $last after the quit"
done <<'EOF'
free data/stg4/huge.stg4_000 huge.stg4_000 の読み込みに失敗しました！
free data/stg4/cut.stg4_000 cut.stg4_000 が破損しています！
replay user_data/rpl4/huge.rpl4_819 huge.rpl4_819 の読み込みに失敗
replay user_data/rpl4/empty.rpl4_819 empty.rpl4_819 の読み込みに失敗
EOF
echo "ok"
