#!/bin/bash
# The demo's title song loops without a gap: the real player plays its title with SDL's disk audio
# driver, which writes what the device plays, and the written sound must repeat at exactly the
# song's length. The title song is 16 notes of 240 ticks at 480 ticks a quarter and 120 beats a
# minute: 4 s, 176400 frames at 44100 Hz. FluidSynth starts a note at the next of its 64-frame
# blocks, so the repeat may lie up to 64 frames either side; a gap adds more.
#
# The driver writes in real time, or slower on a busy machine, so the player is not given a number
# of frames: it plays until the recording is long enough for audio_lag (which exits with 3 until
# then) and is then closed as from a desktop session.
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work/game"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/device.raw" timeout -s KILL "$run_limit" "$PLAYER" 2>/dev/null &
pid=$!
rc=3
result="no sound was written"
for _ in $(seq 3000); do  # up to 300 s
  sleep 0.1
  kill -0 $pid 2>/dev/null || break
  [ -s "$work/device.raw" ] || continue
  result=$("$BUILD/audio_lag" "$work/device.raw" 176400 2>&1)
  rc=$?
  [ $rc -eq 3 ] || break
done
kill -TERM $pid 2>/dev/null
wait $pid
status=$?
[ $status -eq 0 ] || fail "exit status $status ($result)"
[ $rc -eq 0 ] || fail "audio_lag: $result"
set -- $result
lag=$4
match=$6
[ $((lag - 176400)) -le 64 ] && [ $((176400 - lag)) -le 64 ] || fail "the song repeats after $lag frames, not 176400 ($result)"
awk -v m="$match" 'BEGIN { exit !(m >= 0.6) }' || fail "the second pass does not sound like the first ($result)"
echo "ok: $result"
