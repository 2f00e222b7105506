#!/bin/bash
# A Yes/No message box answers only Yes or No, as a Windows box without a Cancel button does:
# Escape and the window manager's close leave it open, and the plain keys Y and N press its
# buttons. Boxes with other buttons keep theirs: Escape and the close answer Cancel, or OK in a
# box with OK alone. On a desktop with a window manager (Xvfb and openbox), with real keys
# (xdotool) and the window manager's close (wmctrl), as a person would:
# 1. the program's box of each type on its own (message_box_probe);
# 2. the double-start question of the player: after Escape and the close it is still asked, and
#    Y ends the running copy and starts this one; N leaves the running copy alone; a display-less
#    copy, which nobody can answer, leaves it alone too and ends with status 1, saying why;
# 3. the first-run question (a project with "default" and no "data"): after Escape and the close
#    it is still asked, and Y makes the data and starts the game; N makes nothing, and the program
#    ends after its error box (an OK box, which Escape answers).
# Before each check that a box is still open, the box's program has been made to handle every
# event it was sent (x_settle), so "still open" is not just "not closed yet".
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/desktop.sh"
for program in message_box_probe x_settle make_demo; do
  [ -x "$BUILD/$program" ] || fail "$BUILD/$program is missing (build it)"
done
desktop_up
demo_project "$work/game"
printf 'Direct3D=1\r\nWindowMode=1\r\nBpp=32\r\nExit\r\n' >System.ini

# act ID ACTION [CLASS]: "escape", "close" (the window manager's) or a key name, to the box, again
# while the box is still shown after it (a box still setting up can miss a key).
act() {
  for _ in $(seq 12); do
    case $2 in
      escape) xdotool windowactivate --sync "$1" key Escape 2>/dev/null ;;
      close) wmctrl -i -c "$1" ;;
      *) xdotool windowactivate --sync "$1" key "$2" 2>/dev/null ;;
    esac
    desktop_until 10 box_gone "$1" "${3:-player}" && return 0
  done
}
box_gone() { ! desktop_shown "$1" "$2"; }  # box_gone ID CLASS
# kept ID ACTION NAME CLASS: the action leaves the box open and its program waiting for the answer.
kept() {
  case $2 in
    escape) xdotool windowactivate --sync "$1" key Escape ;;
    close) desktop_wm_close "$1" ;;
  esac
  desktop_settle "$1" || fail "$3: after $2 the box is gone (or hangs)"
  desktop_shown "$1" "$4" || fail "$3: $2 closed the box"
  ! desktop_ended "$3" || fail "$3: $2 answered the box: $(cat "$work/$3.log")"
}

# 1. Each type of box: the actions that must leave it open (none: -), then the one that answers it,
# and the answer.
cases=(
  "yesno escape,close y yes"
  "yesno close,escape n no"
  "yesno escape Y yes"
  "yesnocancel - escape cancel"
  "yesnocancel - close cancel"
  "yesnocancel - y yes"
  "yesnocancel - n no"
  "okcancel - escape cancel"
  "okcancel - close cancel"
  "ok - escape ok"
  "ok - close ok"
)
for case in "${cases[@]}"; do
  read -r type stays answer_by answer <<<"$case"
  name="probe-$type-$answer_by"
  desktop_player "$name" "$BUILD/message_box_probe" "$type" "$name"
  box=$(desktop_window "$name" message_box_probe) || fail "$name: no box: $(cat "$work/$name.log")"
  for action in ${stays//,/ }; do [ "$action" = - ] || kept "$box" "$action" "$name" message_box_probe; done
  act "$box" "$answer_by" message_box_probe
  status=$(desktop_status "$name")
  [ "$status" = 0 ] || fail "$name: $answer_by did not answer the box (the probe: $status)"
  said=$(grep -xE 'yes|no|ok|cancel|\?' "$work/$name.log")
  [ "$said" = "$answer" ] || fail "$name: $answer_by answered '$said', not $answer"
done

# 2. The double-start question.
start_copy() {  # start_copy NAME: a copy of the player in the game folder, with its input trace
  desktop_player "$1" env PLAYER_INPUT_TRACE="$work/$1.trace" "$PLAYER"
}
polling() { [ -s "$work/$1.trace" ]; }  # polling NAME: that copy's game runs
more_polls() { [ "$(wc -l <"$work/$1.trace")" -gt "$2" ]; }  # more_polls NAME N: it polled past N
start_copy first
main=$(desktop_window "デモゲーム") || fail "no main window"
desktop_until 300 polling first || fail "the first copy's game does not run"
start_copy second
box=$(desktop_window "二重起動") || fail "no double-start question"
kept "$box" escape second player
kept "$box" close second player
act "$box" y
[ "$(desktop_status first)" != "still running" ] || fail "Y did not end the running copy"
desktop_until 300 polling second || fail "Y did not start the second copy: $(cat "$work/second.log")"
start_copy third
box=$(desktop_window "二重起動") || fail "no double-start question for the third copy"
act "$box" n
[ "$(desktop_status third)" = 0 ] || fail "N: the third copy ended with $(cat "$work/third.status" 2>/dev/null)"
! desktop_ended second || fail "N ended the running copy"
# A copy that nobody can answer (display-less, as the README starts one, with no scripted answer),
# from another game folder: the running copy plays on, and this one says why it does not start.
demo_project "$work/other"
polls_before=$(wc -l <"$work/second.trace")
env -u PLAYER_HEADLESS -u PLAYER_BOX_ANSWERS SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout -s KILL "$run_limit" "$PLAYER" >"$work/headless.out" 2>"$work/headless.err"
status=$?
[ $status -eq 1 ] || fail "the display-less copy ended with $status, not 1: $(cat "$work/headless.err")"
! desktop_ended second || fail "the display-less copy ended the running copy: $(cat "$work/second.status")"
said=$(cat "$work/headless.err")
lock=${said#既に起動しています！ (}
lock=${lock%)}
[ "$said" = "既に起動しています！ ($lock)" ] || fail "the display-less copy said: $said"
# The file it names is the lock the running copy holds.
[ -f "$lock" ] || fail "no lock file $lock"
# (A record lock, which hold_record_lock cannot take while another process holds it.)
! "$BUILD/hold_record_lock" "$lock" true 2>/dev/null || fail "$lock is not held by the running copy"
report=$(iconv -f CP932 -t UTF-8 Report_Game.txt | tr -d '\r')
grep -qxF "既に起動しています！ ($lock)" <<<"$report" || fail "the report of the display-less copy: $report"
grep -qxF "App : start failed (already running)" <<<"$report" || fail "the report of the display-less copy: $report"
[ ! -e user_data/Window.dat ] || fail "the display-less copy wrote Window.dat"
cd "$work/game" || fail "cd"
desktop_until 300 more_polls second "$polls_before" || fail "the running copy's game does not go on"
main=$(desktop_window "デモゲーム") || fail "no main window of the second copy"
[ "$(desktop_quit second "$main")" = 0 ] || fail "the second copy ended with $(cat "$work/second.status" 2>/dev/null)"

# 3. The first-run question.
rm -rf default
mv data default
start_copy yes
box=$(desktop_window "デフォルトデータ作成の確認") || fail "no first-run question"
kept "$box" escape yes player
kept "$box" close yes player
act "$box" y
desktop_until 300 polling yes || fail "Y did not start the game: $(cat "$work/yes.log")"
[ -f data/System.dat ] || fail "Y did not make the data"
main=$(desktop_window "デモゲーム") || fail "no main window after Y"
[ "$(desktop_quit yes "$main")" = 0 ] || fail "the game after Y ended with $(cat "$work/yes.status" 2>/dev/null)"
rm -rf data
start_copy no
box=$(desktop_window "デフォルトデータ作成の確認") || fail "no first-run question the second time"
act "$box" n
error=$(desktop_window "エラー") || fail "no error box after N"
act "$error" escape
[ "$(desktop_status no)" = 1 ] || fail "N: the program ended with $(cat "$work/no.status" 2>/dev/null), not 1"
[ ! -e data ] || fail "N made the data"
iconv -f CP932 -t UTF-8 Report_Game.txt | grep -q "^「data」フォルダの作成に失敗" || fail "the error box was not the data one"
echo "ok"
