#!/bin/bash
# The X server ends under the running player (a session that ends, a server that dies), on a desktop
# of its own (Xvfb with openbox) for each run, at several moments:
# - the start-up, connected to the display and showing the start-up choice, before any frame;
# - the first moments of the player's connection and of GTK's, after its set-up and after each of
#   the requests it makes as it sets itself up (x_cut_proxy);
# - the title, waiting for keys (the server ended as at a logout);
# - a stage being played (the server killed);
# - a message box open while the game waits for it (a replay that cannot be read);
# - a close asked for (SIGTERM) just before the server ends, and a close under way (Escape, and the
#   server ended once the close has saved the window's place);
# and an X error that Xlib's own handler would answer with exit(), on a connection of the process
# and (inside a GTK error trap, which must still get it) on GTK's (the program abrupt_end); on GTK's
# connection also an error outside any trap (and one that comes in while a GTK trap is open), all
# of them again with GTK started before SDL (GTK's connection then opened first), and again under
# a Japanese locale.
# Each run must end on its own with a status that is not a signal: 4 (an abrupt end) with its line,
# naming the display, on stderr and last in the report, or 0 when the close got to its end first.
# The sanitizer build's player must say nothing else, and the user's files (the window's place, the
# options, a key configuration, a story slot) must be as they were, byte for byte, or, where a close
# was under way, Window.dat as a finished save writes it; nothing new is written. A player whose
# globals were destroyed under its game thread, or that ended through a signal, fails here.
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/desktop.sh"
for program in abrupt_end x_cut_proxy; do
  [ -x "$BUILD/$program" ] || fail "$BUILD/$program is missing (build it)"
done
demo_project "$work/game"
printf 'Direct3D=1\r\nWindowMode=1\r\nBpp=32\r\nExit\r\n' >System.ini
lost_line="ディスプレイとの接続が切れました！"

# The user's files to keep, written by the game itself without a display (SDL's dummy drivers):
# the options (the sound volume up) and a story saved in slot 1, each run closing after its frames
# and writing the window's place; and a key configuration, which the player never writes (the
# default keys, used as a configuration).
setup() {
  PLAYER_CLOSE_AFTER_FRAMES=$1 PLAYER_KEY_SCRIPT=$2 timeout -s KILL 300 "$PLAYER" >"$work/setup.log" 2>&1 ||
    fail "setting up the user's files: status $?: $(cat "$work/setup.log")"
}
setup 200 "$(keys 20:Down 26:Down 32:Down 38:Down 44:Down 50:Z 84:Down 90:Down 96:Z 102:Up 108:Z 116:X)"
setup 300 "$(keys 30:Z 80:Right 110:Right 140:X 190:Z 220:Z 250:Up 280:Z)"
kc=""
for vk in 25 27 26 28 5A 58 43 56 41 53 44 46; do kc="$kc\\x08\\x00\\x00\\x00\\x$vk\\x00\\x00\\x00"; done
printf "$kc\\x0c\\x00\\x00\\x00\\x01\\x00\\x00\\x00\\x01\\x00\\x00\\x00" >user_data/KeyConfig.dat
for f in Window.dat Option.dat KeyConfig.dat story/Story01.dat; do
  [ -s "user_data/$f" ] || fail "no user file $f to keep: $(cd user_data && find . -type f)"
done

# The scene trace ($scenes): "poll mode state sub-state column row" after each frame's update.
scene() { tail -n 1 "$scenes" 2>/dev/null; }
title_takes_keys() { local f; read -ra f < <(scene); [ ${#f[@]} -eq 6 ] && [ "${f[1]} ${f[2]}" = "0 1" ]; }
polled() { [ "$(wc -l 2>/dev/null <"$trace" || echo 0)" -ge "$1" ]; }  # polled COUNT: input polls so far
alive() { ! desktop_ended "$1"; }
# player_pid NAME: the player of that run (the child of the time limit that runs it).
player_pid() { pgrep -P "$(pgrep -f -n "timeout -s KILL [0-9]* env PLAYER_INPUT_TRACE=$work/$1.trace")"; }

# begin NAME [ENV=VALUE...] [-- ARGS...]: a fresh desktop, the user's files noted, and the player on
# it with its traces; its main window's id into $main.
begin() {
  local name=$1 envs=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do envs+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  desktop_up
  rm -rf "$work/before"
  cp -a user_data "$work/before"
  trace="$work/$name.trace"
  scenes="$work/$name.scenes"
  desktop_player "$name" env PLAYER_INPUT_TRACE="$trace" PLAYER_SCENE_TRACE="$scenes" "${envs[@]}" "$PLAYER" "$@"
  main=$(desktop_window "デモゲーム") || fail "$name: no main window: $(cat "$work/$name.log")"
}

# judge NAME ZERO-TOO: the run's end. A lost display ends with 4, its line naming the display on
# stderr and last in the report; with ZERO-TOO (yes) a close was under way: a finished close (0)
# passes as well, and Window.dat may have been saved.
judge() {
  local name=$1 status line="$lost_line ($DISPLAY)"
  status=$(desktop_status "$name")
  [ "$status" != "still running" ] || fail "$name: the player still runs after its display ended"
  [ "$status" -lt 128 ] || fail "$name: ended by signal $((status - 128)): $(tail -40 "$work/$name.log")"
  ! grep -qE 'Sanitizer|runtime error' "$work/$name.log" || fail "$name: sanitizer report: $(head -60 "$work/$name.log")"
  case "$status" in
    4) [ "$(iconv -f CP932 -t UTF-8 Report_Game.txt | tail -n 1 | tr -d '\r')" = "$line" ] ||
         fail "$name: status 4 without the report's line '$line': $(iconv -f CP932 -t UTF-8 Report_Game.txt | tail -5)"
       grep -qxF "$line" "$work/$name.log" || fail "$name: status 4 without the line '$line' on stderr: $(cat "$work/$name.log")" ;;
    0) [ "$2" = yes ] || fail "$name: ended with 0 as if closed: $(cat "$work/$name.log")" ;;
    *) fail "$name: status $status: $(tail -40 "$work/$name.log")" ;;
  esac
  user_files_whole "$name" "$2"
  if [ "$status" = 4 ]; then
    echo "$name: status 4, the report's last line: $(iconv -f CP932 -t UTF-8 Report_Game.txt | tail -n 1 | tr -d '\r')"
  else
    echo "$name: status 0 (the close went through first)"
  fi
}

# user_files_whole NAME SAVED-TOO: the user's files as they were before the run, byte for byte, and
# none new; with SAVED-TOO (yes) Window.dat may be as a finished save writes it: 32 bytes, version
# 819, five fields, a 640 x 480 client area, no strings.
user_files_whole() {
  local f rel saved=$2
  for f in $(cd "$work/before" && find . -type f); do
    [ -f "user_data/$f" ] || fail "$1: $f is gone"
  done
  for f in $(cd user_data && find . -type f ! -name '*.tmp'); do
    rel=${f#./}
    cmp -s "user_data/$rel" "$work/before/$rel" && continue
    [ "$rel" = Window.dat ] && [ "$saved" = yes ] || fail "$1: $rel changed or new"
    set -- "$1" $(od -An -t d4 -v user_data/Window.dat)
    [ "$(stat -c %s user_data/Window.dat)" = 32 ] && [ "$2 $3 $6 $7 $9" = "819 5 640 480 0" ] ||
      fail "$1: Window.dat is not whole: $(od -An -t d4 -v user_data/Window.dat)"
  done
}

# 0. The start-up: connected to the display, the start-up choice (System.ini's Direct3D=2) waits
# for an answer, no frame has run; the server ends as at a logout. Then the single-instance lock
# must be free: a later start (without a display) asks no double-start question.
cp System.ini "$work/System.ini"
sed -i 's/^Direct3D=1/Direct3D=2/' System.ini
begin startup
desktop_settle "$main" >/dev/null || fail "startup: the start-up choice does not answer"
[ ! -e "$scenes" ] || fail "startup: frames ran before the start-up choice was answered: $(scene)"
desktop_end_server TERM
judge startup no
cp "$work/System.ini" System.ini
PLAYER_BOX_LOG="$work/startup.boxes" PLAYER_CLOSE_AFTER_FRAMES=5 timeout -s KILL 300 "$PLAYER" >"$work/later.log" 2>&1 ||
  fail "startup: the start after it ended with $?: $(cat "$work/later.log")"
! grep -q "二重起動" "$work/startup.boxes" 2>/dev/null || fail "startup: the lock was still held: $(cat "$work/startup.boxes")"

# 0b. The first moments of a connection, cut by x_cut_proxy between the program and the server:
# the player's (SDL connects first), and GTK's while it sets itself up (abrupt_end with GTK started
# before anything else), each cut right after its set-up and after every number of requests the
# connection makes (counted in a first run that is not cut: the player's first connection is SDL's
# short look at the display; the start then finds no display, as the proxy serves no other). Every
# cut ends with status 4 and the lost-display line, on stderr and, once the report is open, last
# in it.
desktop_up
rm -rf "$work/before"
cp -a user_data "$work/before"
real_display=$DISPLAY
# through_proxy REQUESTS COMMAND...: the command on a display that breaks after that many requests;
# its stderr into $work/cut.err, the proxy's word into $work/proxy.err; prints the command's status
# and the proxy's display.
through_proxy() {
  local requests=$1 status
  shift
  rm -f "$work/proxy.out" "$work/proxy.err" Report_Game.txt
  "$BUILD/x_cut_proxy" "${real_display#:}" "$requests" >"$work/proxy.out" 2>"$work/proxy.err" &
  proxy=$!
  desktop_until 120 test -s "$work/proxy.out" || fail "cut: the proxy did not start: $(cat "$work/proxy.err")"
  DISPLAY=":$(cat "$work/proxy.out")" env -u SDL_VIDEODRIVER -u PLAYER_HEADLESS timeout -s KILL 300 "$@" \
    >/dev/null 2>"$work/cut.err"
  status=$?
  wait "$proxy"
  echo "$status :$(cat "$work/proxy.out")"
}
for who in player gtk; do
  case $who in
    player) command=("$PLAYER") ;;
    gtk) command=("$BUILD/abrupt_end" gtkfirst-gdktrap) ;;
  esac
  read -r status _ < <(through_proxy 100000 "${command[@]}")
  requests=$(sed -n 's/^closed after \([0-9]*\) requests$/\1/p' "$work/proxy.err")
  [ -n "$requests" ] && [ "$requests" -gt 0 ] || fail "cut $who: no count of its requests: $(cat "$work/proxy.err")"
  for r in $(seq 0 $((requests - 1))); do
    read -r status display < <(through_proxy "$r" "${command[@]}")
    line="$lost_line ($display)"
    [ "$(cat "$work/proxy.err")" = "cut after $r requests" ] || fail "cut $who $r: the proxy: $(cat "$work/proxy.err")"
    [ "$status" = 4 ] || fail "cut $who after $r of its $requests requests: status $status: $(tail -5 "$work/cut.err")"
    grep -qxF "$line" "$work/cut.err" || fail "cut $who $r: not the line '$line' on stderr: $(cat "$work/cut.err")"
    ! grep -qE 'Sanitizer|runtime error' "$work/cut.err" || fail "cut $who $r: sanitizer report: $(head -60 "$work/cut.err")"
    [ "$who" = gtk ] || [ "$(iconv -f CP932 -t UTF-8 Report_Game.txt | tail -n 1 | tr -d '\r')" = "$line" ] ||
      fail "cut $who $r: the report ends $(iconv -f CP932 -t UTF-8 Report_Game.txt | tail -n 3)"
  done
  echo "cut $who: after each of 0 to $((requests - 1)) requests, status 4 with the lost-display line"
done
user_files_whole cut no

# 1. The title, waiting for keys; the server ends as at a logout.
begin title
desktop_until 300 title_takes_keys || fail "title: the title never took keys: $(scene)"
desktop_end_server TERM
judge title no

# 2. A stage being played (two hundred polls in); the server is killed.
begin play -- 'data\stg4\demo.stg4_000'
desktop_until 300 polled 200 || fail "play: the stage does not run"
desktop_end_server KILL
judge play no

# 3. A message box while the game waits for it: the title's "リプレイ" (down four times, decide) is
# given a replay that does not exist, and the error box stays up.
begin box PLAYER_KEY_SCRIPT="20:+Down,22:-Down,24:+Down,26:-Down,28:+Down,30:-Down,32:+Down,34:-Down,44:+Z,46:-Z" \
  PLAYER_FILE_ANSWERS="$work/game/user_data/rpl4/none.rpl4_819"
box=$(desktop_window "エラー") || fail "box: no error box: $(scene)"
desktop_settle "$box" >/dev/null || fail "box: the box does not answer"
alive box || fail "box: the player ended with the box up"
desktop_end_server TERM
judge box no

# 4. A close asked for (SIGTERM to the player) and the server ended right after it.
begin asked
desktop_until 300 title_takes_keys || fail "asked: the title never took keys: $(scene)"
pid=$(player_pid asked) || fail "asked: no player process"
kill -TERM "$pid"
desktop_end_server TERM
judge asked yes

# 5. A close under way: Escape, and once the close has saved the window's place the server is killed
# while the threads end and the window goes.
rm -f user_data/Window.dat
begin closing
desktop_until 300 title_takes_keys || fail "closing: the title never took keys: $(scene)"
for _ in $(seq 12); do
  xdotool windowactivate --sync "$main" key Escape 2>/dev/null
  desktop_until 10 test -s user_data/Window.dat && break
done
[ -s user_data/Window.dat ] || fail "closing: Escape saved no window place"
desktop_end_server KILL
judge closing yes

# 6. A request the X server refuses (BadAtom, code 5, to GetAtomName, request 17), on a connection of
# the process: Xlib's own handler would exit() under the game thread; the process ends with its line.
desktop_up
desktop_player xerror "$BUILD/abrupt_end" xerror
status=$(desktop_status xerror)
[ "$status" = 4 ] || fail "xerror: status $status: $(cat "$work/xerror.log")"
! grep -qE 'Sanitizer|runtime error' "$work/xerror.log" || fail "xerror: sanitizer report: $(head -60 "$work/xerror.log")"
[ "$(iconv -f CP932 -t UTF-8 Report_Game.txt | tail -n 1 | tr -d '\r')" = "X サーバーのエラーで終了します！ (エラー 5, 要求 17.0)" ] ||
  fail "xerror: the report ends $(iconv -f CP932 -t UTF-8 Report_Game.txt | tail -n 3)"
echo "xerror: status 4 with its line"

# abrupt_end_run NAME MODE STATUS: the program in that mode ends (a hang is a failure) with that
# status and without a sanitizer report.
abrupt_end_run() {
  local status
  desktop_player "$1" "$BUILD/abrupt_end" "$2"
  status=$(desktop_status "$1")
  [ "$status" = "$3" ] || fail "$1: status $status: $(cat "$work/$1.log")"
  ! grep -qE 'Sanitizer|runtime error' "$work/$1.log" || fail "$1: sanitizer report: $(head -60 "$work/$1.log")"
}
report_ends() { [ "$(iconv -f CP932 -t UTF-8 Report_Game.txt | tail -n 1 | tr -d '\r')" = "$1" ]; }

# The locale the player's users run it under: GTK, started by the program, then runs in Japanese.
ja_missing=$(LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 locale 2>&1 >/dev/null)
[ -z "$ja_missing" ] || fail "the locale ja_JP.UTF-8 is missing (scripts/install-deps generates it): $ja_missing"

for lang in "" ja_JP.UTF-8; do
  if [ -n "$lang" ]; then export LANG=$lang LC_ALL=$lang; fi
  for first in "" gtkfirst-; do
    name="${lang:+ja-}${first}"
    rm -f locale
    # 7. A refused request on GTK's connection inside a GTK error trap, the error coming in after
    # the trap has closed: it goes to GTK, which takes it as trapped, and the program goes on to its
    # close.
    rm -f trapped
    abrupt_end_run "${name}gdktrap" "${first}gdktrap" 0
    [ "$(cat trapped 2>/dev/null)" = "went on" ] || fail "${name}gdktrap: the program did not go on past the trapped error"
    echo "${name}gdktrap: GTK took the error, status 0"
    [ -z "$lang" ] || [ "$(cat locale 2>/dev/null)" = "$lang" ] ||
      fail "${name}gdktrap: GTK ran under the locale '$(cat locale 2>/dev/null)', not $lang"

    # 8. A refused request on GTK's connection outside any trap (BadAtom, code 5, to DeleteProperty,
    # request 19), and the same coming in while a GTK trap for later requests is open (GTK's own
    # handler then in place): the process ends with its line, as for SDL's connection, in any
    # locale.
    for mode in gdkerror gdkintrap; do
      abrupt_end_run "${name}$mode" "${first}$mode" 4
      report_ends "X サーバーのエラーで終了します！ (エラー 5, 要求 19.0)" ||
        fail "${name}$mode: the report ends $(iconv -f CP932 -t UTF-8 Report_Game.txt | tail -n 3)"
      grep -qxF "X サーバーのエラーで終了します！ (エラー 5, 要求 19.0)" "$work/${name}$mode.log" ||
        fail "${name}$mode: not the line on stderr: $(cat "$work/${name}$mode.log")"
      echo "${name}$mode: status 4 with its line"
    done
  done
done
unset LC_ALL
echo "ok"
