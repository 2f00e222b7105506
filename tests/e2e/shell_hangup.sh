#!/bin/bash
# The terminal that started the player is closed: SIGHUP closes the program as SIGTERM and SIGINT
# do, through the main window's close, so it ends with 0 and Window.dat is written. A player started
# with the hang-up ignored (nohup) keeps ignoring it and plays on.
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work/game"
printf 'Direct3D=1\r\nWindowMode=1\r\nBpp=32\r\nExit\r\n' >System.ini
scenes="$work/scenes"

# The scene trace: "poll mode state sub-state column row" after each frame's update.
scene() { tail -n 1 "$scenes" 2>/dev/null; }
title_takes_keys() { local f; read -ra f < <(scene); [ ${#f[@]} -eq 6 ] && [ "${f[1]} ${f[2]}" = "0 1" ]; }
last_poll() { scene | cut -d' ' -f1; }
# until_ok SECONDS COMMAND...: true as soon as the command succeeds; false as soon as the player has
# ended, or when the time runs out (a guard against a hang only).
until_ok() {
  local tries=$(($1 * 10))
  shift
  until "$@"; do
    kill -0 "$pid" 2>/dev/null || return 1
    tries=$((tries - 1))
    [ $tries -gt 0 ] || return 1
    sleep 0.1
  done
}
# ended: waits for the player's end (a guard of 300 s against a hang) and sets $status.
ended() {
  for _ in $(seq 3000); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "the player did not end"; }
  wait "$pid"
  status=$?
}

# 1. SIGHUP at the title.
rm -f user_data/Window.dat "$scenes"
PLAYER_SCENE_TRACE="$scenes" "$PLAYER" &
pid=$!
until_ok 300 title_takes_keys || fail "the title never took keys: $(scene)"
kill -HUP "$pid"
ended
[ $status -eq 0 ] || fail "exit status after SIGHUP: $status"
[ "$(stat -c %s user_data/Window.dat 2>/dev/null)" = 32 ] || fail "no whole Window.dat after SIGHUP"
set -- $(od -An -t d4 -v user_data/Window.dat)
[ "$1 $2 $5 $6 $7 $8" = "819 5 640 480 0 0" ] || fail "Window.dat fields: $*"

# 2. Started with the hang-up ignored: SIGHUP changes nothing; the game runs three hundred frames on,
# and SIGTERM closes it.
rm -f user_data/Window.dat "$scenes"
(trap '' HUP && PLAYER_SCENE_TRACE="$scenes" exec "$PLAYER") &
pid=$!
until_ok 300 title_takes_keys || fail "ignored: the title never took keys: $(scene)"
kill -HUP "$pid"
on=$(($(last_poll) + 300))
after() { [ "$(last_poll)" -ge "$on" ]; }
until_ok 300 after || fail "ignored: the player ended on SIGHUP (or stopped): $(scene)"
kill -TERM "$pid"
ended
[ $status -eq 0 ] || fail "ignored: exit status after SIGTERM: $status"
[ -s user_data/Window.dat ] || fail "ignored: no Window.dat after SIGTERM"
echo "ok"
