#!/bin/bash
# Starts in game folders as deep as the paths of the player and of the system hold, and deeper. The
# longest path the player writes in a game folder is a save's temporary,
# "user_data/challenge/.Challenge.dat.tmp": the game folder's path, a separator and that path must
# fit a buffer of MAX_PATH bytes with its NUL, both as the player holds the path (code page 932,
# where each byte of a character it lacks, such as "한", takes two bytes) and as the disk names it
# (UTF-8). Each row: the names the folder's path is made of ("한", which reaches the limit in the
# player's form; ASCII, in both at once; "かな", on the disk), the length of that path in that form,
# whether the game is started for the first time (default/ and no data/) or again (data/), and
# whether it starts.
# - A folder that fits starts, and a session through the menus saves the story into slot 1, the
#   options and, at the close, the window: the three files are made, and no save failed.
# - One too deep says why (stderr, a box and the report) and ends with status 1, whether it is
#   started for the first time or not, and whatever the joined paths would end on (just inside the
#   game folder, on its separator, on the separator of a folder above it, or beyond what the system
#   names at all); no file or folder that was there is lost, and no data/ is made.
set -u
. "$(dirname "$0")/lib/common.sh"

max_path=$(sed -n 's/^constexpr int MAX_PATH = \([0-9]*\);$/\1/p' "$(dirname "$0")/../../src/platform/win_types.h")
[ -n "$max_path" ] || fail "no MAX_PATH in src/platform/win_types.h"
longest=user_data/challenge/.Challenge.dat.tmp
limit=$((max_path - 2 - ${#longest}))
"$BUILD/make_demo" "$work/demo" >/dev/null || fail "make_demo"
top=$(realpath "$work")/deep

# Text of n copies of a piece.
repeat() { local out="" i; for ((i = 0; i < $2; i++)); do out+=$1; done; printf '%s' "$out"; }
# deep_hangul FOLDER LENGTH: makes a folder under FOLDER (an ASCII path) whose path in the
# program's form is LENGTH bytes long, and enters it. Each "한" is three bytes on disk, six in the
# program.
deep_hangul() {
  local path=$1 have=${#1} want=$2
  while [ $((want - have)) -gt 341 ]; do
    path+="/$(repeat 한 40)"
    have=$((have + 241))
  done
  local rest=$((want - have - 1)) k
  k=$(((rest - 1) / 6))
  path+="/$(repeat 한 $k)$(repeat p $((rest - 6 * k)))"
  mkdir -p "$path" && cd "$path" || fail "a folder of $want bytes"
}
# deep_on_disk FOLDER LENGTH CHARACTER: makes a folder under FOLDER whose path on disk is LENGTH
# bytes, of the character given ("a", or "あ", three bytes on disk and two in the program) and "b"
# where a character would not fit, a folder at a time (a path longer than the system names cannot
# be made at once), and enters it.
deep_on_disk() {
  local have=${#1} want=$2 character=$3 part last
  local size
  size=$(printf '%s' "$character" | wc -c)
  mkdir -p "$1" && cd "$1" || fail "mkdir $1"
  part=$(repeat "$character" $((200 / size)))
  while [ $((want - have)) -gt 256 ]; do
    mkdir "$part" && cd "$part" || fail "a folder of $want bytes"
    have=$((have + 1 + 200 / size * size))
  done
  local rest=$((want - have - 1))
  last=$(repeat "$character" $((rest / size)))$(repeat b $((rest % size)))
  mkdir "$last" && cd "$last" || fail "a folder of $want bytes"
}
# The demo's files in the current folder: the first start's (default/, no data/) or a later one's
# (data/); a file of the game folder's own besides. Copied from within, whatever its path's length.
game_here() {
  (cd "$work/demo" && tar cf - .) | tar xf - || fail "copying the demo"
  [ "$1" = data ] || mv data default
  echo mine >keep.txt
}

# The session: the title's "はじめから"; on the map, cancel opens the story menu; "セーブ", slot 1,
# up to "セーブする", decide; cancel, down three times to "タイトルへ", decide, up to "はい", decide:
# the title. Down five times to "オプション", decide; down twice to the volume, decide, up, decide,
# cancel: the title again; down to "しゅうりょう", decide.
keys=$(keys 30:Z 140:X 190:Z 220:Z 250:Up 280:Z 310:X 340:Down 370:Down 400:Down 430:Z 460:Up 490:Z)
for p in 560 580 600 620 640; do keys="$keys,$p:+Down,$((p + 4)):-Down"; done
keys="$keys,670:+Z,674:-Z,710:+Down,714:-Down,730:+Down,734:-Down,750:+Z,754:-Z,770:+Up,774:-Up,790:+Z,794:-Z"
keys="$keys,810:+X,814:-X,870:+Down,874:-Down,890:+Z,894:-Z"

#  names  length               start  starts
while read -r names length start starts; do
  case $length in
    limit) length=$limit ;;
    limit+1) length=$((limit + 1)) ;;
  esac
  row="$names $length $start"
  rm -rf "$top"
  mkdir -p "$top" && echo above >"$top/keep.txt"
  if [ "$names" = above ]; then
    # The game folder in a folder whose path with its separator fills the buffer, beside a folder
    # of another game.
    deep_hangul "$top" $((max_path - 2))
    mkdir other game && echo theirs >other/keep.txt && cd game || fail "$row: planting"
  elif [ "$names" = 한 ]; then
    deep_hangul "$top" "$length"
  elif [ "$names" = かな ]; then
    deep_on_disk "$top" "$length" あ
  else
    deep_on_disk "$top" "$length" a
  fi
  game_here "$start"
  (cd "$top" && find . | sort) >"$work/before"
  rm -f "$work/boxes"
  PLAYER_BOX_ANSWERS=yes PLAYER_BOX_LOG="$work/boxes" PLAYER_KEY_SCRIPT="$keys" PLAYER_CLOSE_AFTER_FRAMES=1200 \
    timeout -s KILL "$run_limit" "$PLAYER" 2>"$work/stderr"
  status=$?
  said="stderr: $(cut -c1-300 "$work/stderr"); boxes: $(cat "$work/boxes" 2>/dev/null)"
  report=$(iconv -f CP932 -t UTF-8 Report_Game.txt | tr -d '\r')
  if [ "$starts" = yes ]; then
    [ $status -eq 0 ] || fail "$row: the start ended with status $status ($said)"
    for f in story/Story01.dat Option.dat Window.dat; do
      [ "$(int_at "user_data/$f" 0)" = 819 ] || fail "$row: user_data/$f was not saved ($said)"
    done
    ! grep -F 'の保存に失敗しました' <<<"$report" || fail "$row: a save failed"
    if [ "$start" = default ]; then
      diff -r -x plt4 -x old_ver -x work default data >"$work/diff" || fail "$row: data is no copy of default: $(head -5 "$work/diff")"
    fi
  else
    [ $status -eq 1 ] || fail "$row: the start ended with status $status, not 1 ($said)"
    grep -qF 'ゲームフォルダのパスが長すぎます！ (' "$work/stderr" || fail "$row: the player did not say why ($said)"
    grep -qxF 'エラー|ゲームフォルダのパスが長すぎます！' "$work/boxes" || fail "$row: no box said why ($said)"
    grep -qxF 'ゲームフォルダのパスが長すぎます！' <<<"$report" || fail "$row: the report does not say why: $report"
    [ ! -e data ] || [ "$start" = data ] || fail "$row: a data folder was made"
  fi
  [ "$(cat keep.txt)" = mine ] || fail "$row: the game folder's own file changed"
  cd "$work" || fail "cd $work"
  (cd "$top" && find . | sort) >"$work/after"
  lost=$(comm -23 "$work/before" "$work/after")
  [ -z "$lost" ] || fail "$row: $(wc -l <<<"$lost") names were removed, among them: $(head -3 <<<"$lost" | cut -c1-200)"
done <<EOF
한      limit                  default  yes
한      limit+1                default  no
한      $((max_path - 8))      default  no
한      $((max_path - 2))      default  no
한      $((max_path - 1))      default  no
above   -                      default  no
ascii   limit                  data     yes
ascii   limit+1                data     no
かな    limit+1                data     no
ascii   5000                   data     no
EOF
rm -rf "$top"
echo "ok"
