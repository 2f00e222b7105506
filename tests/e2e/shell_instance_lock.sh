#!/bin/bash
# The single-instance lock against a second local user. As root, the script acts as the player's
# user and as another user, each a throwaway user id that no account, process or file of the machine
# has (setpriv), with fs.protected_symlinks as the machine has it: the player must not follow a link
# that the other user planted, even where the kernel would. The lock is where the README says:
# /tmp/ゲーム-UID/ゲーム-UID.lock for a user without /run/user/UID, as these have none; a place
# the other user took is passed over for /tmp/ゲーム-UID-2 to -4, each said on stderr and in the
# report. Cases:
# 1. links planted in the lock's places (the file, the folder) to a file and a folder of the player's
#    user: nothing of the player's user changes, the player plays and ends with 0;
# 2. lock files the other user made (mode 666), holds, and filled with the id of a process of the
#    player's user: the answer Yes to the double-start question never ends that process; with every
#    place taken the player still starts, without the check, and says so;
# 3. a copy started with XDG_RUNTIME_DIR and one started without find the same lock, whichever comes
#    first and when the first place is taken: the second, which nobody can answer, ends with 1.
set -u
. "$(dirname "$0")/lib/common.sh"
[ "$(id -u)" = 0 ] || fail "this test acts as two users and must run as root (it runs as $(id -un))"
command -v setpriv >/dev/null || fail "setpriv (util-linux) is missing"

# A user id that nothing on the machine has: no account or group, no process, no lock place.
free_id() {
  local id
  for _ in $(seq 100); do
    id=$((2000000000 + (RANDOM << 15 | RANDOM)))
    getent passwd "$id" >/dev/null || getent group "$id" >/dev/null || pgrep -U "$id" >/dev/null ||
      compgen -G "/tmp/ゲーム-$id*" >/dev/null || [ -e "/run/user/$id" ] || { echo "$id"; return; }
  done
  return 1
}
player=$(free_id) || fail "no free user id found"
other=$player
while [ "$other" = "$player" ]; do other=$(free_id) || fail "no free user id found"; done
places=("/tmp/ゲーム-$player" "/tmp/ゲーム-$player-2" "/tmp/ゲーム-$player-3" "/tmp/ゲーム-$player-4")
old_place="/tmp/ゲーム-$player.lock"  # where earlier versions kept it without XDG_RUNTIME_DIR
started=()                            # processes this script started in the background
# forget: the processes of a case ended and the places as they were before it.
forget() {
  local pid
  for pid in "${started[@]}"; do
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  started=()
  victim=""
  rm -rf "${places[@]}" "$old_place"
}
trap 'forget; rm -rf "$work"' EXIT

chmod 711 "$work"
home="$work/home"    # the player's user's home
mine="$work/mine"    # files of the player's user outside any game: a file, a folder
mkdir -p "$home" "$mine/folder"
echo "the player's user's own file" >"$mine/file"
chown -R "$player:$player" "$home" "$mine"
chmod 700 "$home" "$mine" "$mine/folder"
chmod 600 "$mine/file"

# "${as_player[@]}" COMMAND... and "${as_other[@]}" COMMAND...: the command as that user, in the
# current folder, with the player's environment but no lock folder of the tests. Started in the
# background, the process is the command itself (each step execs the next), so its id is $!.
environment=(env -u PLAYER_LOCK_DIR -u XDG_RUNTIME_DIR -u PLAYER_BOX_ANSWERS HOME="$home")
as_player=(setpriv --reuid="$player" --regid="$player" --clear-groups "${environment[@]}")
as_other=(setpriv --reuid="$other" --regid="$other" --clear-groups "${environment[@]}")
# game NAME: a fresh demo project of the player's user, the current folder.
game() {
  demo_project "$work/$1"
  chown -R "$player:$player" "$work/$1"
}
"${as_player[@]}" test -x "$PLAYER" || fail "the player's user cannot run $PLAYER"
# What the player's user owns outside the games, and what the player's user has in /tmp besides
# the lock's places: all of it stays as it was.
outside() {
  find "$mine" -printf '%P %y %U %m %s %T@ %l\n' | sort
  md5sum "$mine/file"
  find /tmp -maxdepth 1 -uid "$player" ! -name "ゲーム-$player" ! -name "ゲーム-$player-[234]"
}
# alive PID: the process runs (a process ended but not yet waited for is no longer running).
alive() { local state; state=$(ps -o stat= -p "$1") && [ "${state:0:1}" != Z ]; }
# plant WHAT...: the other user takes places: "file-link" and "folder-link", links to the player's
# user's file and folder in the old place and the first one; "folder", the first place made theirs
# (mode 777); "held" and "held-all", lock files of theirs (mode 666) in the old place and in the
# first place or in every place, held, with the id of a process of the player's user ($victim).
victim=""
plant() {
  local what place file files
  for what in "$@"; do
    case $what in
      file-link) "${as_other[@]}" ln -s "$mine/file" "$old_place" ;;
      folder-link) "${as_other[@]}" ln -s "$mine/folder" "${places[0]}" ;;
      folder) "${as_other[@]}" sh -c 'umask 0 && mkdir -m 777 "$1"' _ "${places[0]}" ;;
      held | held-all)
        "${as_player[@]}" sleep infinity &
        victim=$!
        started+=("$victim")
        files=("$old_place")
        for place in "${places[@]}"; do
          "${as_other[@]}" sh -c 'umask 0 && mkdir -m 777 "$1"' _ "$place"
          files+=("$place/ゲーム-$player.lock")
          [ "$what" = held-all ] || break
        done
        for file in "${files[@]}"; do
          "${as_other[@]}" sh -c 'umask 0 && echo "$1" >"$2" && chmod 666 "$2"' _ "$victim" "$file"
          "${as_other[@]}" flock --no-fork "$file" sleep infinity &
          started+=($!)
          for _ in $(seq 600); do
            flock -n -E 99 "$file" true
            [ $? -ne 99 ] || break
            sleep 0.1
          done
          flock -n -E 99 "$file" true
          [ $? -eq 99 ] || fail "the other user does not hold $file"
        done ;;
      -) ;;
      *) fail "plant: no such place taken: $what" ;;
    esac
  done
}
# said FILE LINE...: the player's stderr is those lines, and the report holds each.
said() {
  local out=$1 line report
  shift
  [ "$(cat "$out")" = "$(printf '%s\n' "$@")" ] || fail "$case: stderr says: $(cat "$out")"$'\n'"not: $*"
  report=$(iconv -f CP932 -t UTF-8 Report_Game.txt | tr -d '\r')
  for line in "$@"; do
    grep -qxF "$line" <<<"$report" || fail "$case: the report lacks '$line': $report"
  done
}
refused() { echo "二重起動の確認に使えない場所です！ ($1: $2)"; }  # refused PLACE WHY
other_owns="owned by uid $other"

# 1 and 2: one copy of the player among the planted places, 20 frames and the close. The answer Yes
# waits for a double-start question, which must not be asked: the player's own place is free.
for case in links held held-all; do
  case $case in
    links)
      planted="file-link folder-link"
      lines=("$(refused "${places[0]}" "a symbolic link")") ;;
    held)
      planted=held
      lines=("$(refused "${places[0]}" "$other_owns")") ;;
    held-all)
      planted=held-all
      lines=()
      for place in "${places[@]}"; do lines+=("$(refused "$place" "$other_owns")"); done
      lines+=("二重起動の確認をせずに起動します！") ;;
  esac
  game "g-$case"
  before=$(outside)
  plant $planted
  "${as_player[@]}" env PLAYER_BOX_ANSWERS=yes PLAYER_CLOSE_AFTER_FRAMES=20 PLAYER_BOX_LOG="$work/g-$case/boxes" \
    timeout -s KILL "$run_limit" "$PLAYER" >"$work/$case.out" 2>"$work/$case.err"
  status=$?
  [ $status -eq 0 ] || fail "$case: the player ended with $status: $(cat "$work/$case.err")"
  [ -z "$victim" ] || alive "$victim" ||
    fail "$case: the player ended its user's process $victim, whose id the other user wrote in a lock file"
  [ "$(outside)" = "$before" ] || fail "$case: outside the game, before:"$'\n'"$before"$'\n'"after:"$'\n'"$(outside)"
  said "$work/$case.err" "${lines[@]}"
  ! grep -q "二重起動" "$work/g-$case/boxes" 2>/dev/null || fail "$case: the question was asked: $(cat "$work/g-$case/boxes")"
  forget
done

# 3. Two copies of the player's user, one with XDG_RUNTIME_DIR (a folder of the user's own, as a
# desktop session has) and one without. The first plays until it is told to end; the second, which
# nobody can answer, ends with 1 and names the lock the first holds.
run="$work/run"
mkdir -m 700 "$run"
chown "$player:$player" "$run"
with_xdg=(env XDG_RUNTIME_DIR="$run")
without_xdg=(env)
while read -r case first second planted lock; do
  game "first-$case"
  trace="$work/first-$case/trace"
  plant $planted
  first_env="${first}_xdg[@]"
  "${as_player[@]}" "${!first_env}" PLAYER_INPUT_TRACE="$trace" "$PLAYER" >"$work/$case.first" 2>&1 &
  pid=$!
  started+=("$pid")
  for _ in $(seq 3000); do
    [ -s "$trace" ] && break
    alive "$pid" || break
    sleep 0.1
  done
  [ -s "$trace" ] || fail "$case: the first copy does not play: $(cat "$work/$case.first")"
  game "second-$case"
  second_env="${second}_xdg[@]"
  "${as_player[@]}" "${!second_env}" PLAYER_CLOSE_AFTER_FRAMES=20 \
    timeout -s KILL "$run_limit" "$PLAYER" >"$work/$case.out" 2>"$work/$case.err"
  status=$?
  [ $status -eq 1 ] || fail "$case: the second copy ended with $status, not 1: $(cat "$work/$case.err")"
  lock=${lock//PLAYER/$player}
  lines=()
  [ "$planted" = - ] || lines+=("$(refused "${places[0]}" "$other_owns")")
  lines+=("既に起動しています！ ($lock)")
  said "$work/$case.err" "${lines[@]}"
  flock -n -E 99 "$lock" true
  [ $? -eq 99 ] || fail "$case: $lock is not held by the first copy"
  alive "$pid" || fail "$case: the first copy ended: $(cat "$work/$case.first")"
  kill -TERM "$pid"
  wait "$pid"
  status=$?
  [ $status -eq 0 ] || fail "$case: the first copy ended with $status: $(cat "$work/$case.first")"
  forget
done <<EOF
xdg-first with without - /tmp/ゲーム-PLAYER/ゲーム-PLAYER.lock
xdg-second without with - /tmp/ゲーム-PLAYER/ゲーム-PLAYER.lock
taken with without folder /tmp/ゲーム-PLAYER-2/ゲーム-PLAYER.lock
EOF
echo "ok"
