#!/bin/bash
# The real player on a desktop: Xvfb with the openbox window manager, real keys and window actions
# from xdotool and wmctrl, the geometry as the X server and the window manager report it, and
# pictures of the screen (kept in BUILD/e2e-pictures):
# - the System.ini box and the double-start box show their Japanese texts and are answered with
#   their buttons (desktop_system_ini_box.png, desktop_double_start_box.png);
# - the start-up dialog sits 133 x 104 pixels right of and below the main window's corner, with the
#   pointer on "ゲーム開始" (desktop_boot_dialog.png); full screen covers the screen
#   (desktop_full_screen.png);
# - the ranking-name dialog has no title bar, sits over the main window with the pointer on it
#   (desktop_name_dialog.png), and the game runs on after it without a click;
# - a closed window comes back where it was left, ten times; WindowMode=2 maximises and resizes
#   with the picture scaled (desktop_maximised.png, desktop_resized.png);
# - one tap of F1 in play asks once for the replay file (desktop_replay_save.png);
# - a window closed from outside (xdotool windowclose) ends the program through its shutdown.
set -u
. "$(dirname "$0")/lib/common.sh"
for tool in Xvfb openbox xdotool wmctrl xwininfo xprop import convert; do
  command -v $tool >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done
pictures="$BUILD/e2e-pictures"
mkdir -p "$pictures"
demo_project "$work/game"

# --- the desktop: a display number of its own, a window manager on it ---
pids=()
cleanup() {
  exec 2>/dev/null
  for p in "${pids[@]}"; do kill -9 "$p"; done
  rm -rf "$work"
}
trap cleanup EXIT
exec 7>"$work/display"
Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 400); do [ -s "$work/display" ] && break; sleep 0.05; done
exec 7>&-
export DISPLAY=":$(cat "$work/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 400); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"
# GTK without a session bus or settings daemon, quietly.
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

# --- helpers ---
start() {  # start NAME [ARGS...]: the player in the background, its status into $work/NAME.status
  local name=$1
  shift
  (env -u SDL_VIDEODRIVER -u PLAYER_HEADLESS timeout -s KILL 120 "$PLAYER" "$@" >"$work/$name.log" 2>&1
   echo $? >"$work/$name.status") &
  pids+=($!)
}
finished() {  # finished NAME: waits (up to 60 s) for the player's end; prints its status
  for _ in $(seq 600); do [ -s "$work/$1.status" ] && { cat "$work/$1.status"; return; }; sleep 0.1; done
  echo "still running"
}
windows() { xdotool search --onlyvisible --classname player 2>/dev/null; }
name_of() { xdotool getwindowname "$1" 2>/dev/null; }
find_window() {  # find_window TITLE [EXCEPT]: a shown window of the program with that title (polls 30 s)
  for _ in $(seq 300); do
    for w in $(windows); do
      [ "$w" != "${2:-}" ] && [ "$(name_of "$w")" = "$1" ] && { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
gone() {  # gone ID: waits (10 s) until the window is no longer shown
  for _ in $(seq 100); do windows | grep -qx "$1" || return 0; sleep 0.1; done
  return 1
}
geometry() {  # geometry ID: "frame-x frame-y client-width client-height" as the X server has them
  xwininfo -id "$1" | awk '/Absolute upper-left X/{ax=$NF} /Absolute upper-left Y/{ay=$NF}
    /Relative upper-left X/{rx=$NF} /Relative upper-left Y/{ry=$NF} /Width:/{w=$NF} /Height:/{h=$NF}
    END{print ax-rx, ay-ry, w, h}'
}
pointer() { xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/'; }
# A key held over several input polls of the game, then let go for as long.
tap() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; sleep 0.2; }
shot() { sleep 0.5; import -window root "$pictures/$1"; }
pixel() { convert "$pictures/$1" -crop "1x1+$2+$3" txt:- | grep -o '#[0-9A-F]\{6\}'; }
client_origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}'; }
polls() { wc -l 2>/dev/null <"$1" || echo 0; }
# more_polls FILE N: waits (up to 30 s) until the game has polled its input N more times.
more_polls() {
  local start
  start=$(polls "$1")
  for _ in $(seq 300); do [ "$(polls "$1")" -ge $((start + $2)) ] && return 0; sleep 0.1; done
  fail "the game stopped polling its input"
}
read -r screen_w screen_h < <(xdotool getdisplaygeometry)

# 1. No System.ini: its box, then the start-up question (the project leaves the renderer open),
# then full screen (the project's default window mode).
mv System.ini System.ini.demo
start first
box=$(find_window "エラー") || fail "no System.ini box"
shot desktop_system_ini_box.png
xdotool windowactivate --sync "$box" key Return  # its one button, OK
dialog=$(find_window "デモゲーム") || fail "no start-up dialog after the box"
xdotool windowactivate --sync "$dialog" key Return  # the default button, "ゲーム開始"
main=$(find_window "デモゲーム" "$dialog") || fail "no main window"
sleep 1
read -r x y w h < <(geometry "$main")
[ "$x $y $w $h" = "0 0 $screen_w $screen_h" ] || fail "full screen is $x $y $w $h, not the whole $screen_w x $screen_h screen"
grep -q "^Mode : Fullscreen" Report_Game.txt || fail "report: $(grep Mode Report_Game.txt)"
shot desktop_full_screen.png
# The 4:3 picture fills the 5:4 screen's width: black bands above and below, the game between.
[ "$(pixel desktop_full_screen.png 640 10)" = "#000000" ] || fail "no band above the picture"
[ "$(pixel desktop_full_screen.png 640 1014)" = "#000000" ] || fail "no band below the picture"
[ "$(pixel desktop_full_screen.png 640 980)" != "#000000" ] || fail "the picture does not reach its bottom edge"
xdotool key Escape
[ "$(finished first)" = 0 ] || fail "full screen run: $(cat "$work/first.log")"
iconv -f CP932 -t UTF-8 Report_Game.txt | grep -q "^System.ini の読み込みに失敗しました！" || fail "the box was not the System.ini one"

# 2. The start-up dialog over the main window, a window this time.
printf 'Direct3D=2\r\nWindowMode=1\r\nBpp=32\r\nExit\r\n' >System.ini
rm -f user_data/Window.dat
export PLAYER_INPUT_TRACE="$work/trace2"
start second
unset PLAYER_INPUT_TRACE
dialog=$(find_window "デモゲーム") || fail "no start-up dialog"
read -r dx dy _ _ < <(geometry "$dialog")
read -r px py < <(pointer)
shot desktop_boot_dialog.png
xdotool windowactivate --sync "$dialog" key Return
main=$(find_window "デモゲーム" "$dialog") || fail "no main window"
sleep 0.5
read -r mx my mw mh < <(geometry "$main")
[ "$mw $mh" = "640 480" ] || fail "client area $mw x $mh"
[ $((dx - mx)) -eq 133 ] && [ $((dy - my)) -eq 104 ] ||
  fail "start-up dialog at $dx $dy, main window at $mx $my: not 133, 104 apart"
[ $((px - dx)) -eq 181 ] && [ $((py - dy)) -eq 198 ] || fail "pointer at $px $py, dialog at $dx $dy"

# The ranking-name dialog of the option screen: down to "オプション", decide, down to the name.
more_polls "$work/trace2" 60
for _ in 1 2 3 4 5; do tap Down; done
tap z
more_polls "$work/trace2" 60
for _ in 1 2 3 4; do tap Down; done
tap z
named=""
for _ in $(seq 100); do
  for w in $(windows); do [ "$w" != "$main" ] && [ -z "$(name_of "$w")" ] && named=$w; done
  [ -n "$named" ] && break
  sleep 0.1
done
[ -n "$named" ] || fail "no name dialog"
sleep 0.5
read -r nx ny _ _ < <(geometry "$named")
read -r px py < <(pointer)
[ "$(xprop -id "$named" _NET_FRAME_EXTENTS)" = "_NET_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0" ] ||
  fail "the caption-less name dialog got a frame: $(xprop -id "$named" _NET_FRAME_EXTENTS)"
[ $((nx - mx)) -eq 240 ] && [ $((ny - my)) -eq 220 ] || fail "name dialog at $nx $ny, main window at $mx $my"
[ $((px - nx)) -eq 80 ] && [ $((py - ny)) -eq 65 ] || fail "pointer at $px $py, name dialog at $nx $ny"
shot desktop_name_dialog.png
xdotool type --delay 50 XYZ
xdotool key Return
gone "$named" || fail "the name dialog stayed"
sleep 0.5
[ "$(xdotool getactivewindow)" = "$main" ] || fail "the main window did not get the keyboard back"
# Without a click the game takes keys again: "もどる" and decide lead back to the title, which
# writes the options with the name typed.
tap Down
tap z
for _ in $(seq 50); do grep -q XYZ user_data/Option.dat 2>/dev/null && break; sleep 0.1; done
grep -q XYZ user_data/Option.dat || fail "the game took no keys after the name dialog (or lost the name)"
# Moved by the user, then closed from outside: the shutdown saves where the window is.
xdotool windowmove "$main" 150 120
sleep 1
read -r left top _ _ < <(geometry "$main")
xdotool windowclose "$main"
[ "$(finished second)" = 0 ] || fail "closed from outside, the program did not end in order: status $(cat "$work/second.status" 2>/dev/null)"
set -- $(od -An -t d4 -v user_data/Window.dat)
[ "$3 $4 $5 $6" = "$left $top 640 480" ] || fail "Window.dat $* for a window at $left $top"

# 3. Ten starts: the window comes back where it was left. A second copy asks first.
printf 'Direct3D=1\r\nWindowMode=1\r\nBpp=32\r\nExit\r\n' >System.ini
for n in $(seq 10); do
  start "run$n"
  main=$(find_window "デモゲーム") || fail "start $n: no window"
  sleep 0.3
  read -r x y w h < <(geometry "$main")
  [ "$x $y $w $h" = "$left $top 640 480" ] || fail "start $n: window at $x $y ($w x $h), left at $left $top"
  if [ "$n" = 1 ]; then
    start double
    box=$(find_window "二重起動") || fail "no double-start question"
    shot desktop_double_start_box.png
    xdotool windowactivate --sync "$box" key alt+n  # "いいえ"
    [ "$(finished double)" = 0 ] || fail "the second copy answered No: $(cat "$work/double.log")"
    [ ! -s "$work/run1.status" ] || fail "the first copy ended after No"
  fi
  xdotool windowactivate --sync "$main" key Escape
  [ "$(finished "run$n")" = 0 ] || fail "start $n ended with $(cat "$work/run$n.status")"
done

# 4. WindowMode=2: a frame the user maximises and resizes; the picture follows.
printf 'Direct3D=1\r\nWindowMode=2\r\nBpp=32\r\nExit\r\n' >System.ini
start sizable
main=$(find_window "デモゲーム") || fail "no resizable window"
sleep 0.5
wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz
sleep 1.5
read -r x y w h < <(geometry "$main")
[ "$w" -gt 1200 ] && [ "$h" -gt 900 ] || fail "maximised to $w x $h"
shot desktop_maximised.png
# The title's blue backdrop reaches the client area's bottom-right corner.
read -r cx cy < <(client_origin "$main")
[ "$(pixel desktop_maximised.png $((cx + w - 5)) $((cy + h - 5)))" != "#000000" ] || fail "picture not scaled to the maximised window"
wmctrl -i -r "$main" -b remove,maximized_vert,maximized_horz
sleep 1
xdotool windowsize "$main" 800 600
sleep 1.5
read -r x y w h < <(geometry "$main")
[ "$w $h" = "800 600" ] || fail "resized to $w x $h"
shot desktop_resized.png
read -r cx cy < <(client_origin "$main")
[ "$(pixel desktop_resized.png $((cx + 795)) $((cy + 595)))" != "#000000" ] || fail "picture not scaled to 800 x 600"
xdotool windowactivate --sync "$main" key Escape
[ "$(finished sizable)" = 0 ] || fail "resizable run"
set -- $(od -An -t d4 -v user_data/Window.dat)
[ "$5 $6 $7" = "800 600 0" ] || fail "Window.dat after resizing: $*"

# 5. One tap of F1 in play asks once for the replay file; after the dialog the game runs on.
printf 'Direct3D=1\r\nWindowMode=1\r\nBpp=32\r\nExit\r\n' >System.ini
rm -f user_data/Window.dat
export PLAYER_INPUT_TRACE="$work/trace"
start play 'data\stg4\demo.stg4_000'
unset PLAYER_INPUT_TRACE
main=$(find_window "デモゲーム") || fail "no window for play"
for _ in $(seq 300); do [ "$(polls "$work/trace")" -gt 200 ] && break; sleep 0.1; done
tap F1
chooser=$(find_window "リプレイファイルの保存") || fail "no replay save dialog"
shot desktop_replay_save.png
sleep 1
xdotool windowactivate --sync "$chooser" key Escape
gone "$chooser" || fail "the replay save dialog stayed"
sleep 2
for w in $(windows); do [ "$(name_of "$w")" != "リプレイファイルの保存" ] || fail "a second replay save dialog"; done
[ "$(xdotool getactivewindow)" = "$main" ] || fail "the main window did not get the keyboard back"
before=$(polls "$work/trace")
sleep 1
[ "$(polls "$work/trace")" -gt $((before + 10)) ] || fail "the game stands still after the dialog"
xdotool windowclose "$main"
[ "$(finished play)" = 0 ] || fail "play run: $(cat "$work/play.status")"
echo "ok (pictures in $pictures)"
