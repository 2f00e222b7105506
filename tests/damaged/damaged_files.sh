#!/usr/bin/env bash
# The whole player on damaged copies of every file it reads: a copy of the demo project gets its
# user data from a short game played in it (options, a story slot, a free stage cleared with its
# ranking and a replay, a challenge cleared, the start-up choice, a key configuration), then each
# of those files and each project file is damaged in several ways, one at a time, and the player
# runs on it from the title into a continued story and with the stage on the command line (and,
# for the files only they read, into the challenge list or a replay). A run fails on a signal, an
# abrupt end (status 4: an exception nothing caught, a fatal library message, exit() from a
# library), an error that a scene let out, a sanitizer report, a hang, a thread still running at
# the end, or a user file that was whole before and is missing or empty after; the whole fails
# when a run left no verdict. Random damage comes from a fixed seed, so runs repeat.
#
# usage: tests/damaged/damaged_files.sh PLAYER BUILD_DIR   (BUILD_DIR holds make_demo)
# DAMAGED_JOBS: runs at once (default 6; the runs mostly wait for their frames).
#
# Each run has a time limit, a guard against a hang only (a run takes seconds, under a minute with
# the sanitizer on two busy cores); the whole stays well below scripts/test's limit on it. Ended by a
# signal (that limit's), the script names the runs that were still going and the failures so far.
set -u
PLAYER=$(realpath "$1")
BUILD=$(realpath "$2")
JOBS=${DAMAGED_JOBS:-6}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy PLAYER_HEADLESS=1
# The sanitizer settings of scripts/test, so that a run of this script alone judges alike: without
# the suppressions every run would end in a leak report from a system library's caches.
root=$(cd "$(dirname "$0")/../.." && pwd)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
# One run's or one short game's limit in seconds.
export RUN_LIMIT=300
export PLAYER WORK="$work"
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$work/running"
: >"$work/results"
ended_early() {
  trap - TERM INT
  echo "FAIL: the damaged-file run was ended by a signal, with $(grep -c . "$work/results") verdicts"
  grep '^FAIL' "$work/results"
  local r
  for r in "$work"/running/*; do [ -e "$r" ] && echo "      still running: $(cat "$r")"; done
  exit 1
}
trap ended_early TERM INT

# Presses by input poll: "poll:key" holds the key for four polls.
keys() {
  local out="" p
  for p in "$@"; do out="$out${out:+,}${p%%:*}:+${p#*:},$((${p%%:*} + 4)):-${p#*:}"; done
  echo "$out"
}

# --- The project and its user data -------------------------------------------------------------
base=$work/base
"$BUILD/make_demo" "$base" >/dev/null || fail "make_demo"
# The start-up choice is asked for, so that Boot.dat is read on every start.
sed -i 's/^Direct3D=.*/Direct3D=2/' "$base/System.ini"
# The key configuration the player never writes: the default keys, used as a configuration.
kc=""
for vk in 25 27 26 28 5A 58 43 56 41 53 44 46; do kc="$kc\\x08\\x00\\x00\\x00\\x$vk\\x00\\x00\\x00"; done
printf "$kc\\x0c\\x00\\x00\\x00\\x01\\x00\\x00\\x00\\x01\\x00\\x00\\x00" >"$base/user_data/KeyConfig.dat"

# One short game in a copy of the project: name, frames, the command line, then the player's
# environment.
play() {
  local name=$1 frames=$2 line=$3
  shift 3
  cp -a "$base" "$work/play_$name"
  # The lock takes only a folder of the user's alone.
  mkdir -p -m 700 "$work/lock_$name"
  (cd "$work/play_$name" && env PLAYER_LOCK_DIR="$work/lock_$name" PLAYER_CLOSE_AFTER_FRAMES="$frames" "$@" \
    timeout -k 5 "$RUN_LIMIT" "$PLAYER" $line >"$work/play_$name.log" 2>&1) ||
    { echo "the game '$name' ended with $?"; tail -20 "$work/play_$name.log"; return 1; }
}
# Walking right and jumping every 45 polls clears the demo stages in about 600 frames.
hop() {
  local out="" p
  for p in $(seq "$1" 45 "$2"); do out="$out,$p:+Z,$((p + 22)):-Z"; done
  echo "${out#,}"
}
pids=()
# The start-up choice, kept: "do not ask again" and start.
play boot 5 "" PLAYER_DIALOG_SCRIPT="check:1004,press:1000" & pids+=($!)
# Options: to "オプション", the sound volume up, back.
play option 200 "" PLAYER_KEY_SCRIPT="$(keys 20:Down 26:Down 32:Down 38:Down 44:Down 50:Z 84:Down 90:Down 96:Z 102:Up 108:Z 116:X)" & pids+=($!)
# A story saved in slot 1: new story, two steps on the map, the story menu, save, slot 1, save.
play story 300 "" PLAYER_KEY_SCRIPT="$(keys 30:Z 80:Right 110:Right 140:X 190:Z 220:Z 250:Up 280:Z)" & pids+=($!)
# The demo stage as free play: a replay saved during play (F1), the stage cleared and its ranking
# entered on the result (F3; the name dialog takes its default), the ranking table left. The dialog
# lets go of every key when it ends, so Right is pressed again after it.
play free 760 'data\stg4\demo.stg4' PLAYER_KEY_SCRIPT="30:+Right,$(hop 60 620),$(keys 200:F1 640:F3 700:Z 730:Z),210:+Right" \
  PLAYER_FILE_ANSWERS='user_data\rpl4\saved.rpl4_819' & pids+=($!)
# The first challenge stage cleared, its ranking entered.
play challenge 950 "" PLAYER_KEY_SCRIPT="$(keys 20:Down 26:Down 32:Z 70:Z 750:F3 810:Z 840:Z),130:+Right,$(hop 190 720)" & pids+=($!)
for pid in "${pids[@]}"; do wait "$pid" || fail "a short game did not end as it should"; done
cp "$work/play_boot/user_data/Boot.dat" "$work/play_option/user_data/Option.dat" "$work/play_free/user_data/Window.dat" \
  "$base/user_data/"
cp -r "$work/play_story/user_data/story" "$work/play_free/user_data/free" "$work/play_free/user_data/rpl4" \
  "$work/play_challenge/user_data/challenge" "$base/user_data/"
rm -f "$base/Report_Game.txt"
# What the game left: every one of these is needed below.
userFiles=(user_data/Window.dat user_data/Boot.dat user_data/Option.dat user_data/KeyConfig.dat
  user_data/story/Story01.dat user_data/challenge/Challenge.dat user_data/free/demo.rkg
  user_data/challenge/c01.rkg user_data/rpl4/saved.rpl4_819)
for f in "${userFiles[@]}"; do [ -s "$base/$f" ] || fail "the short game left no $f"; done
[ "$(find "$base/user_data" -type f | wc -l)" -eq ${#userFiles[@]} ] ||
  fail "the short game left other user files: $(cd "$base" && find user_data -type f)"

# --- Damage ------------------------------------------------------------------------------------
# The int32 at a byte offset, when the file reaches past it.
put32() {
  local f=$1 off=$2 v=$3
  [ "$(stat -c %s "$f")" -ge $((off + 4)) ] || return 1
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255)))" |
    dd of="$f" bs=1 seek="$off" conv=notrunc status=none
}
# Eight bits flipped at places drawn from a seed.
flip() {
  local f=$1 size i off bit byte
  size=$(stat -c %s "$f")
  [ "$size" -gt 0 ] || return 1
  RANDOM=$2
  for i in 1 2 3 4 5 6 7 8; do
    off=$(((RANDOM * 32768 + RANDOM) % size))
    bit=$((RANDOM % 8))
    byte=$(od -An -tu1 -j "$off" -N1 "$f" | tr -d ' ')
    printf "$(printf '\\x%02x' $((byte ^ (1 << bit))))" | dd of="$f" bs=1 seek="$off" conv=notrunc status=none
  done
}
# Damages the file one way; false when the way does not apply to it.
damage() {
  local f=$1 way=$2 seed=$3 size
  size=$(stat -c %s "$f")
  case $way in
    empty) : >"$f" ;;
    half) truncate -s $((size / 2)) "$f" ;;
    cut1) truncate -s $((size - 1)) "$f" ;;
    newer) put32 "$f" 0 820 ;;
    # The first count (a record's field count, a list's length) and the first field after it.
    count_huge) put32 "$f" 4 0x7FFFFFFF ;;
    count_negative) put32 "$f" 4 0x80000000 ;;
    field_huge) put32 "$f" 8 0x7FFFFFFF ;;
    field_negative) put32 "$f" 8 0x80000000 ;;
    # System.ini: every value at its largest or smallest.
    values_huge) sed -i 's/=.*/=2147483647/' "$f" ;;
    values_negative) sed -i 's/=.*/=-2147483648/' "$f" ;;
    flips) flip "$f" "$seed" ;;
    # A copy made below, with flows nested far deeper than the readers take.
    nested) [ -f "$WORK/nested/${f##*/}" ] && cp "$WORK/nested/${f##*/}" "$f" ;;
    # No file at all in its place: a FIFO (an open would wait for a writer for ever) and a link to a
    # device that never ends (/dev/zero).
    fifo) rm -f "$f" && mkfifo "$f" ;;
    zero) rm -f "$f" && ln -s /dev/zero "$f" ;;
    # A sparse file of 20 GB: nothing on the disk, but a read of it whole would take all memory.
    sparse) truncate -s 20G "$f" ;;

    asis) ;;  # a crafted file, played as it was made
  esac
}
export -f put32 flip damage

# --- Runs --------------------------------------------------------------------------------------
# One run on a fresh copy of the project with one file damaged; prints its verdict on one line.
# continue: the title, "つづきから", slot 1, the world map. stage: the stage on the command line
# (the damaged one, or the demo stage). challenge: the title, the challenge list. replay: the
# title, a replay opened and played.
run_one() {
  local file=$1 way=$2 run=$3 seed=$4
  local id="${file//\//_}.$way.$run" line="" frames script="" answers=""
  local dir="$WORK/runs/$id"
  mkdir -p "$dir"
  cp -al "$WORK/base/." "$dir/"
  rm -rf "$dir/user_data" "$dir/$file"
  cp -a "$WORK/base/user_data" "$dir/"
  cp "$WORK/base/$file" "$dir/$file"
  echo "$file $way $run" >"$WORK/running/$id"
  if ! damage "$dir/$file" "$way" "$seed"; then
    rm -rf "$dir" "$WORK/running/$id"
    echo "skip $file $way $run"
    return
  fi
  case $run in
    continue) frames=65 script=$(keys 12:Down 22:Z 34:Z) ;;
    stage)
      frames=40 line='data\stg4\demo.stg4'
      case $file in data/stg4/*) line="data\\stg4\\$(basename "${file%_*}")" ;; esac
      ;;
    challenge) frames=60 script=$(keys 12:Down 18:Down 26:Z) ;;
    replay) frames=100 script=$(keys 12:Down 18:Down 24:Down 30:Down 38:Z) answers='user_data\rpl4\saved.rpl4_819' ;;
  esac
  # The lock takes only a folder of the user's alone.
  mkdir -p -m 700 "$dir.lock"
  (cd "$dir" && PLAYER_LOCK_DIR="$dir.lock" PLAYER_CLOSE_AFTER_FRAMES=$frames PLAYER_KEY_SCRIPT="$script" \
    PLAYER_FILE_ANSWERS="$answers" timeout -k 5 "$RUN_LIMIT" "$PLAYER" $line >"$dir/out" 2>&1)
  local status=$? why=""
  case $status in
    0 | 1) ;;  # a normal end, or a start refused (or ended) with the program's message
    3) why="thread" ;;
    4) why="abrupt end ($(iconv -f CP932 -t UTF-8 "$dir/Report_Game.txt" 2>/dev/null | tail -n 1 | tr -d '\r'))" ;;
    124 | 137) why="hang" ;;
    *) if [ $status -gt 128 ]; then why="signal $((status - 128))"; else why="exit $status"; fi ;;
  esac
  grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|UndefinedBehaviorSanitizer' "$dir/out" && why="${why:+$why, }sanitizer"
  # An error that a scene let out (caught at the frame, so the program ended in order, with status
  # 1): a reader threw on what the file held. An index beyond its table is the program's own guard
  # against a file's value and ends it as a failure too, which is allowed here.
  local fault
  fault=$(iconv -f CP932 -t UTF-8 "$dir/Report_Game.txt" 2>/dev/null | grep -m 1 '^App : ended by an error' | tr -d '\r')
  [ -n "$fault" ] && why="${why:+$why, }error let out ($fault)"
  local f
  for f in $USER_FILES; do
    [ "$f" = "$file" ] || [ -s "$dir/$f" ] || why="${why:+$why, }lost $f"
  done
  if [ -z "$why" ]; then
    rm -rf "$dir" "$dir.lock"
    echo "ok $file $way $run"
  else
    echo "FAIL $file $way $run: $why (kept in $dir)"
  fi
  rm -f "$WORK/running/$id"
}
export -f run_one keys
export USER_FILES="${userFiles[*]}"

jobs=$work/jobs
: >"$jobs"
seed=1919
add() {
  local file=$1 ways=$2 runs=$3 way run
  seed=$((seed + 1))
  for way in $ways; do for run in $runs; do echo "$file $way $run $seed" >>"$jobs"; done; done
}
records="empty half cut1 newer count_huge count_negative field_huge field_negative flips"
for f in data/System.dat data/WorldMap.dat data/CommonPalette.cplt4 $(cd "$base" && ls data/database/*.dat) \
  user_data/Window.dat user_data/Boot.dat user_data/Option.dat; do
  add "$f" "$records" "continue stage"
done
add System.ini "empty half cut1 values_huge values_negative flips" "continue stage"
add user_data/KeyConfig.dat "empty half cut1 count_huge count_negative field_huge field_negative flips" "continue stage"
add user_data/story/Story01.dat "$records" continue
add user_data/challenge/Challenge.dat "$records" challenge
add user_data/challenge/c01.rkg "$records" challenge
add user_data/free/demo.rkg "$records" stage
add user_data/rpl4/saved.rpl4_819 "$records" replay
for f in $(cd "$base" && ls data/stg4/*); do add "$f" "$records" stage; done
# A data file, a settings file, a user file and a stage that are no files (a FIFO and /dev/zero),
# or files of 20 GB.
for f in data/System.dat data/database/Sound.dat System.ini user_data/Option.dat; do
  add "$f" "fifo zero sparse" "continue stage"
done
add data/stg4/demo.stg4_000 "fifo zero sparse" stage

# Deep nesting: a character of each file that holds flows gets a command that carries a flow whose
# command carries a flow ..., 20,000 levels deep (made once by nest_flows, copied in by "nested").
mkdir -p "$work/nested"
for f in data/CommonPalette.cplt4 data/stg4/demo.stg4_000 user_data/story/Story01.dat user_data/rpl4/saved.rpl4_819; do
  (cd "$base" && "$BUILD/nest_flows" 20000 "$f" "$work/nested/${f##*/}") || fail "nest_flows $f"
done
add data/CommonPalette.cplt4 nested "continue stage"
add data/stg4/demo.stg4_000 nested stage
add user_data/story/Story01.dat nested continue
add user_data/rpl4/saved.rpl4_819 nested replay

# A crafted stage: the demo stage with a flow before the stage starts that restarts itself (made by
# make_flow_stages in a copy of the project), played as it is and damaged like the other stages.
cp -a "$base" "$work/flows" && "$BUILD/make_flow_stages" "$work/flows" &&
  cp "$work/flows/data/stg4/restart_self.stg4_000" "$base/data/stg4/" || fail "make_flow_stages"
add data/stg4/restart_self.stg4_000 "asis $records" stage

mkdir -p "$work/runs"
xargs -P "$JOBS" -L 1 bash -c 'run_one "$@"' _ <"$jobs" >"$work/results"
# A frame slowed down by the runs beside it can outlast the shutdown's grace: such a run is made
# again alone, and only a thread that still does not end is a failure.
grep '^FAIL .*: thread (kept' "$work/results" | while read -r _ file way run _; do
  rm -rf "$work/runs/${file//\//_}.$way.${run%:}"
  grep -m1 "^$file $way ${run%:} " "$jobs" | xargs -L 1 bash -c 'run_one "$@"' _
done >"$work/again"
grep -v '^FAIL .*: thread (kept' "$work/results" >"$work/final"
cat "$work/again" >>"$work/final"

# Every run must have left its verdict: one whose shell died on the way (or that xargs never
# started) leaves no line, and would otherwise count as neither run nor failed.
cut -d' ' -f1-3 "$jobs" | sort -u >"$work/expected"
sed -E 's/^(ok|FAIL|skip) ([^ ]+) ([^ ]+) ([^ :]+).*/\2 \3 \4/' "$work/final" | sort -u >"$work/answered"
comm -23 "$work/expected" "$work/answered" | sed 's/^/FAIL /; s/$/: the run left no result/' >>"$work/final"

files=$(cut -d' ' -f1 "$jobs" | sort -u | wc -l)
runs=$(grep -c -v '^skip' "$work/final")
failures=$(grep -c '^FAIL' "$work/final")
abrupt=$(grep -c '^FAIL .*: abrupt end' "$work/final")
grep '^FAIL' "$work/final"
echo "damaged files: $files files, $runs runs, $(wc -l <"$work/again") run again alone, $failures failures ($abrupt abrupt ends)"
[ "$failures" -eq 0 ] || { trap - EXIT; echo "the failed runs are kept in $work"; exit 1; }
echo "ok"
