#!/bin/bash
# The first start in game folders as deep as the player's path buffers hold, and deeper. The paths
# are made of "한", whose every byte takes two bytes in the program (it has no code page 932 form),
# so the limit is reached at half its length on disk.
# 1. Where "default" and "data" joined to the game folder fit a buffer, the copy is made as always.
# 2. Where they do not, whether the joined path would end just inside the game folder, on its own
#    separator, or on the separator of a folder above it: the player says why it cannot start and
#    ends with status 1, and no file or folder that was there is lost.
set -u
. "$(dirname "$0")/lib/common.sh"

max_path=$(sed -n 's/^constexpr int MAX_PATH = \([0-9]*\);$/\1/p' "$(dirname "$0")/../../src/platform/win_types.h")
[ -n "$max_path" ] || fail "no MAX_PATH in src/platform/win_types.h"
"$BUILD/make_demo" "$work/demo" >/dev/null || fail "make_demo"

# Text of n copies of a piece.
repeat() { local out="" i; for ((i = 0; i < $2; i++)); do out+=$1; done; printf '%s' "$out"; }
# deep_folder FOLDER LENGTH: makes a folder under FOLDER (an ASCII path) whose path in the program's
# form is LENGTH bytes long, and prints its path. Each "한" is three bytes on disk, six in the program.
deep_folder() {
  local path=$1 have=${#1} want=$2
  while [ $((want - have)) -gt 341 ]; do
    path+="/$(repeat 한 40)"
    have=$((have + 241))
  done
  local rest=$((want - have - 1)) k
  k=$(((rest - 1) / 6))
  path+="/$(repeat 한 $k)$(repeat p $((rest - 6 * k)))"
  mkdir -p "$path" || fail "mkdir of a folder of $want bytes"
  printf '%s' "$path"
}
# game_in FOLDER: a game folder whose first start is to come ("default", no "data"), with a file of
# its own.
game_in() {
  cp -r "$work/demo/." "$1/" || fail "copying the demo"
  mv "$1/data" "$1/default"
  echo mine >"$1/keep.txt"
}
# first_start CASE: the first start in the current folder, answering yes; sets status.
first_start() {
  rm -f "$work/boxes"
  PLAYER_BOX_ANSWERS=yes PLAYER_BOX_LOG="$work/boxes" PLAYER_CLOSE_AFTER_FRAMES=10 \
    timeout -s KILL "$run_limit" "$PLAYER" 2>"$work/stderr"
  status=$?
  said="stderr: $(cut -c1-300 "$work/stderr"); boxes: $(cat "$work/boxes" 2>/dev/null)"
}

# 1. The deepest game folder that works: its path and "\default" fit the buffer with their NUL.
n=0
game=$(deep_folder "$work/fits" $((max_path - 9)))
game_in "$game"
cd "$game" || fail "cd to the deepest game folder that fits"
first_start
[ $status -eq 0 ] || fail "a game folder of $((max_path - 9)) bytes: the first start ended with status $status ($said)"
diff -r -x plt4 -x old_ver -x work default data >"$work/diff" ||
  fail "a game folder of $((max_path - 9)) bytes: data is no copy of default: $(head -5 "$work/diff")"

# 2. Too deep. The length is that of the game folder's path; "above" puts the game folder into a
#    folder whose path with its separator fills the buffer.
for c in $((max_path - 8)) $((max_path - 2)) $((max_path - 1)) above; do
  n=$((n + 1))
  if [ "$c" = above ]; then
    top="$work/above"
    parent=$(deep_folder "$top" $((max_path - 2)))
    game="$parent/game"
    mkdir "$game" "$parent/other" && echo theirs >"$parent/other/keep.txt" || fail "above: planting"
  else
    top="$work/deep$n"
    game=$(deep_folder "$top" "$c")
  fi
  game_in "$game"
  echo above >"$top/keep.txt"
  (cd "$top" && find . | sort) >"$work/before"
  cd "$game" || fail "$c: cd"
  first_start
  cd "$work" || fail "cd $work"
  (cd "$top" && find . | sort) >"$work/after"
  lost=$(comm -23 "$work/before" "$work/after")
  [ -z "$lost" ] || fail "$c: the first start removed $(wc -l <<<"$lost") names, among them: $(head -3 <<<"$lost" | cut -c1-200)"
  [ "$(cat "$game/keep.txt")" = mine ] || fail "$c: the game folder's own file changed"
  [ $status -eq 1 ] || fail "$c: the first start ended with status $status, not 1 ($said)"
  grep -q 'ゲームフォルダのパスが長すぎます！' "$work/stderr" || fail "$c: the player did not say why ($said)"
  grep -q '「data」フォルダの作成に失敗' "$work/boxes" || fail "$c: no box that data could not be made ($said)"
  [ ! -e "$game/data" ] || fail "$c: a data folder was left behind"
  rm -rf "$top"
done
echo "ok"
