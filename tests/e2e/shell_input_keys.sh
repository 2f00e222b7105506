#!/bin/bash
# Key events pushed into the running player (as SDL events, through the main thread's pump and the
# key state) show up in input record 0 as the frame driver polls it.
set -u
. "$(dirname "$0")/lib/common.sh"
# The player starts on a project: a fresh copy of the demo project.
demo_project "$work"

# The demo stage named on the command line starts at once: the keys below would work the title
# menu (up and decide there is "しゅうりょう").
PLAYER_KEY_SCRIPT="10:+Left,10:+Up,10:+Z,40:-Left,40:-Up,60:-Z,70:+Right,70:+Left" \
  PLAYER_INPUT_TRACE="$work/trace" PLAYER_CLOSE_AFTER_FRAMES=100 timeout -s KILL "$run_limit" "$PLAYER" 'data\stg4\demo.stg4'
status=$?
[ $status -eq 0 ] || fail "exit status $status"
[ -s trace ] || fail "no input trace"
# Lines: poll, direction bits, direction number, button bits.
grep -q '^[0-9]* 5 1 1$' trace || fail "up-left with button 1 never seen: $(sort -u -k2 trace | head)"
grep -q '^[0-9]* 0 5 1$' trace || fail "button 1 alone never seen"
grep -q '^[0-9]* 3 5 0$' trace || fail "left and right together never seen"
# Before the first press everything is neutral; pushed events arrive within a few frames.
first=$(awk '$2 != 0 || $4 != 0 { print $1; exit }' trace)
[ -n "$first" ] && [ "$first" -ge 10 ] && [ "$first" -le 20 ] || fail "first press seen at poll $first"
echo "ok"
