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
#   busy machine does not change it much.
set -u
. "$(dirname "$0")/lib/common.sh"
[ -x /usr/bin/time ] || fail "GNU time (/usr/bin/time) is missing: scripts/install-deps installs it"
demo_project "$work/game"
# The maker is given the project folder by a relative name, as one types it.
(cd "$work" && "$BUILD/make_flow_stages" game) || fail "make_flow_stages game (a folder named relative to $work)"
cycle='開始の途中のフローを再び開始しようとしたため、そのフローを止めました！'
deep='フローの開始が幾重にも重なりすぎたため、その先のフローを止めました！'
unroll='ループのコマンドが多すぎるため、展開を途中で打ち切りました！'
# A plain player that regresses must not take the machine's memory: it runs in a limited address
# space. A sanitized one reserves far more address space than it uses, so it runs without.
limit_memory=true
ldd "$PLAYER" | grep -q libasan && limit_memory=false

# play STAGE: plays the stage for 60 frames; its status, and its peak memory (kB) and processor time
# (s) in $work/usage.
play() {
  rm -f Report_Game.txt
  (
    $limit_memory && ulimit -v 8000000
    PLAYER_CLOSE_AFTER_FRAMES=60 timeout -s KILL "$run_limit" /usr/bin/time -f '%M %U %S' -o "$work/usage" \
      "$PLAYER" "data\\stg4\\$1.stg4_000" </dev/null >"$work/stdout" 2>"$work/stderr"
  )
}
# said STAGE LINE: the report holds the line exactly once.
said() {
  local n
  n=$(iconv -f CP932 -t UTF-8 Report_Game.txt | tr -d '\r' | grep -cxF "$2")
  [ "$n" = 1 ] || fail "$1: the report says '$2' $n times, not once: $(iconv -f CP932 -t UTF-8 Report_Game.txt | tail -5)"
}

while read -r stage lines; do
  play "$stage"
  status=$?
  [ $status -eq 0 ] || fail "$stage: the player ended with status $status: $(tail -3 "$work/stderr")"
  [ ! -s "$work/stderr" ] || fail "$stage: the player wrote on stderr: $(head -3 "$work/stderr")"
  for line in $lines; do said "$stage" "${!line}"; done
  read -r kb user sys < <(tail -1 "$work/usage")
  echo "$stage: peak $((kb / 1024)) MB, processor $user s + $sys s"
  case $stage in
    # 2 million commands take about 0.7 GB (with the sanitizer's bookkeeping about twice that).
    unroll_budget) [ "$kb" -lt $((3 * 1024 * 1024)) ] || fail "$stage: the player took $((kb / 1024)) MB" ;;
    # About 3 s (with the sanitizer about 10); the schedule built the old way took some 90.
    anime_cap)
      awk -v u="$user" -v s="$sys" 'BEGIN { exit !(u + s < 40) }' ||
        fail "$stage: the player took $user s + $sys s of processor time"
      ;;
  esac
done <<'EOF'
restart_self cycle
restart_pair cycle
restart_many cycle deep
restart_deep cycle deep
unroll_budget unroll
anime_cap unroll
EOF
echo "ok"
