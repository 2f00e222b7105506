#!/bin/bash
# Files whose lists claim or hold far more elements than any project's, written by list_fixtures into
# copies of the demo and run through the player, each with the most memory it held measured
# (peak_memory, which ends a run past its limit) and a generous time:
# - a story save, a replay and a database file whose list counts as many elements as its bytes (32 or
#   64 MB) could hold, the first element broken (a text longer than the file): the player makes room
#   for the one element it reads and refuses the file as it refuses any broken one of its kind;
# - a story save, a replay and a database file whose lists really hold 64 MB of empty elements: the
#   lists grow as they are read and the file is refused once they hold 64 MB, the report saying
#   "「FILE」の読み込みを中止しました！ : リストが合わせて 64 MB を超えています";
#   refused, the save's slot shows empty and the replay gets the loader's box, the title going on
#   (status 0); the database gets its box and ends the start-up (status 1);
# - a System.dat that counts 2,147,483,647 challenge stages: "チャレンジ" opens the challenge list
#   with 10,000, and the report says so once (status 0).
# Every run holds no more than the demo's title run and 384 MB, and ends within 5 minutes.
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work/base"
cd "$work"
mkdir -p base/user_data/story base/user_data/rpl4
# The runs hold hundreds of megabytes each: two at a time.
[ "$at_once" -le 2 ] || at_once=2
limit_mb=384
seconds=300

# run DIR NAME FRAMES KEYS ANSWERS: the player in DIR for FRAMES polls with the keys and the file
# dialog's answer, under peak_memory; its status, peak and outputs go to DIR.
run() {
  local dir=$1 name=$2 frames=$3 keys=$4 answers=$5 limit=$6
  mkdir -m 700 "$dir.lock"
  # A list that grows as it is read leaves its outgrown blocks behind: the sanitizer would keep them
  # (up to 256 MB), and the limit is on what the player holds, so it keeps few.
  (cd "$dir" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=32" PLAYER_LOCK_DIR="$dir.lock" PLAYER_BOX_LOG="$dir/boxes" PLAYER_SCENE_TRACE="$dir/scenes" \
    PLAYER_KEY_SCRIPT="$keys" PLAYER_FILE_ANSWERS="$answers" PLAYER_CLOSE_AFTER_FRAMES="$frames" \
    "$BUILD/peak_memory" "$limit" "$seconds" "$PLAYER" </dev/null >"$dir/stdout" 2>"$dir/stderr")
  echo $? >"$dir/status"
  sed -n 's/^peak_memory: \([0-9]*\) MB$/\1/p' "$dir/stderr" >"$dir/peak"
}

# The demo's title, "つづきから" and back, for the memory a run takes anyway.
cp -a base "$work/demo"
run "$work/demo" demo 120 "$(keys 12:Down 22:Z 50:X)" "" 4096
base_peak=$(cat "$work/demo/peak")
[ "$(cat "$work/demo/status")" = 0 ] && [ -n "$base_peak" ] ||
  fail "the demo's run ended with status $(cat "$work/demo/status"): $(tail -3 "$work/demo/stderr")"
limit=$((base_peak + limit_mb))
echo "demo: at most $base_peak MB; each case may hold up to $limit MB"

refused='の読み込みを中止しました！ : リストが合わせて 64 MB を超えています'
# One case on a copy of the project, its verdict in result.NAME.
one_case() {
  local name=$1 kind=$2 amount=$3 file=$4
  local dir="$work/$name" out="$work/result.$name" keys="" answers="" frames=120 opened=$file
  cp -a "$work/base" "$dir"
  case $kind in
    # "つづきから": the slot list reads the save.
    save-*) keys=$(keys 12:Down 22:Z 34:Z 50:Z) ;;
    # "リプレイ", the fifth row of the title; the file dialog takes the replay.
    replay-*) frames=160 answers="$dir/${file//\\//}" opened=$answers keys=$(keys 20:Down 26:Down 32:Down 38:Down 46:Z) ;;
    # "チャレンジ", the third row.
    challenges) keys=$(keys 12:Down 22:Down 32:Z) ;;
  esac
  (cd "$dir" && "$BUILD/list_fixtures" "$kind" "${file//\\//}" "$amount") ||
    { echo "FAIL: $name: list_fixtures $kind" >"$out"; return; }
  run "$dir" "$name" "$frames" "$keys" "$answers" "$limit"
  local status peak report modes why=""
  status=$(cat "$dir/status")
  peak=$(cat "$dir/peak")
  report=$(iconv -f CP932 -t UTF-8 "$dir/Report_Game.txt" 2>/dev/null | tr -d '\r')
  modes=" $(cut -d' ' -f2 "$dir/scenes" 2>/dev/null | sort -u | tr '\n' ' ')"
  [ -n "$peak" ] || why="$why; peak_memory said no peak: $(tail -3 "$dir/stderr")"
  case $status in
    125) why="$why; it held more than $limit MB (the demo's $base_peak MB and $limit_mb MB)" ;;
    124) why="$why; it ran longer than $seconds s" ;;
  esac
  # The line each case's report says once (none for a broken element, which is a file that breaks
  # off), its status, and the box of a refused replay or database file.
  local expected_status=0 line="" box=""
  case $kind in
    *-bytes) line="「${opened}」$refused" ;;
    challenges) line="チャレンジステージの数 $amount が多すぎるため、10000 にしました！" ;;
  esac
  case $kind in
    replay-*) box="エラー|$answers の読み込みに失敗しました！" ;;
    data-*) expected_status=1 box="エラー|$file の読み込みに失敗しました！" ;;
  esac
  local n
  n=$(grep -cF -- "の読み込みを中止しました！" <<<"$report")
  if [ -n "$line" ]; then
    [ "$(grep -cxF -- "$line" <<<"$report")" = 1 ] || why="$why; the report does not say '$line' once"
  else
    [ "$n" = 0 ] || why="$why; refused for its size: $(grep -F "の読み込みを中止しました！" <<<"$report" | head -1)"
  fi
  grep -q 'err V' <<<"$report" && why="$why; a broken count was taken for an index past its table"
  [ "$status" = "$expected_status" ] || why="$why; exit status $status, not $expected_status: $(tail -3 "$dir/stderr")"
  [ -z "$box" ] || grep -qxF -- "$box" "$dir/boxes" 2>/dev/null ||
    why="$why; no box '$box' (boxes: $(cat "$dir/boxes" 2>/dev/null))"
  case $kind in
    save-*) [[ "$modes" != *" 1 "* ]] || why="$why; the slot was continued on the world map" ;;
    replay-*) [[ "$modes" != *" 4 "* ]] || why="$why; the replay was played" ;;
    challenges) [[ "$modes" == *" 3 "* ]] || why="$why; the challenge list never showed (modes:$modes)" ;;
  esac
  # A refused save or replay leaves the title going on to the frame limit.
  local last
  last=$(tail -n 1 "$dir/scenes" 2>/dev/null | cut -d' ' -f1)
  # Polls count from 0: the last frame before the limit closes the window is poll FRAMES - 1, and
  # the close may come before another frame.
  case $kind in save-* | replay-* | challenges) [ "${last:-0}" -ge $((frames - 1)) ] ||
    why="$why; the game ended at poll ${last:-0}, before the frame limit" ;;
  esac
  if [ -n "$why" ]; then
    echo "FAIL: $name:${why#;}" >"$out"
  else
    echo "ok $name: status $status, at most $peak MB" >"$out"
    rm -rf "$dir"
  fi
}

cases=0
while read -r name kind amount file; do
  make_room
  one_case "$name" "$kind" "$amount" "$file" &
  cases=$((cases + 1))
done <<'EOF'
save_count save-count 32 user_data\story\Story01.dat
save_bytes save-bytes 64 user_data\story\Story01.dat
replay_count replay-count 64 user_data\rpl4\crafted.rpl4_819
replay_bytes replay-bytes 64 user_data\rpl4\crafted.rpl4_819
data_count data-count 32 data\database\AnimeSet.dat
data_bytes data-bytes 64 data\database\Picture.dat
challenges challenges 2147483647 data\System.dat
EOF
wait
cat "$work"/result.* 2>/dev/null
[ "$(cat "$work"/result.* 2>/dev/null | grep -c '^ok ')" -eq "$cases" ] || fail "$(grep -c . <(cat "$work"/result.* 2>/dev/null)) verdicts for $cases cases, not all ok"
echo "ok"
