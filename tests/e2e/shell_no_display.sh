#!/bin/bash
# A start where no display can be opened, as a person would start it (no driver asked for, no
# scripted answers): DISPLAY unset, and DISPLAY naming a display where no server runs. SDL then
# falls back to a driver that shows nothing; the player must not run unseen. Each start ends by
# itself with status 1, says on stderr that no display could be opened and what DISPLAY was, writes
# the same line to the report, leaves the user's files as they were and the single-instance lock
# free (a start after it meets no double-start question). A driver that shows nothing still serves
# whoever asks for it: SDL_VIDEODRIVER=offscreen (and dummy, as every other test runs) plays on to
# its frame limit.
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work/game"
# User files to keep: a first run writes Window.dat; its place is then changed to one no run here
# would write, so a later save over it shows.
PLAYER_CLOSE_AFTER_FRAMES=10 timeout -s KILL $run_limit "$PLAYER" 2>"$work/stderr" || fail "first run: $(cat "$work/stderr")"
[ -s user_data/Window.dat ] || fail "the first run wrote no Window.dat"
printf '\x7b\x00\x00\x00' | dd of=user_data/Window.dat bs=1 seek=8 conv=notrunc status=none
cp -a user_data "$work/before"

# A display number where no server runs: no socket and no lock file of an X server.
free=4711
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

# The DISPLAY setting (unset or a value) and what the line says of it.
while read -r display shown; do
  rm -f "$work/boxes" Report_Game.txt
  unset_display=(-u DISPLAY) set_display=()
  [ "$display" = unset ] || unset_display=() set_display=(DISPLAY="$display")
  # The time limit only ends a player that runs unseen for ever; it is no bound on how soon.
  env "${unset_display[@]}" -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u PLAYER_HEADLESS "${set_display[@]}" \
    PLAYER_BOX_LOG="$work/boxes" timeout -s KILL $run_limit "$PLAYER" >"$work/stdout" 2>"$work/stderr"
  status=$?
  case="DISPLAY $display"
  [ $status -ne 137 ] || fail "$case: the player ran on without a display until it was killed"
  [ $status -eq 1 ] || fail "$case: exit status $status: $(cat "$work/stderr")"
  line="ディスプレイを開けません！ ($shown)"
  grep -qxF "$line" "$work/stderr" || fail "$case: stderr says: $(cat "$work/stderr")"
  iconv -f CP932 -t UTF-8 Report_Game.txt | tr -d '\r' | grep -qxF "$line" ||
    fail "$case: no report line: $(iconv -f CP932 -t UTF-8 Report_Game.txt)"
  [ ! -s "$work/boxes" ] || fail "$case: boxes: $(cat "$work/boxes")"
  diff -r "$work/before" user_data >/dev/null || fail "$case: the user's files changed: $(diff -r "$work/before" user_data)"
done <<EOF
unset DISPLAY unset
:$free DISPLAY=:$free
EOF

# Asked for, a driver that shows nothing runs the game; no double-start question: the lock is free.
# SDL's off-screen driver loads graphics libraries of the system (cursor themes, a GL driver) that
# keep their allocations to the end and are unloaded before the leak check, so that it cannot name
# them in its suppressions: that run has the leak check alone off.
for driver in offscreen dummy; do
  rm -f "$work/boxes" "$work/trace"
  asan=${ASAN_OPTIONS:-}
  [ $driver = offscreen ] && asan="${asan:+$asan:}detect_leaks=0"
  env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS="$asan" SDL_VIDEODRIVER=$driver PLAYER_BOX_LOG="$work/boxes" \
    PLAYER_INPUT_TRACE="$work/trace" PLAYER_CLOSE_AFTER_FRAMES=20 timeout -s KILL $run_limit "$PLAYER" 2>"$work/stderr"
  status=$?
  [ $status -eq 0 ] || fail "$driver asked for: exit status $status: $(cat "$work/stderr")"
  [ ! -s "$work/boxes" ] || fail "$driver asked for: boxes: $(cat "$work/boxes")"
  [ "$(wc -l <"$work/trace")" -ge 20 ] || fail "$driver asked for: only $(wc -l <"$work/trace") frames ran"
done
echo "ok"
