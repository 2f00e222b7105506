#!/bin/bash
# Input reaches the game at once: a key pressed while the game waits for its frame is in the key
# state for the game's next poll, as on Windows, where the state is current at every poll. The
# real player on a desktop (Xvfb with openbox), its title screen running in a window; 100 presses
# of A (a button the title ignores) through XTest, spread over every moment of the frame
# (x_key_presses). Of the presses, at least 90 are seen by the first poll after them, and the
# median delay from a press to the poll that sees it is under 10 ms (a poll once a frame makes it
# half a frame, 8.3 ms, on average at best); the delays are judged for the optimised build only.
#
# On a busy machine every program here waits for a processor now and then, so nothing is timed by
# this script or by the sending of the keys. A poll's time is the player's own, taken on the
# machine's monotonic clock as it reads the keys (PLAYER_INPUT_TRACE_CLOCK). A press counts from
# when its X event arrived: when a client waiting for it on its X connection, as the player's main
# thread waits on its own, had it (x_key_presses, which receives the same events). Before that the
# event was in the X server's and the scheduler's hands, not the player's, which on a busy machine
# takes a millisecond or more after the X server stamped it. The numbers counted from the X
# server's stamp are shown too.
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/desktop.sh"
for program in x_key_presses make_demo; do
  [ -x "$BUILD/$program" ] || fail "$BUILD/$program is missing (build it)"
done
desktop_up
demo_project "$work/game"
printf 'Direct3D=1\r\nWindowMode=1\r\nBpp=32\r\nExit\r\n' >System.ini
trace="$work/trace"
desktop_player game env PLAYER_INPUT_TRACE="$trace" PLAYER_INPUT_TRACE_CLOCK=1 "$PLAYER"
main=$(desktop_window "デモゲーム") || fail "no main window"
xdotool windowactivate --sync "$main" || fail "the main window cannot be activated"
polls() { wc -l 2>/dev/null <"$trace" || echo 0; }
polled() { [ "$(polls)" -ge "$1" ]; }
# Two seconds of frames: the title has faded in and the frame driver's pace is steady.
desktop_until 60 polled 120 || fail "the game does not poll its input"
# A few more than 100: a press that comes while the game thread stands still (the machine is busy)
# can follow the previous one with no poll in between, and then cannot be measured.
"$BUILD/x_key_presses" "$main" 110 "$work/presses" "$trace" a || fail "the keys could not be pressed"
[ "$(desktop_quit game "$main")" = 0 ] || fail "the player ended with $(cat "$work/game.status" 2>/dev/null)"

# Per press: 1 or 0 (the first poll after it saw it or not) and the delay in microseconds to the
# first poll that saw it, counted from the event's arrival and (the same two again) from the X
# server's stamp; "stale" when the poll before it still had the key (the press cannot be told from
# the one before: the game did not poll between them), "never" when no poll saw it. The first 100
# presses that can be measured count.
awk -v bit=16 '
  function has(buttons) { return int(buttons / bit) % 2 == 1 }
  # The first poll after time t.
  function after(t,   i) { i = 1; while (i <= n && at[i] <= t) i++; return i }
  NR == FNR { if (NF == 5) { n++; at[n] = $5; buttons[n] = $4 }; next }
  {
    stamped = after($1)
    arrived = after($2)
    if (stamped > 1 && has(buttons[stamped - 1])) { print "stale"; next }
    seen = stamped
    while (seen <= n && !has(buttons[seen])) seen++
    if (seen > n) { print "never"; next }
    # A key the player had before the other client (it stays held for many polls) is seen by the
    # first poll after the arrival as well.
    from_arrival = seen > arrived ? seen : arrived
    print (seen <= arrived), at[from_arrival] - $2, (seen == stamped), at[seen] - $1
  }' "$trace" "$work/presses" | grep -v stale | head -n 100 >"$work/seen"
[ "$(wc -l <"$work/seen")" = 100 ] || fail "only $(wc -l <"$work/seen") of 110 presses could be measured"
! grep -q never "$work/seen" || fail "$(grep -c never "$work/seen") presses were never seen"
# count COLUMN: how many presses the first poll saw; delays COLUMN: median, 90th percentile and
# worst delay in milliseconds.
count() { awk -v c="$1" '{ n += $c } END { print n }' "$work/seen"; }
delays() {
  sort -n -k"$1" "$work/seen" | awk -v c="$1" '{ d[NR] = $c } END { printf "%.1f %.1f %.1f\n", d[50] / 1000, d[90] / 1000, d[100] / 1000 }'
}
first=$(count 1)
read -r median p90 worst < <(delays 2)
summary="$first of 100 presses seen by the first poll after their arrival; from the arrival to the poll that saw them: median $median ms, 90th percentile $p90 ms, worst $worst ms"
read -r stamped_median stamped_p90 stamped_worst < <(delays 4)
echo "$summary"
echo "(from the X server's stamp: $(count 3) seen by the first poll after it; median $stamped_median ms, 90th percentile $stamped_p90 ms, worst $stamped_worst ms)"
[ "$first" -ge 90 ] || fail "$summary"
# A delay counts the player's own reading of the keys up to the poll's time. The sanitizer build
# reads them a few times slower than the program people play (its median stands about 2 ms above the
# optimised build's), so there the delays are shown and the first poll alone is judged.
if grep -q '^PLAYER_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" 2>/dev/null; then
  echo "(sanitizer build: the delays are not judged)"
else
  awk -v m="$median" 'BEGIN { exit !(m < 10) }' || fail "$summary"
fi
echo "ok"
