#!/bin/bash
# A game folder the player cannot write (read-only media, a folder unpacked as another user): the
# start ends with status 1 before any frame or box, and says on stderr which folder and why. The
# folder is mounted read-only in a mount namespace of the player's own, since root may write any
# plain folder; where no mount namespace can be made the test fails, as its set-up is then broken.
set -u
. "$(dirname "$0")/lib/common.sh"
demo_project "$work/game"
cd "$work"
if unshare -m --propagation private true 2>/dev/null; then
  namespace=(unshare -m --propagation private)
elif unshare -r -m --propagation private true 2>/dev/null; then
  namespace=(unshare -r -m --propagation private)  # a user namespace where root's may not be had
else
  fail "no mount namespace can be made here (unshare -m, unshare -r -m): $(unshare -m true 2>&1)"
fi
# The game folder bound read-only onto itself; the command runs in it, once nothing can be written
# there (status 99 if something can: then the test proves nothing).
read_only='mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" && cd "$0" || exit 98
if (: >.probe) 2>/dev/null; then exit 99; fi
exec "$@"'
"${namespace[@]}" sh -c "$read_only" "$work/game" env PLAYER_BOX_LOG="$work/boxes" PLAYER_INPUT_TRACE="$work/trace" \
  PLAYER_CLOSE_AFTER_FRAMES=20 timeout -s KILL $run_limit "$PLAYER" >"$work/stdout" 2>"$work/stderr"
status=$?
[ $status -ne 98 ] || fail "the folder could not be mounted read-only: $(cat "$work/stderr")"
[ $status -ne 99 ] || fail "the folder mounted read-only can still be written"
[ $status -eq 1 ] || fail "exit status $status: $(cat "$work/stderr")"
line="ゲームのフォルダに書き込めません！ ($work/game: Read-only file system)"
[ "$(cat "$work/stderr")" = "$line" ] || fail "stderr says: $(cat "$work/stderr")"
[ ! -e "$work/boxes" ] || fail "boxes: $(cat "$work/boxes")"
[ ! -e "$work/trace" ] || fail "$(wc -l <"$work/trace") frames ran"
[ ! -e "$work/game/Report_Game.txt" ] || fail "a report was written"
echo "ok"
