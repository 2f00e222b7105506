#!/bin/bash
# The real player under SDL's dummy drivers in a fresh copy of the demo project: it opens its window, ticks
# frames, closes on request (after N frames, and on SIGTERM as from a desktop session), writes its
# report and Window.dat, tells the editor in a test play, and settles a double start.
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work"
# Waits (up to 300 s) until a started copy has its window: it then sends the editor its start notice.
wait_started() { for _ in $(seq 3000); do [ -s "$1" ] && return 0; sleep 0.1; done; fail "no start notice in $1"; }

# 1. A test play that ends by itself after 30 frames.
PLAYER_SHOW_COMMAND=5 PLAYER_EDITOR_NOTICES="$work/notices" PLAYER_CLOSE_AFTER_FRAMES=30 timeout -s KILL "$run_limit" "$PLAYER"
status=$?
[ $status -eq 0 ] || fail "exit status $status"
head -c 15 Report_Game.txt | cmp -s - <(printf 'App : ver 819\r\n') || fail "report: $(cat Report_Game.txt)"
[ "$(cat notices)" = "$(printf '1 1\n0 1')" ] || fail "editor notices: $(cat notices)"
[ -f user_data/Window.dat ] || fail "no Window.dat"
[ "$(stat -c %s user_data/Window.dat)" -eq 32 ] || fail "Window.dat size"
# version 819, 5 fields, x, y, client 640 x 480, not maximised, no strings
fields=$(od -An -t d4 -v user_data/Window.dat | tr -s ' \n' ' ')
set -- $fields
[ "$1 $2 $5 $6 $7 $8" = "819 5 640 480 0 0" ] || fail "Window.dat fields: $fields"
[ "$3" -ge 0 ] && [ "$4" -ge 0 ] || fail "window placed off the desktop: $fields"

# 2. Closed from outside while the game runs: SIGTERM reaches the window as a close. The start notice
# comes before the start-up's loading, and a close during the loading ends the program before any
# game runs, with no window place to keep: the close waits for the first frame of the scene trace.
rm -f user_data/Window.dat
PLAYER_SHOW_COMMAND=5 PLAYER_EDITOR_NOTICES="$work/started2" PLAYER_SCENE_TRACE="$work/scenes2" timeout -s KILL "$run_limit" "$PLAYER" &
pid=$!
wait_started "$work/scenes2"
kill -TERM $pid
wait $pid
status=$?
[ $status -eq 0 ] || fail "exit status after SIGTERM: $status"
[ -f user_data/Window.dat ] || fail "no Window.dat after SIGTERM"

# 3. A second copy: "No" leaves the first running, "Yes" ends it and starts.
PLAYER_SHOW_COMMAND=5 PLAYER_EDITOR_NOTICES="$work/started3" timeout -s KILL "$run_limit" "$PLAYER" &
first=$!
wait_started "$work/started3"
PLAYER_BOX_ANSWERS=no PLAYER_BOX_LOG="$work/boxes" PLAYER_CLOSE_AFTER_FRAMES=5 timeout -s KILL "$run_limit" "$PLAYER"
[ $? -eq 0 ] || fail "second copy answered No"
kill -0 $first 2>/dev/null || fail "the first copy ended after No"
grep -q '^二重起動|' boxes || fail "no double-start question: $(cat boxes)"
PLAYER_BOX_ANSWERS=yes PLAYER_CLOSE_AFTER_FRAMES=5 timeout -s KILL "$run_limit" "$PLAYER"
[ $? -eq 0 ] || fail "second copy answered Yes"
{ wait $first; status=$?; } 2>/dev/null
[ $status -eq 137 ] || fail "the first copy was not ended (status $status)"
echo "ok"
