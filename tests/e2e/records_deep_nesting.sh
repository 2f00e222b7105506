#!/bin/bash
# Flows nested deep in the files a person may be sent: a character gets a command that carries a flow
# whose command carries a flow ..., made by nest_flows in a stage, the common palette, a replay and a
# story save of the demo. 256 levels of commands are read and played as any file; deeper files are
# refused as broken, each as the player refuses a broken file of its kind, with the report line
# "「FILE」の読み込みを中止しました！ : 入れ子が 256 段を超えています":
# - a stage on the command line: the loader's box, the start ends with status 1 before any frame;
# - the common palette: its load box, the start ends with status 1;
# - a replay chosen through the title's "リプレイ": the loader's box, the title goes on;
# - a story save: its slot shows empty, so "つづきから" with slot 1 does not reach the world map.
# Every run ends by itself, in the sanitizer build without a report.
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work/base"
cd "$work"

# The short games that leave a story save in slot 1 and a saved replay: a new story, two steps on the
# map, the story menu, save, slot 1, save; the demo stage with F1 during play.
# Each game: its name, its frames, the command line, then the player's environment.
game() {
  local name=$1 frames=$2 line=$3
  shift 3
  (cd base && env PLAYER_CLOSE_AFTER_FRAMES="$frames" "$@" timeout -s KILL "$run_limit" "$PLAYER" $line \
    >"$work/$name.log" 2>&1) || fail "the game '$name' ended with status $?: $(tail -5 "$work/$name.log")"
}
game story 300 "" PLAYER_KEY_SCRIPT="$(keys 30:Z 80:Right 110:Right 140:X 190:Z 220:Z 250:Up 280:Z)"
game replay 230 'data\stg4\demo.stg4' PLAYER_KEY_SCRIPT="$(keys 200:F1)" PLAYER_FILE_ANSWERS='user_data\rpl4\saved.rpl4_819'
for f in user_data/story/Story01.dat user_data/rpl4/saved.rpl4_819; do [ -s "base/$f" ] || fail "the games left no $f"; done
rm -f base/Report_Game.txt

# One case on a copy of the project, its verdict in result.NAME: the file nested `depth` levels deep,
# the run that reads it, and whether it is read or refused.
one_case() {
  local kind=$1 depth=$2 outcome=$3
  local name="$kind.$depth" file line="" keys="" answers="" frames
  local dir="$work/$name" out="$work/result.$kind.$depth"
  case $kind in
    stage) file='data\stg4\demo.stg4_000' line='data\stg4\demo.stg4' frames=60 ;;
    palette) file='data\CommonPalette.cplt4' frames=40 ;;
    # "リプレイ" is the fifth row of the title; the file dialog takes the replay.
    replay) file='user_data\rpl4\saved.rpl4_819' frames=160 answers="$dir/user_data/rpl4/saved.rpl4_819"
      keys=$(keys 20:Down 26:Down 32:Down 38:Down 46:Z) ;;
    # "つづきから", then slot 1.
    save) file='user_data\story\Story01.dat' frames=120 keys=$(keys 12:Down 22:Z 34:Z 50:Z) ;;
  esac
  cp -a "$work/base" "$dir"
  (cd "$dir" && "$BUILD/nest_flows" "$depth" "$file" "${file//\\//}") || { echo "FAIL: $name: nest_flows" >"$out"; return; }
  # A lock folder of its own, the user's alone (the lock takes no folder others may enter): the cases
  # run side by side.
  mkdir -m 700 "$dir.lock"
  (cd "$dir" && PLAYER_LOCK_DIR="$dir.lock" PLAYER_BOX_LOG="$dir/boxes" PLAYER_SCENE_TRACE="$dir/scenes" PLAYER_KEY_SCRIPT="$keys" \
    PLAYER_FILE_ANSWERS="$answers" PLAYER_CLOSE_AFTER_FRAMES=$frames timeout -s KILL "$run_limit" "$PLAYER" $line \
    >"$dir/stdout" 2>"$dir/stderr")
  local status=$? why=""
  local report boxes modes
  report=$(iconv -f CP932 -t UTF-8 "$dir/Report_Game.txt" 2>/dev/null | tr -d '\r')
  boxes=$(cat "$dir/boxes" 2>/dev/null)
  modes=" $(cut -d' ' -f2 "$dir/scenes" 2>/dev/null | sort -u | tr '\n' ' ')"
  # The file as the player opened it: a replay by the path the file dialog gave.
  local opened=$file
  [ "$kind" = replay ] && opened=$answers
  local refusal="「${opened}」の読み込みを中止しました！ : 入れ子が 256 段を超えています"
  if [ "$outcome" = read ]; then
    local expected_status=0 box="" mode
    case $kind in stage | replay) mode=4 ;; palette) mode=0 ;; save) mode=1 ;; esac
    grep -qF '入れ子が' <<<"$report" && why="$why; refused: $(grep -F '入れ子が' <<<"$report")"
    [[ "$modes" == *" $mode "* ]] || why="$why; never reached game mode $mode (modes:$modes)"
  else
    local expected_status=1 box
    case $kind in
      stage) box='エラー|ステージファイル data\stg4\demo.stg4_000 の読み込みに失敗しました！' ;;
      palette) box='エラー|data\CommonPalette.cplt4 のロードに失敗！' ;;
      replay) expected_status=0 box="エラー|$answers の読み込みに失敗しました！" ;;
      save) expected_status=0 box="" ;;
    esac
    grep -qxF "$refusal" <<<"$report" || why="$why; no report line '$refusal'"
    [ "$(grep -cF '入れ子が' <<<"$report")" -le 1 ] || why="$why; the refusal reported more than once"
    case $kind in
      stage | palette) [ ! -s "$dir/scenes" ] || why="$why; frames ran (modes:$modes)" ;;
      replay) [[ "$modes" != *" 4 "* ]] || why="$why; the replay was played" ;;
      save) [[ "$modes" != *" 1 "* ]] || why="$why; the slot was continued on the world map" ;;
    esac
    # The title went on to the frame limit after a refused replay or slot.
    local last
    last=$(tail -n 1 "$dir/scenes" 2>/dev/null | cut -d' ' -f1)
    # Polls count from 0: the last frame before the limit closes the window is poll FRAMES - 1, and
    # the close may come before another frame.
    case $kind in replay | save) [ "${last:-0}" -ge $((frames - 1)) ] ||
      why="$why; the game ended at poll ${last:-0}, before the frame limit" ;;
    esac
  fi
  [ "$status" -eq "$expected_status" ] || why="$why; exit status $status, not $expected_status: $(tail -3 "$dir/stderr")"
  [ "$boxes" = "$box" ] || why="$why; boxes '$boxes', not '$box'"
  # Each box is said on stderr too, and nothing else is.
  [ "$(cat "$dir/stderr")" = "$(sed 's/^エラー|/エラー: /' <<<"$box")" ] || why="$why; stderr: $(head -3 "$dir/stderr")"
  if [ -n "$why" ]; then echo "FAIL: $name ($outcome):${why#;}" >"$out"; else echo "ok $name" >"$out"; rm -rf "$dir"; fi
}

cases=0
while read -r kind depth outcome; do
  make_room
  one_case "$kind" "$depth" "$outcome" &
  cases=$((cases + 1))
done <<'EOF'
stage 20000 refused
stage 257 refused
stage 256 read
palette 20000 refused
palette 256 read
replay 20000 refused
replay 256 read
save 20000 refused
save 256 read
EOF
wait
cat "$work"/result.* 2>/dev/null
[ "$(cat "$work"/result.* 2>/dev/null | grep -c '^ok ')" -eq "$cases" ] || fail "$(grep -c . <(cat "$work"/result.* 2>/dev/null)) verdicts for $cases cases, not all ok"
echo "ok"
