#!/bin/bash
# A replay in the real player: a stage whose walkers follow the held direction ("入力方向") while a
# random number allows it is played with keys and saved with F1 at the result; played back from the
# title's "リプレイ", every frame of the play field from the end of the start banner (frame 100) to
# the result is the recorded run's, frame for frame (the banner and the line under the field say
# "replay"). The rule of older replay versions for "入力方向" is covered by the replay unit tests.
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work/game"
replay="$work/game/user_data/rpl4/run.rpl4_819"
frames() { seq -s, "$1" "$2"; }

# Recording: the stage starts at once; right, up and right again (the walkers go where the keys
# point); the goal is reached and the result shows by frame 265; F1 saves the replay.
mkdir "$work/rec"
PLAYER_KEY_SCRIPT="60:+Right,90:-Right,100:+Up,140:-Up,150:+Right,200:-Right,270:+F1,276:-F1" \
  PLAYER_FILE_ANSWERS="$replay" PLAYER_PNG_FRAMES="$(frames 100 265)" PLAYER_PNG_DIR="$work/rec" \
  PLAYER_BOX_LOG="$work/boxes" PLAYER_CLOSE_AFTER_FRAMES=290 timeout -s KILL "$run_limit" "$PLAYER" 'data\stg4\rnd.stg4_000'
status=$?
[ $status -eq 0 ] || fail "recording: exit status $status"
[ ! -s "$work/boxes" ] || fail "recording: boxes: $(cat "$work/boxes")"
[ -s "$replay" ] || fail "no replay saved: $(ls -R user_data)"
[ "$(od -An -t d4 -N 4 "$replay" | tr -d ' ')" = 819 ] || fail "replay version"
# The goal shows where it stands: map cell (12, 12), on screen at (384, 384) while the view has not
# yet scrolled; its flag is the only red of that cell. Frames 100 and 115 show the two pictures of
# the item's animation, each held 15 frames.
goal_red() {
  convert "$work/rec/$(printf 'frame_%06d.png' "$1")" -crop 32x32+384+384 -fill black +opaque '#FF0000' \
    -fill white -opaque '#FF0000' -format '%[fx:round(mean*w*h)]' info:
}
for f in 100 115; do [ "$(goal_red $f)" -gt 20 ] || fail "frame $f: the goal does not show in its cell"; done

# Playback: down four times to "リプレイ" and decide; the file dialog takes the saved replay.
mkdir "$work/play"
PLAYER_KEY_SCRIPT="20:+Down,22:-Down,24:+Down,26:-Down,28:+Down,30:-Down,32:+Down,34:-Down,44:+Z,46:-Z" \
  PLAYER_FILE_ANSWERS="$replay" PLAYER_PNG_FRAMES="$(frames 100 400)" PLAYER_PNG_DIR="$work/play" \
  PLAYER_BOX_LOG="$work/boxes" PLAYER_CLOSE_AFTER_FRAMES=400 timeout -s KILL "$run_limit" "$PLAYER"
status=$?
[ $status -eq 0 ] || fail "playback: exit status $status"
[ ! -s "$work/boxes" ] || fail "playback: boxes: $(cat "$work/boxes")"

# Signatures of the play field (the line under it left out), one per frame in frame order; the
# pictures are read a few dozen at a time, so a slow machine with little memory copes as well.
field() {
  (cd "$1" && ls frame_*.png | xargs -n 40 sh -c 'convert "$@" -crop 640x448+0+0 +repage -format "%#\n" info:' sh)
}
field "$work/rec" > "$work/rec.sig"
field "$work/play" > "$work/play.sig"
n=$(wc -l < "$work/rec.sig")
[ "$n" -eq 166 ] || fail "the recording wrote $n of its 166 frames"
[ "$(wc -l < "$work/play.sig")" -eq 301 ] || fail "the playback did not write its 301 frames"
# The recorded frames appear in the playback in one run, from wherever the first of them does.
first=$(head -n 1 "$work/rec.sig")
grep -q -x -F "$first" "$work/play.sig" || fail "the replay never shows the recorded frame 100"
found=
for at in $(grep -n -x -F "$first" "$work/play.sig" | cut -d: -f1); do
  if tail -n "+$at" "$work/play.sig" | head -n "$n" | cmp -s - "$work/rec.sig"; then
    found=$at
    break
  fi
done
[ -n "$found" ] || fail "the replay's frames differ from the recorded run's"
# The walkers moved: the recorded run is no still picture.
[ "$(sort -u "$work/rec.sig" | wc -l)" -gt 100 ] || fail "the field hardly changes"
echo "ok"
