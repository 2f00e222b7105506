#!/usr/bin/env bash
# Stages whose flows go to the limits of the flow runner and of the flow building, each the demo
# stage with flows added to its characters (tools/make_flow_stages.cpp), played on the command line
# for a second. Each must play and close normally (status 0, nothing on stderr) and say what it cut
# in the report, once:
# - restart_self, restart_pair: a flow before the stage starts that restarts itself, and two that
#   restart each other, would start inside their own starts without end (the stack runs out):
#   the restart stops the flow instead;
# - restart_many: twelve such flows of one ID, each restarting all of them, would nest and multiply
#   their starts without end: beyond a depth no project uses, a restart only stops its flow;
# - restart_deep: 2,000 flows of two IDs, each restarting all the flows of the other, nest their
#   starts as deeply as that bound lets them: the stack holds that many;
# - unroll_budget: 200 flows, each a loop of a million repeats, would unroll into some 6 GB: the
#   stage's unrolled commands share one budget (about two million), so the player stays far below;
# - anime_cap: each of the three characters carries a flow that unrolls to the longest list, every
#   command animated and taking no time; scheduling its animations must not take long (the
#   schedule looked back over the whole flow for each command: some 30 s of processor time a
#   character). The processor time of the whole run is measured, not the time on the clock, so a
#   busy machine does not change it much;
# - take_self, take_pair: an item that takes itself ("アイテムの取得"), before the stage starts, and
#   two that take each other, taken where the protagonist stands: their lists ran inside each other
#   without end (the stack ran out): item lists nest only so deep;
# - restart_work: a flow before the stage starts and an "always" flow each restart, 100,000 times,
#   a flow of 100,000 commands: the set-up took half a minute and the first frame never ended. What
#   one frame runs through starts, items taken and flows added has one budget (some 4 million
#   commands), so the frames go on;
# - add_self: an "always" flow takes an item that adds that same flow: the flows doubled on every
#   frame, each added one relinking them all, and play stopped within a few frames. An object holds
#   only so many flows;
# - restart_take: restart_deep's flows, each taking a chain of 1,500 items after its restart: the
#   item lists nested as deeply as their own bound let them inside starts nested as deeply as
#   theirs (with the sanitizer close to 2 MB of stack). Starts and item lists share one bound on
#   their depth. Played also from a shell that limits the stack to 256 KB: the game thread took
#   the shell's size and its stack ran out; it has a size of its own.
# Each stage is played until the close request after a number of frames, which must be answered
# after at least ten frames in play (the scene trace tells); the most memory a run holds is bounded
# (peak_memory ends a run past it), and from anime_cap on its processor time too.
set -u
. "$(dirname "$0")/lib/common.sh"
[ -x /usr/bin/time ] || fail "GNU time (/usr/bin/time) is missing: scripts/install-deps installs it"
demo_project "$work/game"
# The maker is given the project folder by a relative name, as one types it.
(cd "$work" && "$BUILD/make_flow_stages" game) || fail "make_flow_stages game (a folder named relative to $work)"
cycle='開始の途中のフローを再び開始しようとしたため、そのフローを止めました！'
deep='フローの開始が幾重にも重なりすぎたため、その先のフローを止めました！'
unroll='ループのコマンドが多すぎるため、展開を途中で打ち切りました！'
items='アイテムの取得が幾重にも重なりすぎたため、その先のアイテムのコマンドを止めました！'
budget='1フレームに実行するコマンドが多すぎるため、その先のフローの開始や変更、アイテムの取得を止めました！'
flows='フローが多すぎるため、その先のフローを加えませんでした！'
# A plain player that regresses must not take the machine's memory: it runs in a limited address
# space. A sanitized one reserves far more address space than it uses, so it runs without.
limit_memory=true
ldd "$PLAYER" | grep -q libasan && limit_memory=false

# play STAGE FRAMES LIMIT_MB [STACK_KB]: plays the stage until the close request after FRAMES frames,
# ended by peak_memory should it hold more than LIMIT_MB, from a shell whose stack limit is STACK_KB
# if given; its status, its peak memory (kB) and processor time (s) in $work/usage, the scenes of
# its frames in $work/scenes.
play() {
  rm -f Report_Game.txt "$work/scenes"
  (
    $limit_memory && ulimit -v 8000000
    [ "${4:--}" = - ] || ulimit -s "$4"
    PLAYER_SCENE_TRACE="$work/scenes" PLAYER_CLOSE_AFTER_FRAMES=$2 timeout -s KILL $((run_limit + 60)) \
      /usr/bin/time -f '%M %U %S' -o "$work/usage" "$BUILD/peak_memory" "$3" "$run_limit" \
      "$PLAYER" "data\\stg4\\$1.stg4_000" </dev/null >"$work/stdout" 2>"$work/stderr"
  )
}
# said STAGE LINE: the report holds the line exactly once.
said() {
  local n
  n=$(iconv -f CP932 -t UTF-8 Report_Game.txt | tr -d '\r' | grep -cxF "$2")
  [ "$n" = 1 ] || fail "$1: the report says '$2' $n times, not once: $(iconv -f CP932 -t UTF-8 Report_Game.txt | tail -5)"
}

# The play scene's state while it plays (the scene trace's third field in mode 4).
playing=2
while read -r stage frames limit cpu stack lines; do
  play "$stage" "$frames" "$limit" "$stack"
  status=$?
  [ "$stack" = - ] || stage="$stage (stack limit $stack KB)"
  case $status in
    0) ;;
    124) fail "$stage: the player had not ended $run_limit s after its start (a close request after $frames frames)" ;;
    125) fail "$stage: the player held more than $limit MB: $(grep '^peak_memory: ended' "$work/stderr")" ;;
    *) fail "$stage: the player ended with status $status: $(tail -3 "$work/stderr")" ;;
  esac
  grep -v '^peak_memory: ' "$work/stderr" >"$work/said"
  [ ! -s "$work/said" ] || fail "$stage: the player wrote on stderr: $(head -3 "$work/said")"
  for line in $lines; do said "$stage" "${!line}"; done
  read -r kb user sys < <(tail -1 "$work/usage")
  echo "$stage: peak $((kb / 1024)) MB, processor $user s + $sys s"
  case $stage in
    # 2 million commands take about 0.7 GB (with the sanitizer's bookkeeping about twice that).
    unroll_budget) [ "$kb" -lt $((3 * 1024 * 1024)) ] || fail "$stage: the player took $((kb / 1024)) MB" ;;
  esac
  if [ "$cpu" != - ]; then
    awk -v u="$user" -v s="$sys" -v c="$cpu" 'BEGIN { exit !(u + s < c) }' ||
      fail "$stage: the player took $user s + $sys s of processor time, not less than $cpu s"
  fi
  # The stage went on playing up to the close request.
  n=$(awk -v p="$playing" '$2 == 4 && $3 == p' "$work/scenes" 2>/dev/null | wc -l)
  [ "$n" -ge 10 ] || fail "$stage: only $n of its $frames frames were frames in play"
done <<'EOF'
restart_self 120 4096 - - cycle
restart_pair 120 4096 - - cycle
restart_many 120 4096 - - cycle deep
restart_deep 120 4096 - - cycle deep
unroll_budget 120 4096 - - unroll
anime_cap 120 4096 40 - unroll
take_self 120 1024 30 - items
take_pair 120 1024 30 - items
restart_work 120 1536 90 - budget
add_self 120 1536 90 - flows
restart_take 120 1536 90 - cycle deep items
restart_take 120 1536 90 256 cycle deep items
EOF
echo "ok"
