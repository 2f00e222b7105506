#!/usr/bin/env bash
# Crafted music and sounds cannot crash, freeze or exhaust the player. Each row is a copy of the demo
# project changed in one place, played by the real player with SDL's disk audio driver (so the mixer
# runs on the device's thread, at 44100 Hz, and what it played is written to a file) until a close
# after 300 frames, under peak_memory (which ends a run past its memory or its 300 seconds):
# - base: the demo as it is, for the memory a run takes anyway;
# - ogg192 (as stage music) and ogg96 (as title music): a looping sine of 1000 Hz that libvorbis
#   encoded at 192 and 96 kHz, over four and two times the device's rate: heard at 1000 Hz (zero
#   crossings of what the device played, counted by audio_fixtures);
# - ogg2g: the same file at 48 kHz whose header claims 2147483648 Hz: refused with its report line;
# - silent: a looping Ogg with valid headers and no sample: refused with its report line (the mixer
#   would read it again and again, holding the lock that the close waits for);
# - blip and blip768: a looping Ogg of one sample as title music, at 44.1 kHz and at 48 kHz with a
#   header that claims 768 kHz (seventeen passes of the song a frame of the device), run beside the
#   base run: the device gets its whole stream, its recording at least 80% as long as the base
#   run's (a mixer that read the file again for every pass kept the device waiting: it recorded a
#   half and a tenth of that);
# - shared: 40 sound entries naming one wave of 64 MiB: its samples are held once;
# - many: 6 sound entries naming 3 waves of 200 MiB each, each wave twice: the sound memory
#   (512 MiB) takes 2 of them, and the third is named once in the report;
# - midi: a title song of 64 MiB of program changes (32 million events): converted and played
#   within memory of about three times its size.
# Each run must end with status 0 on the close, within the time, and below its memory limit.
set -u
. "$(dirname "$0")/lib/common.sh"
"$BUILD/make_demo" "$work/demo" >/dev/null || fail "make_demo"
fx="$BUILD/audio_fixtures"
frames=300
seconds=300

# project NAME: a fresh copy of the demo for one row.
project() { cp -r "$work/demo" "$work/$1" || fail "cannot copy the demo for $1"; }
# start NAME LIMIT_MB [STAGE]: the player in the row's copy, in the background once fewer than
# $at_once run; its sound goes to NAME.raw, its status to NAME.status.
start() {
  local name=$1 limit=$2
  shift 2
  make_room
  mkdir -p -m 700 "$work/$name.lock"
  (began=$SECONDS
  cd "$work/$name" && PLAYER_LOCK_DIR="$work/$name.lock" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$name.raw" \
    PLAYER_CLOSE_AFTER_FRAMES=$frames "$BUILD/peak_memory" "$limit" "$seconds" "$PLAYER" "$@" \
    </dev/null >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
  echo $((SECONDS - began)) >"$work/$name.time") &
}
# finished NAME: the run ended on the close with status 0; sets peak (MB) and leaves the report,
# in UTF-8, in NAME.report.
finished() {
  local name=$1 status
  status=$(cat "$work/$name.status")
  peak=$(sed -n 's/^peak_memory: \([0-9]*\) MB$/\1/p' "$work/$name.err")
  case "$status" in
    0) ;;
    124) fail "$name: the close after $frames frames did not come within $seconds s; stderr: $(tail -3 "$work/$name.err")" ;;
    125) fail "$name: the player held too much memory: $(grep '^peak_memory: ended' "$work/$name.err")" ;;
    *) fail "$name: exit status $status, not 0; stderr: $(tail -5 "$work/$name.err")" ;;
  esac
  [ -n "$peak" ] || fail "$name: peak_memory said no peak: $(tail -3 "$work/$name.err")"
  iconv -f CP932 -t UTF-8 "$work/$name/Report_Game.txt" >"$work/$name.report" 2>/dev/null ||
    fail "$name: no readable report"
  echo "$name: status 0, at most $peak MB, $(cat "$work/$name.time") s"
}
# said NAME COUNT LINE: the report holds LINE exactly COUNT times.
said() {
  local n
  n=$(grep -cF -- "$3" "$work/$1.report")
  [ "$n" = "$2" ] || fail "$1: the report says \"$3\" $n times, not $2"
}
# pitch NAME: the device played the 1000 Hz tone at 1000 Hz, loud for the second it was measured.
pitch() {
  local result hz loud
  result=$("$fx" tone "$work/$1.raw")
  [ $? = 0 ] || fail "$1: the device wrote too little of the song: $result"
  hz=$(sed -n 's/^tone: \([0-9.]*\) Hz.*/\1/p' <<<"$result")
  loud=$(sed -n 's/.*(\([0-9]*\)% .*/\1/p' <<<"$result")
  awk -v h="$hz" 'BEGIN { exit !(h >= 980 && h <= 1020) }' || fail "$1: the song sounds at $hz Hz, not 1000 ($result)"
  [ "${loud:-0}" -ge 50 ] || fail "$1: the song is not heard throughout ($result)"
  echo "$1: $result"
}

# streamed NAME: the device recorded at least 80% of what it recorded in the base run, which ran
# beside it for as many frames: a device that a slow mixer keeps waiting records less than its time.
streamed() {
  local bytes base_bytes
  bytes=$(stat -c %s "$work/$1.raw" 2>/dev/null) || fail "$1: the device wrote no file"
  base_bytes=$(stat -c %s "$work/base.raw" 2>/dev/null) || fail "base: the device wrote no file"
  [ $((bytes * 5)) -ge $((base_bytes * 4)) ] ||
    fail "$1: the device recorded $bytes bytes of sound, less than 80% of the base run's $base_bytes"
  echo "$1: $bytes bytes of sound, the base run $base_bytes"
}

# song NAME SCENE WHAT ARGS...: a copy of the demo whose SCENE music (Title or Stage) is the Ogg file
# that audio_fixtures writes from ARGS (rate, seconds, ...); WHAT names it should that fail.
song() {
  local name=$1 scene=$2 what=$3
  shift 3
  project "$name"
  "$fx" ogg "$work/$name/bgm/$scene.ogg" "$@" || fail "audio_fixtures could not write $what"
  "$fx" music "$work/$name" "bgm\\$scene.ogg" || fail "audio_fixtures could not write Bgm.dat"
}

# The run for the base memory goes while the rows' files are written, and beside it, at the same
# time and on the same machine, the rows that are measured against its recording.
song blip Title "the one-sample song" 44100 0.0000227 1000
song blip768 Title "the song" 48000 0.000021 1000 768000
project base
start base 4096
start blip 4096
start blip768 4096
song ogg192 Stage "the 192 kHz song" 192000 3 1000
song ogg96 Title "the 96 kHz song" 96000 3 1000
song ogg2g Title "the song" 48000 3 1000 2147483648
song silent Title "the empty song" 44100 0 1000
project shared
"$fx" wav "$work/shared/wave/big.wav" 64 || fail "audio_fixtures could not write the wave"
"$fx" sounds "$work/shared" 40 'wave\big.wav' || fail "audio_fixtures could not write Sound.dat"
project many
for i in 1 2 3; do
  "$fx" wav "$work/many/wave/w$i.wav" 200 || fail "audio_fixtures could not write wave $i"
done
"$fx" sounds "$work/many" 6 'wave\w1.wav' 'wave\w2.wav' 'wave\w3.wav' || fail "audio_fixtures could not write Sound.dat"
project midi
"$fx" midi "$work/midi/bgm/Title.mid" 64 || fail "audio_fixtures could not write the song"
wait
finished base
base=$peak
finished blip
streamed blip
finished blip768
streamed blip768

start ogg192 $((base + 256)) 'data\stg4\demo.stg4_000'
start ogg96 $((base + 256))
start ogg2g $((base + 256))
start silent $((base + 256))
start shared $((base + 512))
start many $((base + 1152))
start midi $((base + 512))
wait

finished ogg192
pitch ogg192
finished ogg96
pitch ogg96
finished ogg2g
said ogg2g 1 '「bgm\Title.ogg」のサンプリング周波数（2147483648 Hz）が 768000 Hz を超えているため、再生しません！'
finished silent
said silent 1 '「bgm\Title.ogg」には音のデータがないため、再生しません！'
finished shared
finished many
said many 0 '「wave\w1.wav」は効果音のメモリ'
said many 0 '「wave\w2.wav」は効果音のメモリ'
said many 1 '「wave\w3.wav」は効果音のメモリ（512 MB）に収まらないため、鳴らしません！'
finished midi
grep -F 'Midi' "$work/midi.report" && fail "midi: the song was refused"
echo "ok"
