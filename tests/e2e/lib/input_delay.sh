# Sourced after common.sh and desktop.sh by the input-delay test and its benchmark: the real player
# on a desktop (Xvfb with openbox), its title screen running in a window, and presses of A (a button
# the title ignores) through XTest, spread over every moment of the frame (x_key_presses).
#
# On a busy machine every program here waits for a processor now and then, so nothing is timed by
# these scripts or by the sending of the keys. A poll's time is the player's own, taken on the
# machine's monotonic clock as it reads the keys (PLAYER_INPUT_TRACE_CLOCK). A press counts from
# when its X event arrived: when a client waiting for it on its X connection, as the player's main
# thread waits on its own, had it (x_key_presses, which receives the same events). Before that the
# event was in the X server's and the scheduler's hands, not the player's. The same figures counted
# from the X server's stamp on the event are kept too.

# input_delay_measure COUNT: COUNT measured presses into $work/seen, one line each: 1 or 0 (the
# first poll after the press's arrival saw it or not), the delay in microseconds from the arrival to
# the first poll that saw it, the same two counted from the X server's stamp, and the time from the
# arrival to when the player's main thread took the press into its key state (PLAYER_KEY_TRACE;
# less than 0 when it had the key before the other client). Fails the script when the presses
# cannot be made or measured, or when a poll never saw one.
input_delay_measure() {
  local count=$1 trace="$work/trace" main program
  for program in x_key_presses make_demo; do
    [ -x "$BUILD/$program" ] || fail "$BUILD/$program is missing (build it)"
  done
  desktop_up
  demo_project "$work/game"
  printf 'Direct3D=1\r\nWindowMode=1\r\nBpp=32\r\nExit\r\n' >System.ini
  desktop_player game env PLAYER_INPUT_TRACE="$trace" PLAYER_INPUT_TRACE_CLOCK=1 PLAYER_KEY_TRACE="$work/taken" \
    "$PLAYER"
  main=$(desktop_window "デモゲーム") || fail "no main window"
  xdotool windowactivate --sync "$main" || fail "the main window cannot be activated"
  # Two seconds of frames: the title has faded in and the frame driver's pace is steady.
  desktop_until 300 input_delay_polled "$trace" 120 || fail "the game does not poll its input"
  # A tenth more than measured: a press that comes while the game thread stands still (the machine
  # is busy) can follow the previous one with no poll in between, and then cannot be measured.
  "$BUILD/x_key_presses" "$main" $((count + count / 10)) "$work/presses" "$trace" a ||
    fail "the keys could not be pressed"
  [ "$(desktop_quit game "$main")" = 0 ] || fail "the player ended with $(cat "$work/game.status" 2>/dev/null)"

  # The key's presses as the player's main thread took them, in order (A is scancode 4).
  awk '$1 == 4 && $2 == 1 { print $3 }' "$work/taken" >"$work/taken_presses"
  [ "$(wc -l <"$work/taken_presses")" = "$(wc -l <"$work/presses")" ] ||
    fail "the player took $(wc -l <"$work/taken_presses") presses of $(wc -l <"$work/presses")"
  # Per press, or "stale" when the poll before it still had the key (the press cannot be told from
  # the one before: the game did not poll between them), "never" when no poll saw it. The first
  # COUNT presses that can be measured count.
  awk -v bit=16 '
    function has(buttons) { return int(buttons / bit) % 2 == 1 }
    # The first poll after time t.
    function after(t,   i) { i = 1; while (i <= n && at[i] <= t) i++; return i }
    FNR == 1 { file++ }
    file == 1 { if (NF == 5) { n++; at[n] = $5; buttons[n] = $4 }; next }
    file == 2 { taken[FNR] = $1; next }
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
      print (seen <= arrived), at[from_arrival] - $2, (seen == stamped), at[seen] - $1, taken[FNR] - $2
    }' "$trace" "$work/taken_presses" "$work/presses" | grep -v stale | head -n "$count" >"$work/seen"
  [ "$(wc -l <"$work/seen")" = "$count" ] ||
    fail "only $(wc -l <"$work/seen") of $((count + count / 10)) presses could be measured"
  ! grep -q never "$work/seen" || fail "$(grep -c never "$work/seen") presses were never seen"
}
input_delay_polled() { [ "$(wc -l 2>/dev/null <"$1" || echo 0)" -ge "$2" ]; }  # TRACE POLLS

# input_delay_first COLUMN: how many of the measured presses the first poll saw (column 1: after
# their arrival, 3: after the X server's stamp).
input_delay_first() { awk -v c="$1" '{ n += $c } END { print n + 0 }' "$work/seen"; }
# input_delay_figures COLUMN: median, 90th percentile and worst delay in milliseconds (column 2:
# from the arrival to the poll, 4: from the X server's stamp to the poll, 5: from the arrival to the
# main thread's taking it).
input_delay_figures() {
  sort -n -k"$1" "$work/seen" | awk -v c="$1" '
    { d[NR] = $c }
    END { p = int((NR + 1) / 2); q = int((NR * 9 + 9) / 10); printf "%.1f %.1f %.1f\n", d[p] / 1000, d[q] / 1000, d[NR] / 1000 }'
}
# input_delay_period: the game's frame in microseconds, the median time between its polls.
input_delay_period() {
  awk 'NF == 5 { if (last) print $5 - last; last = $5 }' "$work/trace" | sort -n |
    awk '{ d[NR] = $1 } END { print d[int((NR + 1) / 2)] + 0 }'
}
# input_delay_taken_within PART: how many of the measured presses the player's main thread took
# within that part of a frame (4: a quarter) after their arrival.
input_delay_taken_within() {
  awk -v limit=$(($(input_delay_period) / $1)) '$5 < limit { n++ } END { print n + 0 }' "$work/seen"
}
