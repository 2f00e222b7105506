#!/bin/bash
# The real player on a desktop: Xvfb with the openbox window manager, real keys and window actions
# from xdotool and wmctrl, the geometry as the X server and the window manager report it, and
# pictures of the screen (kept in BUILD/e2e-pictures):
# - the System.ini box and the double-start box show their Japanese texts and are answered with
#   their buttons (desktop_system_ini_box.png, desktop_double_start_box.png);
# - the start-up dialog sits 133 x 104 pixels right of and below the main window's corner, with the
#   pointer on "ゲーム開始" (desktop_boot_dialog.png); full screen covers the screen
#   (desktop_full_screen.png), and a dialog shows above it where the game's screen puts it
#   (desktop_full_screen_dialog.png);
# - the ranking-name dialog has no title bar, sits over the main window with the pointer on it
#   (desktop_name_dialog.png), and the game runs on after it without a click;
# - a closed window comes back where it was left, ten times; WindowMode=2 maximises and resizes
#   with the picture scaled (desktop_maximised.png, desktop_resized.png);
# - F1 in play, let go only once the replay save dialog is up, asks once for the replay file
#   (desktop_replay_save.png), and the game runs on after it;
# - a window closed from outside (xdotool windowclose) ends the program through its shutdown.
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/desktop.sh"
pictures="$BUILD/e2e-pictures"
mkdir -p "$pictures"
demo_project "$work/game"

# --- the desktop: a display number of its own, a window manager on it ---
desktop_up xwininfo import convert

# --- helpers ---
start() {  # start NAME [ARGS...]: the player in the background, its status into $work/NAME.status
  local name=$1
  shift
  desktop_player "$name" "$PLAYER" "$@"
}
finished() { desktop_status "$1"; }  # finished NAME: waits for the player's end; prints its status
windows() { desktop_windows; }
name_of() { xdotool getwindowname "$1" 2>/dev/null; }
find_window() { desktop_window "$1" player "${2:-}"; }  # find_window TITLE [EXCEPT] (polls 180 s)
gone() {  # gone ID: waits (120 s) until the window is no longer shown
  for _ in $(seq 1200); do windows | grep -qx "$1" || return 0; sleep 0.1; done
  return 1
}
geometry() {  # geometry ID: "frame-x frame-y client-width client-height" as the X server has them
  xwininfo -id "$1" | awk '/Absolute upper-left X/{ax=$NF} /Absolute upper-left Y/{ay=$NF}
    /Relative upper-left X/{rx=$NF} /Relative upper-left Y/{ry=$NF} /Width:/{w=$NF} /Height:/{h=$NF}
    END{print ax-rx, ay-ry, w, h}'
}
pointer() { xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/'; }
until_ok() { desktop_until "$@"; }  # until_ok SECONDS COMMAND...: true as soon as the command succeeds
at() { [ "$(geometry "$1")" = "$2" ]; }                       # at ID "X Y W H"
pointer_at() { [ "$(pointer)" = "$1" ]; }                      # pointer_at "X Y"
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# The window manager has framed the window (it sets the frame's extents then).
framed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =; }
# above LOWER UPPER: the window manager stacks UPPER above LOWER.
above() {
  xprop -root _NET_CLIENT_LIST_STACKING | tr -d , |
    grep -q " $(printf '0x%x' "$1") \(.* \)*$(printf '0x%x' "$2")\( \|$\)"
}
# shot PICTURE ID: a picture only kept for people, once the window's client has handled what it was
# sent (its painting too).
shot() { "$BUILD/x_settle" "$2" >/dev/null 2>&1; import -window root "$pictures/$1"; }
snap() { import -window root "$pictures/$1"; }
pixel() { convert "$pictures/$1" -crop "1x1+$2+$3" txt:- | grep -o '#[0-9A-F]\{6\}'; }
client_origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}'; }
polls() { wc -l 2>/dev/null <"$1" || echo 0; }
polled() { [ "$(polls "$1")" -ge "$2" ]; }  # polled FILE COUNT
# The game's last input poll as its trace has it: poll, direction bits, direction, button bits.
# seen FIELD MASK 1|0: that poll had (1) or had not (0) the input.
seen() {
  local f
  read -ra f < <(tail -n 1 "$trace" 2>/dev/null)
  [ ${#f[@]} -eq 4 ] && [ $(((f[$1 - 1] & $2) != 0)) = "$3" ]
}
last_poll() { tail -n 1 "$trace" 2>/dev/null | cut -d' ' -f1; }
# tap KEY FIELD MASK: the key is held until a poll of the game sees it, then let go until one sees
# it up (Up and Down are direction bits 4 and 8, z is button bit 1).
tap() {
  local try
  for try in $(seq 12); do
    # A key pressed while the window manager has not yet given the main window the keyboard back
    # goes elsewhere: it is let go unseen and pressed again.
    xdotool windowactivate --sync "$main" 2>/dev/null
    xdotool keydown "$1"
    until_ok 10 seen "$2" "$3" 1 && break
    xdotool keyup "$1"
    [ "$try" -lt 12 ] || fail "the game never saw $1"
  done
  xdotool keyup "$1"
  until_ok 120 seen "$2" "$3" 0 || fail "the game never saw $1 let go"
}
# The scene trace ($scenes) has a line after each frame's update: poll, mode, state, sub-state,
# and the menu cursor's column and row. The title is mode 0 and takes keys in its state 1; the
# option screen is mode 5 and takes them in state 1, sub-state 1 (before that each fades in and
# lets keys pass unseen).
scene() { tail -n 1 "$scenes" 2>/dev/null; }
scene_field() { local f; read -ra f < <(scene); [ ${#f[@]} -eq 6 ] && echo "${f[$1]}"; }
menu_takes_keys() {  # menu_takes_keys MODE SUB-STATE
  local f
  read -ra f < <(scene)
  [ ${#f[@]} -eq 6 ] && [ "${f[1]} ${f[2]} ${f[3]}" = "$1 1 $2" ]
}
scene_after() { [ "$(scene_field 0)" -ge "$1" ] 2>/dev/null; }  # scene_after POLL: updated past it
in_mode() { [ "$(scene_field 1)" = "$1" ]; }
# cursor_to MODE SUB-STATE ROW: Up or Down until the menu's cursor stands on the row. A key held
# long enough repeats, and on a busy machine it can be held that long before it is let go, so
# each key is followed by a look at where the cursor went (after the update of the poll that saw
# the key up, by which every move it made is done).
cursor_to() {
  local row
  for _ in $(seq 40); do
    until_ok 120 menu_takes_keys "$1" "$2" || fail "the menu of mode $1 takes no keys: $(scene)"
    row=$(scene_field 5)
    [ "$row" = "$3" ] && return 0
    if [ "$row" -lt "$3" ]; then tap Down 2 8; else tap Up 2 4; fi
    until_ok 120 scene_after "$(last_poll)" || fail "the game stopped after a key: $(scene)"
  done
  fail "the cursor of mode $1 never came to row $3: $(scene)"
}
# The ranking-name dialog of the option screen: "オプション" on the title, decide, the name on the
# option screen, decide; its window (the one shown without a title) into $named. The last decide
# is let go in the dialog: the game waits for the dialog and polls nothing meanwhile.
open_name_dialog() {  # open_name_dialog MAIN
  local w
  cursor_to 0 0 5
  tap z 4 1
  until_ok 120 in_mode 5 || fail "decide on the title did not lead to the option screen: $(scene)"
  cursor_to 5 1 4
  xdotool windowactivate --sync "$1" 2>/dev/null
  xdotool keydown z
  until_ok 120 seen 4 1 1 || fail "the game never saw z"
  xdotool keyup z
  for _ in $(seq 1200); do
    for w in $(windows); do
      [ "$w" != "$1" ] && [ -z "$(name_of "$w")" ] && framed "$w" && { named=$w; return 0; }
    done
    sleep 0.1
  done
  fail "no name dialog (the game's last update: $(scene))"
}
# dismiss ID [KEY]: Escape (or the key) to the window until it has gone (a window still setting up
# may miss a key).
dismiss() {
  for _ in $(seq 12); do
    xdotool windowactivate --sync "$1" key "${2:-Escape}" 2>/dev/null
    for _ in $(seq 100); do windows | grep -qx "$1" || return 0; sleep 0.1; done
  done
  return 1
}
# quit NAME ID: Escape to the main window until the program has ended (a window that has not yet
# taken the keyboard may miss it); prints its exit status.
quit() {
  for _ in $(seq 12); do
    xdotool windowactivate --sync "$2" key Escape 2>/dev/null
    until_ok 10 test -s "$work/$1.status" && break
  done
  finished "$1"
}
read -r screen_w screen_h < <(xdotool getdisplaygeometry)

# 1. No System.ini: its box, then the start-up question (the project leaves the renderer open),
# then full screen (the project's default window mode).
mv System.ini System.ini.demo
trace="$work/trace1"
scenes="$work/scenes1"
PLAYER_INPUT_TRACE=$trace PLAYER_SCENE_TRACE=$scenes start first
box=$(find_window "エラー") || fail "no System.ini box (the player: $(cat "$work/first.status" 2>/dev/null) $(cat "$work/first.log"))"
shot desktop_system_ini_box.png "$box"
dismiss "$box" Return || fail "the System.ini box stayed"  # its one button, OK
dialog=$(find_window "デモゲーム") || fail "no start-up dialog after the box"
dismiss "$dialog" Return || fail "the start-up dialog stayed"  # the default button, "ゲーム開始"
main=$(find_window "デモゲーム" "$dialog") || fail "no main window"
until_ok 120 at "$main" "0 0 $screen_w $screen_h" ||
  fail "full screen is $(geometry "$main"), not the whole $screen_w x $screen_h screen"
grep -q "^Mode : Fullscreen" Report_Game.txt || fail "report: $(grep Mode Report_Game.txt)"
# The 4:3 picture fills the 5:4 screen's width: black bands above and below, the game between.
full_screen_picture() {
  snap desktop_full_screen.png
  [ "$(pixel desktop_full_screen.png 640 10)" = "#000000" ] && [ "$(pixel desktop_full_screen.png 640 1014)" = "#000000" ] &&
    [ "$(pixel desktop_full_screen.png 640 980)" != "#000000" ]
}
until_ok 120 full_screen_picture || fail "no black band above and below the picture, or the picture does not reach its bottom edge"
# A dialog over the full-screen game, at (240, 220) of the game's 640 x 480 screen: the screen is
# shown doubled below a 32-pixel band, so at (480, 472) of the desktop, with the pointer on it.
open_name_dialog "$main"
until_ok 120 at "$named" "480 472 192 97" || fail "full-screen name dialog at $(geometry "$named")"
until_ok 120 pointer_at "560 537" || fail "pointer at $(pointer) over the full-screen name dialog"
until_ok 120 active "$named" || fail "the name dialog does not have the keyboard"
above "$main" "$named" || fail "the name dialog is not above the full-screen window: $(xprop -root _NET_CLIENT_LIST_STACKING)"
shot desktop_full_screen_dialog.png "$named"
dismiss "$named" Return || fail "the full-screen name dialog stayed"
until_ok 120 active "$main" || fail "the full-screen window did not get the keyboard back"
[ "$(quit first "$main")" = 0 ] || fail "full screen run ended with $(cat "$work/first.status" 2>/dev/null): $(cat "$work/first.log")"
iconv -f CP932 -t UTF-8 Report_Game.txt | grep -q "^System.ini の読み込みに失敗しました！" || fail "the box was not the System.ini one"

# 2. The start-up dialog over the main window, a window this time.
printf 'Direct3D=2\r\nWindowMode=1\r\nBpp=32\r\nExit\r\n' >System.ini
rm -f user_data/Window.dat
trace="$work/trace2"
scenes="$work/scenes2"
PLAYER_INPUT_TRACE=$trace PLAYER_SCENE_TRACE=$scenes start second
dialog=$(find_window "デモゲーム") || fail "no start-up dialog"
until_ok 120 framed "$dialog" || fail "the start-up dialog has no frame"
read -r dx dy _ _ < <(geometry "$dialog")
until_ok 120 pointer_at "$((dx + 181)) $((dy + 198))" || fail "pointer at $(pointer), start-up dialog at $dx $dy"
shot desktop_boot_dialog.png "$dialog"
dismiss "$dialog" Return || fail "the start-up dialog stayed"
main=$(find_window "デモゲーム" "$dialog") || fail "no main window"
until_ok 120 at "$main" "$((dx - 133)) $((dy - 104)) 640 480" ||
  fail "start-up dialog at $dx $dy, main window $(geometry "$main"): not 133, 104 apart with a 640 x 480 client area"
read -r mx my _ _ < <(geometry "$main")

# The ranking-name dialog of the option screen.
open_name_dialog "$main"
[ "$(xprop -id "$named" _NET_FRAME_EXTENTS)" = "_NET_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0" ] ||
  fail "the caption-less name dialog got a frame: $(xprop -id "$named" _NET_FRAME_EXTENTS)"
until_ok 120 at "$named" "$((mx + 240)) $((my + 220)) 192 97" || fail "name dialog at $(geometry "$named"), main window at $mx $my"
until_ok 120 pointer_at "$((mx + 320)) $((my + 285))" || fail "pointer at $(pointer), main window at $mx $my"
until_ok 120 active "$named" || fail "the name dialog does not have the keyboard"
shot desktop_name_dialog.png "$named"
# The z held until the game saw it may have auto-repeated into the field once the dialog took the
# keyboard on a slow machine: empty the field before typing the name.
xdotool key --delay 50 ctrl+a BackSpace
xdotool type --delay 50 XYZ
dismiss "$named" Return || fail "the name dialog stayed"
until_ok 120 active "$main" || fail "the main window did not get the keyboard back"
# Without a click the game takes keys again: "もどる" and decide lead back to the title, which
# writes the options with the name typed.
cursor_to 5 1 5
tap z 4 1
until_ok 120 in_mode 0 || fail "the game took no keys after the name dialog: $(scene)"
grep -qs XYZ user_data/Option.dat || fail "the options lost the name: $(od -c user_data/Option.dat | head -5)"
# Moved by the user, then closed from outside: the shutdown saves where the window is.
xdotool windowmove "$main" 150 120
until_ok 120 at "$main" "150 120 640 480" || fail "moved to $(geometry "$main"), not 150 120"
xdotool windowclose "$main"
[ "$(finished second)" = 0 ] || fail "closed from outside, the program did not end in order: status $(cat "$work/second.status" 2>/dev/null)"
set -- $(od -An -t d4 -v user_data/Window.dat)
[ "$3 $4 $5 $6" = "150 120 640 480" ] || fail "Window.dat $* for a window at 150 120"

# 3. Ten starts: the window comes back where it was left. A second copy asks first.
printf 'Direct3D=1\r\nWindowMode=1\r\nBpp=32\r\nExit\r\n' >System.ini
for n in $(seq 10); do
  start "run$n"
  main=$(find_window "デモゲーム") || fail "start $n: no window"
  until_ok 120 at "$main" "150 120 640 480" || fail "start $n: window at $(geometry "$main"), left at 150 120"
  if [ "$n" = 1 ]; then
    start double
    box=$(find_window "二重起動") || fail "no double-start question"
    shot desktop_double_start_box.png "$box"
    xdotool windowactivate --sync "$box" key alt+n  # "いいえ"
    [ "$(finished double)" = 0 ] || fail "the second copy answered No: $(cat "$work/double.log")"
    [ ! -s "$work/run1.status" ] || fail "the first copy ended after No"
  fi
  [ "$(quit "run$n" "$main")" = 0 ] || fail "start $n ended with $(cat "$work/run$n.status")"
done

# 4. WindowMode=2: a frame the user maximises and resizes; the picture follows.
printf 'Direct3D=1\r\nWindowMode=2\r\nBpp=32\r\nExit\r\n' >System.ini
start sizable
main=$(find_window "デモゲーム") || fail "no resizable window"
until_ok 120 framed "$main" || fail "the resizable window has no frame"
wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz
big() { read -r _ _ w h < <(geometry "$main"); [ "$w" -gt 1200 ] && [ "$h" -gt 900 ]; }
until_ok 120 big || fail "maximised to $(geometry "$main")"
# The title's blue backdrop reaches the client area's bottom-right corner.
corner_drawn() {  # corner_drawn PICTURE: the game's picture fills the client area
  local cx cy w h
  read -r cx cy < <(client_origin "$main")
  read -r _ _ w h < <(geometry "$main")
  snap "$1"
  [ "$(pixel "$1" $((cx + w - 5)) $((cy + h - 5)))" != "#000000" ]
}
until_ok 120 corner_drawn desktop_maximised.png || fail "picture not scaled to the maximised window"
wmctrl -i -r "$main" -b remove,maximized_vert,maximized_horz
restored() { read -r _ _ w h < <(geometry "$main"); [ "$w $h" = "640 480" ]; }
until_ok 120 restored || fail "restored to $(geometry "$main")"
xdotool windowsize "$main" 800 600
sized() { read -r _ _ w h < <(geometry "$main"); [ "$w $h" = "800 600" ]; }
until_ok 120 sized || fail "resized to $(geometry "$main")"
until_ok 120 corner_drawn desktop_resized.png || fail "picture not scaled to 800 x 600"
[ "$(quit sizable "$main")" = 0 ] || fail "resizable run"
set -- $(od -An -t d4 -v user_data/Window.dat)
[ "$5 $6 $7" = "800 600 0" ] || fail "Window.dat after resizing: $*"

# 5. F1 held until the replay save dialog is up and let go in it: one dialog; after it the game
# runs on without a click.
printf 'Direct3D=1\r\nWindowMode=1\r\nBpp=32\r\nExit\r\n' >System.ini
rm -f user_data/Window.dat
trace="$work/trace"
PLAYER_INPUT_TRACE=$trace start play 'data\stg4\demo.stg4_000'
main=$(find_window "デモゲーム") || fail "no window for play"
# Two hundred polls in, play has recorded input (F1 is refused until it has).
until_ok 300 polled "$trace" 200 || fail "the stage does not run"
xdotool keydown F1
chooser=$(find_window "リプレイファイルの保存") || fail "no replay save dialog"
xdotool keyup F1
shot desktop_replay_save.png "$chooser"
dismiss "$chooser" || fail "the replay save dialog stayed"
# A second request would come at the game's next poll and stop it there.
again=$(($(polls "$trace") + 60))
for _ in $(seq 1200); do
  for w in $(windows); do [ "$(name_of "$w")" != "リプレイファイルの保存" ] || fail "a second replay save dialog"; done
  polled "$trace" $again && break
  sleep 0.1
done
polled "$trace" $again || fail "the game stands still after the dialog"
active "$main" || fail "the main window did not get the keyboard back"
xdotool windowclose "$main"
[ "$(finished play)" = 0 ] || fail "play run: $(cat "$work/play.status")"
echo "ok (pictures in $pictures)"
