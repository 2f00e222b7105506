#!/bin/bash
# Saves that outlive a power cut and keep what the person set, through the real player on a copy of
# the demo project. Each run goes down the title to "オプション", raises the sound-effect volume by
# one, leaves (Option.dat is written) and quits (Window.dat is written). After the first run the
# person makes Option.dat private (mode 600) and moves Window.dat to a folder of their own in the
# game folder, leaving a symbolic link in its place. The second run is traced by strace: each file's content is flushed
# under its hidden temporary before the rename over the file, and the folder that holds the file is
# flushed after the rename (for Window.dat the folder the link leads to); Option.dat keeps mode 600
# and holds the new volume; the link stays the same link, and the file it leads to is the one
# replaced.
set -u
. "$(dirname "$0")/lib/common.sh"
command -v strace >/dev/null || fail "strace is missing (scripts/install-deps installs it)"
demo_project "$work/game"

# Polls: five presses of down reach "オプション"; decide; down twice to the volume, decide, up,
# decide, cancel to leave; back on the title, down to "しゅうりょう" and decide.
keys="20:+Down,22:-Down,24:+Down,26:-Down,28:+Down,30:-Down,32:+Down,34:-Down,36:+Down,38:-Down,44:+Z,46:-Z"
keys="$keys,80:+Down,82:-Down,84:+Down,86:-Down,90:+Z,92:-Z,96:+Up,98:-Up,104:+Z,106:-Z,114:+X,116:-X"
keys="$keys,160:+Down,162:-Down,170:+Z,172:-Z"
# run [COMMAND...]: the player, through the command given.
run() {
  rm -f "$work/boxes"
  PLAYER_KEY_SCRIPT="$keys" PLAYER_BOX_LOG="$work/boxes" PLAYER_CLOSE_AFTER_FRAMES=400 \
    timeout -s KILL $run_limit "$@" "$PLAYER"
  status=$?
  [ $status -eq 0 ] || fail "exit status $status"
  [ ! -s "$work/boxes" ] || fail "boxes: $(cat "$work/boxes")"
}
# The four option fields of Option.dat after its version and field count.
options() { od -An -tu4 -j8 -N16 user_data/Option.dat | tr -s ' ' | sed 's/^ //'; }

run
[ "$(options)" = "0 1 8 0" ] || fail "the first run's Option.dat: $(od -An -tu4 user_data/Option.dat)"
[ "$(int_at user_data/Window.dat 0)" = 819 ] || fail "the first run left no Window.dat: $(ls -l user_data)"

chmod 600 user_data/Option.dat
mkdir "$work/game/elsewhere"
mv user_data/Window.dat "$work/game/elsewhere/Window.dat"
ln -s ../elsewhere/Window.dat user_data/Window.dat
before=$(stat -c %i "$work/game/elsewhere/Window.dat")

# LeakSanitizer cannot run under a tracer; this one run of a sanitized player goes without it.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" run \
  strace -f -ff --seccomp-bpf -qq -y -e trace=fsync,fdatasync,rename,renameat,renameat2 -o "$work/trace"

[ "$(options)" = "0 1 9 0" ] || fail "the second run's Option.dat: $(od -An -tu4 user_data/Option.dat)"
[ "$(stat -c %a user_data/Option.dat)" = 600 ] || fail "Option.dat is now mode $(stat -c %a user_data/Option.dat)"
[ -L user_data/Window.dat ] || fail "Window.dat is no longer a link: $(ls -l user_data)"
[ "$(readlink user_data/Window.dat)" = ../elsewhere/Window.dat ] ||
  fail "the link leads elsewhere: $(readlink user_data/Window.dat)"
[ "$(int_at "$work/game/elsewhere/Window.dat" 0)" = 819 ] || fail "the linked Window.dat: $(od -An -td4 "$work/game/elsewhere/Window.dat")"
[ "$(stat -c %i "$work/game/elsewhere/Window.dat")" != "$before" ] || fail "the file the link leads to was not replaced"
leftovers=$(find user_data "$work/game/elsewhere" -name '*.tmp')
[ -z "$leftovers" ] || fail "temporaries left: $leftovers"

# flushed FOLDER NAME: in the trace of the thread that renamed the temporary .NAME.tmp over NAME in
# FOLDER, that temporary was flushed before the rename and FOLDER after it. strace names the file
# of each flushed descriptor in angle brackets (-y).
flushed() {
  local folder=$1 name=$2 traced
  traced=$(grep -l -F ".$name.tmp\", " "$work"/trace.* 2>/dev/null | head -n 1)
  [ -n "$traced" ] || fail "no rename of .$name.tmp was traced"
  awk -v tmp="<$folder/.$name.tmp>)" -v dir="<$folder>)" -v from=".$name.tmp\", " '
    /^f(data)?sync\(/ && / = 0$/ && index($0, tmp) && !renamed { synced = NR }
    /^rename(at2?)?\(/ && / = 0$/ && index($0, from) { renamed = NR; whole = $0 }
    /^fsync\(/ && / = 0$/ && index($0, dir) && renamed { folder = NR }
    END {
      if (!renamed) { print "the rename did not succeed"; exit 1 }
      if (!synced) { print "the temporary was not flushed before the rename"; exit 1 }
      if (!folder) { print "the folder was not flushed after the rename"; exit 1 }
    }' "$traced" >"$work/verdict" || fail "$name: $(cat "$work/verdict") ($traced: $(cat "$traced"))"
  # The rename goes to the file in FOLDER (the one the link leads to), however the path was spelt:
  # "rename(FROM, TO)", or "renameat(N<FOLDER>, FROM, M<FOLDER>, NAME)" with the folders named.
  local to
  to=$(grep -F ".$name.tmp\", " "$traced" |
    sed -E 's/^rename\("[^"]*", "([^"]*)"\).*/\1/; s/^renameat2?\([0-9]+<[^>]*>, "[^"]*", [0-9]+<([^>]*)>, "([^"]*)".*/\1\/\2/')
  [ "$(realpath -m "$to")" = "$folder/$name" ] || fail "$name was renamed elsewhere: $(grep -F ".$name.tmp\", " "$traced")"
}
flushed "$(pwd -P)/user_data" Option.dat
flushed "$(cd "$work/game/elsewhere" && pwd -P)" Window.dat
echo "ok"
