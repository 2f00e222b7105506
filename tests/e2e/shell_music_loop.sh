#!/bin/bash
# The demo's title song loops without a gap: the real player runs its title for 7.5 s with SDL's
# disk audio driver, which writes what the device plays, and the written sound must repeat at
# exactly the song's length. The title song is 16 notes of 240 ticks at 480 ticks a quarter and
# 120 beats a minute: 4 s, 176400 frames at 44100 Hz. FluidSynth starts a note at the next of its
# 64-frame blocks, so the repeat may lie up to 64 frames either side; a gap adds more.
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work/game"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/device.raw" PLAYER_CLOSE_AFTER_FRAMES=450 \
  timeout -s KILL 60 "$PLAYER" 2>/dev/null
status=$?
[ $status -eq 0 ] || fail "exit status $status"
[ -s "$work/device.raw" ] || fail "no sound was written"
result=$("$BUILD/audio_lag" "$work/device.raw" 176400) || fail "audio_lag: $result"
set -- $result
lag=$4
match=$6
[ $((lag - 176400)) -le 64 ] && [ $((176400 - lag)) -le 64 ] || fail "the song repeats after $lag frames, not 176400 ($result)"
awk -v m="$match" 'BEGIN { exit !(m >= 0.6) }' || fail "the second pass does not sound like the first ($result)"
echo "ok: $result"
