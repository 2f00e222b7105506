# Sourced after common.sh by the end-to-end scripts that run the real player on a desktop of its
# own: Xvfb on a free display with the openbox window manager, and the helpers below. Nothing here
# waits a fixed time for the program: each check is tried again every tenth of a second until it
# holds, for generous limits, so a slow machine only takes longer.

# The programs are started from the game's folder: their paths must not depend on where the
# script was started.
PLAYER=$(realpath "$PLAYER")
BUILD=$(realpath "$BUILD")

# desktop_up TOOL...: checks that the tools are there, then brings up the desktop (DISPLAY is set);
# it and every program started with desktop_player are ended on exit. Called again, it brings up
# another desktop on another display (the one before may have been ended with desktop_end_server).
desktop_pids=()
desktop_server=
desktop_up() {
  local tool attempt wm
  for tool in Xvfb openbox xdotool wmctrl xprop "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
  done
  trap desktop_down EXIT
  # A busy machine can be slow to bring either up: each is waited for generously, the window
  # manager started again once if it ended, and what they said is shown when they never come.
  exec 7>"$work/display"
  Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  desktop_server=$!
  desktop_pids+=($!)
  for _ in $(seq 1200); do [ -s "$work/display" ] && break; sleep 0.05; done
  exec 7>&-
  [ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
  export DISPLAY=":$(cat "$work/display")"
  for attempt in 1 2; do
    openbox >"$work/openbox.log" 2>&1 &
    wm=$!
    desktop_pids+=($wm)
    for _ in $(seq 1200); do desktop_wm_running && break; kill -0 $wm 2>/dev/null || break; sleep 0.05; done
    desktop_wm_running && break
  done
  desktop_wm_running || { cat "$work/openbox.log"; fail "openbox did not start"; }
  # GTK without a session bus or settings daemon, quietly.
  export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
}
# desktop_end_server [SIGNAL]: ends the X server of the last desktop_up under whatever runs on it
# (TERM, the default, as a session's end does; KILL as a crash of the server does) and returns once
# it has gone.
desktop_end_server() {
  kill -"${1:-TERM}" "$desktop_server" 2>/dev/null
  wait "$desktop_server" 2>/dev/null
}
desktop_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
desktop_down() {
  local p
  exec 2>/dev/null
  for p in "${desktop_pids[@]}"; do kill -9 "$p"; done
  rm -rf "$work"
}

# desktop_player NAME COMMAND [ARGS...]: the command on the desktop in the background (not
# display-less, no scripted answers), its output into $work/NAME.log and its exit status into
# $work/NAME.status.
desktop_player() {
  local name=$1
  shift
  # (A copy ended from outside, as the double-start question's Yes ends one, is no news here.)
  # (The time limit only ends a program that hangs: on a busy machine a run can take minutes.)
  (env -u SDL_VIDEODRIVER -u PLAYER_HEADLESS timeout -s KILL 900 "$@" >"$work/$name.log" 2>&1
   echo $? >"$work/$name.status") 2>/dev/null &
  desktop_pids+=($!)
}
# desktop_status NAME: waits (up to 180 s) for the end of what desktop_player started; prints its
# exit status, or "still running".
desktop_status() {
  for _ in $(seq 1800); do [ -s "$work/$1.status" ] && { cat "$work/$1.status"; return; }; sleep 0.1; done
  echo "still running"
}
desktop_ended() { [ -s "$work/$1.status" ]; }  # desktop_ended NAME: it has ended, now
# desktop_quit NAME ID: Escape to the program's window until the program has ended (a window that
# has not yet taken the keyboard can miss a key); prints its exit status as desktop_status does.
desktop_quit() {
  for _ in $(seq 12); do
    xdotool windowactivate --sync "$2" key Escape 2>/dev/null
    desktop_until 10 desktop_ended "$1" && break
  done
  desktop_status "$1"
}

# desktop_until SECONDS COMMAND...: true as soon as the command succeeds.
desktop_until() { wait_for "$@"; }
# The shown windows of the player and of the programs that show its boxes (class "player" or the
# probe's name).
desktop_windows() { xdotool search --onlyvisible --classname "${1:-player}" 2>/dev/null; }
desktop_shown() { desktop_windows "${2:-player}" | grep -qx "$1"; }  # desktop_shown ID [CLASS]
# desktop_window TITLE [CLASS] [EXCEPT]: a shown window with that title (polls 180 s).
desktop_window() {
  local w
  for _ in $(seq 1800); do
    for w in $(desktop_windows "${2:-player}"); do
      [ "$w" != "${3:-}" ] && [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# desktop_settle ID: returns once the window's client has handled everything sent to it so far
# (the x_settle program of the build); false when the window is gone or its client does not answer.
desktop_settle() { "$BUILD/x_settle" "$1"; }
# desktop_wm_close ID: the window manager's close (as its close button does) of a window that is
# to stay, and a round trip through the window manager behind it, so the close has gone out to the
# window's client when it returns.
desktop_wm_close() {
  wmctrl -i -r "$1" -b remove,above
  desktop_until 120 desktop_not_above "$1" || fail "window $1 is gone, or the window manager does not answer"
  wmctrl -i -c "$1"
  wmctrl -i -r "$1" -b add,above
  desktop_until 120 desktop_above "$1" || fail "window $1 is gone, or the window manager does not answer"
}
desktop_above() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE; }
desktop_not_above() { xprop -id "$1" _NET_WM_STATE >/dev/null 2>&1 && ! desktop_above "$1"; }
