#!/bin/bash
# A second start in the game folder where a first copy plays, display-less, so that nobody answers
# the double-start question: the second copy starts the report anew, finds the first copy running
# and ends with 1. The first copy's lines from then on still reach Report_Game.txt, after the second
# copy's, and it never says that its report was replaced. Someone holds the report open meanwhile
# (a person reading it in a pager, or with tail -f), which keeps the older file on the disk: a
# report made anew as another file could never take its place.
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work/game"
report() { iconv -f CP932 -t UTF-8 Report_Game.txt | tr -d '\r'; }
first=
trap '[ -z "$first" ] || kill -KILL "$first" 2>/dev/null; rm -rf "$work"' EXIT

PLAYER_INPUT_TRACE="$work/trace" timeout -s KILL "$run_limit" "$PLAYER" >"$work/first.out" 2>"$work/first.err" &
first=$!
wait_for 300 test -s "$work/trace" || fail "the first copy does not play: $(cat "$work/first.err")"
exec 3<Report_Game.txt
PLAYER_CLOSE_AFTER_FRAMES=10 timeout -s KILL "$run_limit" "$PLAYER" >"$work/second.out" 2>"$work/second.err"
status=$?
[ $status -eq 1 ] || fail "the second copy ended with $status, not 1: $(cat "$work/second.err")"
running="既に起動しています！ ($work/ゲーム-$(id -u).lock)"
[ "$(cat "$work/second.err")" = "$running" ] || fail "the second copy said: $(cat "$work/second.err")"
# The first copy closes as its person closes it, and its close has a line for the report: the
# window's place cannot be saved where a folder now takes the name of its file.
rm -f user_data/Window.dat
mkdir -p user_data/Window.dat/kept
kill -TERM "$first"
wait "$first"
status=$?
first=
exec 3<&-
[ $status -eq 0 ] || fail "the first copy ended with $status: $(cat "$work/first.err")"
[ ! -s "$work/first.err" ] || fail "the first copy said: $(cat "$work/first.err")"
# The second copy's lines from the first on, then the first copy's line of its close.
lines=$(report)
[ "$(head -n 1 <<<"$lines")" = "App : ver 819" ] || fail "the report starts: $(head -n 3 <<<"$lines")"
[ "$(grep -c '^App : ver 819$' <<<"$lines")" = 1 ] || fail "the report was not started anew: $lines"
ended=$(grep -nxF "App : start failed (already running)" <<<"$lines" | cut -d: -f1)
[ -n "$ended" ] || fail "the report lacks the second copy's end: $lines"
grep -nxF "$running" <<<"$lines" >/dev/null || fail "the report lacks '$running': $lines"
closed=$(grep -nF '「user_data\Window.dat」の保存に失敗しました！ : ' <<<"$lines" | cut -d: -f1)
[ -n "$closed" ] && [ "$closed" -gt "$ended" ] ||
  fail "the first copy's line of its close is not in the report after the second copy's end: $(tail -n 5 <<<"$lines")"
echo "ok"
