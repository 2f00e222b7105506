#!/bin/bash
# While the game runs, the main thread waits for SDL's events and its queue in one wait, and a post
# to its queue wakes it: a request of the game thread (a sound effect), a frame to show and a posted
# close are answered at once, the same way as a key. The player's entry on a desktop (Xvfb with
# openbox) with a probe for a game (main_thread_wake), the idle wait's slice made 12 seconds long:
# every answer must come within half of it, which a main thread that waits its slice out misses by
# seconds, and which leaves room for a busy machine that holds up a healthy main thread now and
# then. (Display-less, the wait is one on the queue alone, which any post wakes; only a real display
# has the wait that needs the wake.)
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/desktop.sh"
[ -x "$BUILD/main_thread_wake" ] || fail "$BUILD/main_thread_wake is missing (build it)"
desktop_up
mkdir -p "$work/probe" && cd "$work/probe" || fail "cd"
desktop_player probe "$BUILD/main_thread_wake" 12000
main=$(desktop_window "" main_thread_wake) || fail "no main window"
xdotool windowactivate --sync "$main" || fail "the main window cannot be activated"
status=$(desktop_status probe)
cat "$work/probe.log"
[ "$status" = 0 ] || fail "the probe ended with $status"
echo "ok"
