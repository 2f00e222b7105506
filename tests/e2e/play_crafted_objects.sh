#!/usr/bin/env bash
# Stages whose commands evaluate code and make objects without end, each the demo stage with one
# flow added (tools/make_object_stages.cpp), played on the command line until the player closes the
# window after 110 frames (some 15 of them in play). Each must close normally (status 0, nothing on
# stderr), say in the report once what it cut, hold no more than 1.5 GB and take less than two
# minutes of processor time (each takes seconds; the way they ran before, each held the game for
# minutes a frame or took the memory without end):
# - code_nested, code_long: every tick, a loop of code commands of the longest text, 2,559 groups one
#   inside another, or 1,280 sums: each text is evaluated in time in proportion to its length (it
#   took time in proportion to its square, some 5 minutes a tick), and the stage's budget weighs a
#   code command by that time, so the loop is cut where the budget ends;
# - shots_wide: every tick, a group of 127 x 128 shots that stand still: a new shot costs the same
#   however many are alive (it cost time in proportion to them), and at most 20,000 live at once;
# - summon_self: a character that summons a copy of itself every tick (their number doubles every
#   tick): at most 10,000 characters live at once;
# - summon_wide: every tick, a summon of 127 x 32,767 characters where none can stand: a frame tries
#   at most 32,768 places of summons.
set -u
. "$(dirname "$0")/lib/common.sh"
[ -x /usr/bin/time ] || fail "GNU time (/usr/bin/time) is missing: scripts/install-deps installs it"
demo_project "$work/game"
"$BUILD/make_object_stages" . || fail "make_object_stages could not write the stages"
unroll='ループのコマンドが多すぎるため、展開を途中で打ち切りました！'
shots='ショットが多すぎるため、それ以上のショットを作りませんでした！'
charas='キャラが多すぎるため、それ以上のキャラを召喚しませんでした！'
summons='召喚が多すぎるため、このフレームの残りの召喚を取りやめました！'

# play STAGE: plays the stage for 110 frames under peak_memory (which ends it past 1.5 GB); its
# status, its peak memory in MB ($peak) and its processor time in s ($work/usage).
play() {
  rm -f Report_Game.txt "$work/usage"
  PLAYER_CLOSE_AFTER_FRAMES=110 "$BUILD/peak_memory" 1536 "$run_limit" \
    /usr/bin/time -f '%U %S' -o "$work/usage" "$PLAYER" "data\\stg4\\$1.stg4_000" \
    </dev/null >"$work/stdout" 2>"$work/stderr"
}
# said STAGE LINE: the report holds the line exactly once.
said() {
  local n
  n=$(iconv -f CP932 -t UTF-8 Report_Game.txt | tr -d '\r' | grep -cxF "$2")
  [ "$n" = 1 ] || fail "$1: the report says '$2' $n times, not once: $(iconv -f CP932 -t UTF-8 Report_Game.txt | tail -5)"
}

while read -r stage line; do
  play "$stage"
  status=$?
  peak=$(sed -n 's/^peak_memory: \([0-9]*\) MB$/\1/p' "$work/stderr")
  [ $status -ne 125 ] || fail "$stage: the player held more than 1.5 GB: $(grep '^peak_memory: ended' "$work/stderr")"
  [ $status -eq 0 ] || fail "$stage: the player ended with status $status: $(tail -3 "$work/stderr")"
  others=$(grep -v '^peak_memory: ' "$work/stderr")
  [ -z "$others" ] || fail "$stage: the player wrote on stderr: $(head -3 <<<"$others")"
  said "$stage" "${!line}"
  read -r user sys <"$work/usage"
  echo "$stage: peak $peak MB, processor $user s + $sys s"
  awk -v u="$user" -v s="$sys" 'BEGIN { exit !(u + s < 120) }' ||
    fail "$stage: the player took $user s + $sys s of processor time"
done <<'EOF'
code_nested unroll
code_long unroll
shots_wide shots
summon_self charas
summon_wide summons
EOF
echo "ok"
