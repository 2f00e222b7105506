#!/bin/bash
# The single-instance lock against a second local user, and between copies of one user that start
# in different settings. As root, the script acts as the player's user and as another user, each a
# throwaway user id that no account, process or file of the machine has (setpriv), with
# fs.protected_symlinks as the machine has it: the player must not follow a link that the other
# user planted, even where the kernel would. The lock is where the README says: ゲーム-UID.lock in
# /run/user/UID while that folder is there (the script makes it and removes it, as a login session
# would) and in /tmp/ゲーム-UID, or /tmp/ゲーム-UID-2 to -4 where another user took a place
# first; a copy holds them all and meets a copy that holds any. Which process holds a lock is asked
# of the kernel (lslocks). Cases:
# 1. places the other user took: links to a file and a folder of the player's user, lock files the
#    other user made (mode 666), holds, and filled with the id of a process of the player's user:
#    nothing of the player's user changes, the answer Yes is never asked for and no process ends,
#    and the player plays and ends with 0; with every place taken it starts without the check and
#    says so;
# 2. a second copy that nobody can answer meets the first and ends with 1, naming the lock the first
#    holds, whatever changed between the two starts: XDG_RUNTIME_DIR set for one only; a session
#    folder made or removed; the other user's place removed; and where the other user holds every
#    place in /tmp, through the session folder;
# 3. the answer Yes: the running copy ends and the new one plays holding the lock, so that a third
#    copy meets it, also where the running copy is in another pid namespace; where it is not the
#    user's to end, or this copy cannot see it (itself in another pid namespace), the new copy says
#    so, in the box, on stderr and in the report, and ends with 1, the running copy untouched;
# 4. on a desktop, the running copy crashes (SIGKILL) while the question waits, and another process
#    of the user gets its id, or it closes normally meanwhile: Yes ends nothing, and the new copy
#    plays holding the lock.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/common.sh"
as_root "this test acts as two users, which needs root"
for tool in setpriv lslocks unshare nsenter; do
  command -v "$tool" >/dev/null || fail "$tool (util-linux) is missing"
done
[ -x "$BUILD/hold_record_lock" ] || fail "$BUILD/hold_record_lock is missing (build it)"
unshare --pid --fork true || fail "no pid namespace can be made here (unshare --pid --fork)"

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
session="/run/user/$player"
places=("/tmp/ゲーム-$player" "/tmp/ゲーム-$player-2" "/tmp/ゲーム-$player-3" "/tmp/ゲーム-$player-4")
old_place="/tmp/ゲーム-$player.lock"  # where an earlier version kept it without XDG_RUNTIME_DIR
lock_in() { echo "$1/ゲーム-$player.lock"; }  # lock_in FOLDER: the lock file in that place
started=()                                     # processes this script started in the background
# forget: the processes of a case ended and the places as they were before it.
forget() {
  local pid
  echo "TIMING $(date +%T) ${case:-}" >&2
  for pid in "${started[@]}"; do
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  started=()
  victim=""
  rm -rf "${places[@]}" "$old_place" "$session"
}
trap 'forget; rm -rf "$work"' EXIT

chmod 711 "$work"
# The player and the lock holder where both users can run them: the build may lie in a folder only
# its owner enters (a clone under /root, a home of mode 0700).
programs_for_others "$work/bin" "$PLAYER" "$BUILD/hold_record_lock"
PLAYER=$work/bin/player
hold_record_lock=$work/bin/hold_record_lock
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
# holders FILE: the processes that hold a record lock on the file, as the kernel lists them.
holders() {
  local id
  id=$(stat -c '%i %Hd:%Ld' "$1" 2>/dev/null) || return 0
  lslocks -n -r -o PID,TYPE,INODE,MAJ:MIN | while read -r pid type inode dev; do
    [ "$type" = POSIX ] && [ "$inode $dev" = "$id" ] && echo "$pid"
  done
}
held() { [ -n "$(holders "$1")" ]; }                # held FILE
held_by() { holders "$1" | grep -qx "$2"; }         # held_by FILE PID
# plant WHAT...: the other user takes places: "folder-link", the first place a link to the player's
# user's folder; "file-link", the first place made theirs (mode 777) with a link in the lock's
# place to the player's user's file; "folder", the first place made theirs (mode 777); "held" and
# "held-all", lock files of theirs (mode 666) in the first place or in every place, held, with the
# id of a process of the player's user ($victim) in them; "session", the session folder as the
# system makes it for the player's user (by root, not by the other user).
victim=""
plant() {
  local what place file files
  for what in "$@"; do
    case $what in
      folder-link) "${as_other[@]}" ln -s "$mine/folder" "${places[0]}" ;;
      file-link)
        "${as_other[@]}" sh -c 'umask 0 && mkdir -m 777 "$1"' _ "${places[0]}"
        "${as_other[@]}" ln -s "$mine/file" "$(lock_in "${places[0]}")" ;;
      folder) "${as_other[@]}" sh -c 'umask 0 && mkdir -m 777 "$1"' _ "${places[0]}" ;;
      held | held-all)
        "${as_player[@]}" sleep infinity &
        victim=$!
        started+=("$victim")
        files=()
        for place in "${places[@]}"; do
          "${as_other[@]}" sh -c 'umask 0 && mkdir -m 777 "$1"' _ "$place"
          files+=("$(lock_in "$place")")
          [ "$what" = held-all ] || break
        done
        for file in "${files[@]}"; do
          "${as_other[@]}" sh -c 'umask 0 && echo "$1" >"$2" && chmod 666 "$2"' _ "$victim" "$file"
          "${as_other[@]}" "$hold_record_lock" "$file" sleep infinity &
          started+=($!)
          wait_for 60 held_by "$file" $! || fail "the other user does not hold $file"
        done ;;
      session)
        mkdir -m 700 "$session"
        chown "$player:$player" "$session" ;;
      -) ;;
      *) fail "plant: no such place taken: $what" ;;
    esac
  done
}
# stderr_is FILE LINE...: the player's stderr is those lines.
stderr_is() {
  local out=$1
  shift
  [ "$(cat "$out")" = "$(printf '%s\n' "$@")" ] || fail "$case: stderr says: $(cat "$out")"$'\n'"not: $*"
}
# reported LINE...: the report of the game in the current folder holds each line.
reported() {
  local line report
  report=$(iconv -f CP932 -t UTF-8 Report_Game.txt | tr -d '\r')
  for line in "$@"; do
    grep -qxF "$line" <<<"$report" || fail "$case: the report lacks '$line': $report"
  done
}
said() { stderr_is "$@" && shift && reported "$@"; }  # said FILE LINE...: on stderr and in the report
refused() { echo "二重起動の確認に使えない場所です！ ($1: $2)"; }  # refused PLACE WHY
running() { echo "既に起動しています！ ($1)"; }                      # running LOCK
other_owns="owned by uid $other"
# Ahead of a command that runs a copy in a pid namespace of its own, under a first process that
# waits for it (so the copy is not that namespace's init, which signals reach otherwise).
own_pid_space=(unshare --pid --fork --kill-child sh -c '"$@" & wait $!' sh)

# 1. One copy among the taken places, 20 frames and the close. The answer Yes waits for a
# double-start question, which must not be asked: the player's own place is free.
for case in folder-link file-link held held-all; do
  case $case in
    folder-link) lines=("$(refused "${places[0]}" "a symbolic link")") ;;
    file-link | held) lines=("$(refused "${places[0]}" "$other_owns")") ;;
    held-all)
      lines=()
      for place in "${places[@]}"; do lines+=("$(refused "$place" "$other_owns")"); done
      lines+=("二重起動の確認をせずに起動します！") ;;
  esac
  game "g-$case"
  before=$(outside)
  plant "$case"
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

# first NAME [ENV...]: the first copy, as the player's user with that environment, in a fresh game,
# until it is told to end; returns once its game runs. Started under "${first_under[@]}" (as root)
# when that is set. $first is the process started.
first_under=()
first() {
  local name=$1 trace="$work/$1/trace"
  shift
  game "$name"
  "${first_under[@]}" "${as_player[@]}" env "$@" PLAYER_INPUT_TRACE="$trace" "$PLAYER" >"$work/$name.log" 2>&1 &
  first=$!
  started+=("$first")
  wait_for 300 test -s "$trace" || fail "$case: the first copy does not play: $(cat "$work/$name.log")"
}
# lock_holder LOCK: the process that holds the lock and is the first copy or runs under it.
lock_holder() {
  local pid up
  for pid in $(holders "$1"); do
    up=$pid
    for _ in 1 2 3; do
      [ "$up" = "$first" ] && { echo "$pid"; return; }
      up=$(awk '/^PPid:/ { print $2 }' "/proc/$up/status" 2>/dev/null) || break
    done
  done
}

# 2. Two copies of the player's user: the first plays; between the two starts the places change;
# the second, which nobody can answer, ends with 1 and names the lock the first holds (in that
# place: an index of the /tmp places, or the session folder), after the place the other user holds
# when it is there and tried before. Where the other user holds every /tmp place, the session
# folder's lock alone keeps the second copy out.
run="$work/run"  # a folder of the user's own for XDG_RUNTIME_DIR, as a desktop session has
mkdir -m 700 "$run"
chown "$player:$player" "$run"
#    case           first's environment    taken before  changed after  second's environment   place  refused
while read -r case first_env before after second_env place refusal; do
  plant ${before//,/ }
  [ "$first_env" != - ] || first_env=""
  [ "$second_env" != - ] || second_env=""
  first "first-$case" ${first_env//RUN/$run}
  case $after in
    unplant) "${as_other[@]}" rm -rf "${places[0]}" ;;
    end-session) rm -rf "$session" ;;
    *) plant "$after" ;;
  esac
  if [ "$place" = session ]; then lock=$(lock_in "$session"); else lock=$(lock_in "${places[$place]}"); fi
  game "second-$case"
  "${as_player[@]}" env ${second_env//RUN/$run} PLAYER_CLOSE_AFTER_FRAMES=20 \
    timeout -s KILL "$run_limit" "$PLAYER" >"$work/$case.out" 2>"$work/$case.err"
  status=$?
  [ $status -eq 1 ] || fail "$case: the second copy ended with $status, not 1: $(cat "$work/$case.err")"
  lines=()
  [ "$refusal" = - ] || lines+=("$(refused "${places[0]}" "$other_owns")")
  lines+=("$(running "$lock")")
  said "$work/$case.err" "${lines[@]}"
  held_by "$lock" "$first" || fail "$case: $lock is not held by the first copy ($first): $(holders "$lock")"
  alive "$first" || fail "$case: the first copy ended: $(cat "$work/first-$case.log")"
  kill -TERM "$first"
  wait "$first"
  status=$?
  [ $status -eq 0 ] || fail "$case: the first copy ended with $status: $(cat "$work/first-$case.log")"
  forget
done <<EOF
xdg-first       XDG_RUNTIME_DIR=RUN  -        -            -                    0  -
xdg-second      -                    -        -            XDG_RUNTIME_DIR=RUN  0  -
taken           XDG_RUNTIME_DIR=RUN  folder   -            -                    1  other
unplanted       -                    folder   unplant      -                    1  -
session-begins  -                    -        session      -                    0  -
session-ends    -                    session  end-session  -                    0  -
tmp-taken       -                    session,held-all  -   -                    session  -
EOF

# 3. The answer Yes. The running copy (in this pid namespace or its own) ends, and the new copy
# plays holding the lock: a third copy, which nobody can answer, meets it. A running copy that is
# not the user's to end (a process of root holds the user's lock), or that the new copy cannot see
# (the new copy runs in a pid namespace of its own), stays: the new copy says so and ends with 1.
# box_log [LINE...]: the box log of a copy that asked the double-start question, then those lines.
box_log() {
  printf '%s\n' "二重起動|既に起動しています。"$'\n'"実行中のプログラムを閉じて再起動しますか？"$'\n\n'"Running this program now. Restart?" "$@"
}
for case in yes yes-into-pid-space not-ours from-pid-space; do
  lock=$(lock_in "${places[0]}")
  case $case in
    yes) first "first-$case" ;;
    yes-into-pid-space)
      first_under=("${own_pid_space[@]}")
      first "first-$case"
      first_under=() ;;
    not-ours)
      "${as_player[@]}" sh -c 'mkdir -m 700 "$1" && : >"$2" && chmod 600 "$2"' _ "${places[0]}" "$lock"
      "$hold_record_lock" "$lock" sleep infinity &
      first=$!
      started+=("$first")
      wait_for 60 held_by "$lock" "$first" || fail "$case: root does not hold $lock" ;;
    from-pid-space) first "first-$case" ;;
  esac
  running_copy=$(lock_holder "$lock")
  [ -n "$running_copy" ] || fail "$case: the first copy does not hold $lock: $(holders "$lock")"
  game "second-$case"
  answers=(env PLAYER_BOX_ANSWERS=yes PLAYER_BOX_LOG="$work/second-$case/boxes" PLAYER_INPUT_TRACE="$work/second-$case/trace")
  case $case in
    yes | yes-into-pid-space)
      "${as_player[@]}" "${answers[@]}" "$PLAYER" >"$work/$case.out" 2>"$work/$case.err" &
      second=$!
      started+=("$second")
      wait_for 300 test -s "$work/second-$case/trace" ||
        fail "$case: after Yes the second copy does not play: $(cat "$work/$case.err")"
      ! alive "$running_copy" || fail "$case: Yes did not end the running copy ($running_copy)"
      wait_for 60 held_by "$lock" "$second" || fail "$case: the second copy does not hold $lock: $(holders "$lock")"
      [ "$(cat "$work/second-$case/boxes")" = "$(box_log)" ] || fail "$case: the boxes: $(cat "$work/second-$case/boxes")"
      # A third copy, which nobody can answer, meets the second.
      game "third-$case"
      "${as_player[@]}" timeout -s KILL "$run_limit" "$PLAYER" >"$work/$case.third.out" 2>"$work/$case.third.err"
      status=$?
      [ $status -eq 1 ] || fail "$case: the third copy ended with $status, not 1: $(cat "$work/$case.third.err")"
      said "$work/$case.third.err" "$(running "$lock")"
      alive "$second" || fail "$case: the third copy ended the second"
      kill -TERM "$second"
      wait "$second"
      status=$?
      [ $status -eq 0 ] || fail "$case: the second copy ended with $status: $(cat "$work/$case.err")" ;;
    not-ours | from-pid-space)
      if [ $case = not-ours ]; then
        "${as_player[@]}" "${answers[@]}" timeout -s KILL "$run_limit" "$PLAYER" >"$work/$case.out" 2>"$work/$case.err"
      else
        "${own_pid_space[@]}" "${as_player[@]}" "${answers[@]}" timeout -s KILL "$run_limit" "$PLAYER" \
          >"$work/$case.out" 2>"$work/$case.err"
      fi
      status=$?
      [ $status -eq 1 ] || fail "$case: after Yes the second copy ended with $status, not 1: $(cat "$work/$case.err")"
      stderr_is "$work/$case.err" "二重起動: プログラムの終了に失敗しました。" "$(running "$lock")"
      reported "$(running "$lock")" "App : start failed (the running copy could not be ended)"
      [ "$(cat "$work/second-$case/boxes")" = "$(box_log '二重起動|プログラムの終了に失敗しました。')" ] ||
        fail "$case: the boxes: $(cat "$work/second-$case/boxes")"
      [ ! -e user_data/Window.dat ] || fail "$case: the second copy wrote Window.dat"
      alive "$running_copy" || fail "$case: the running copy ($running_copy) was ended"
      held_by "$lock" "$running_copy" || fail "$case: the running copy no longer holds $lock: $(holders "$lock")" ;;
  esac
  forget
done

# 4. On a desktop, the running copy goes while the second copy's question waits: "crash", it is
# ended with SIGKILL, in a pid namespace of the test's own, where ids are given in order and the
# test can have the next one be a given id, and a process of the user gets its id; "close", it
# closes as its person closes it (SIGTERM). Yes must end nothing: the second copy plays, holding
# the lock.
. "$here/lib/desktop.sh"
desktop_up
trap 'forget; desktop_down' EXIT
box_gone() { ! desktop_shown "$1"; }
for case in crash close; do
  unshare --pid --fork --mount-proc --kill-child sleep infinity &
  started+=($!)
  space=$!
  wait_for 60 pgrep -P "$space" >/dev/null || fail "$case: no pid namespace"
  # (In the folder it is started from: entering a mount namespace would start it in /.)
  in_space=(nsenter --target "$(pgrep -P "$space")" --pid --mount --wd=. --)
  lock=$(lock_in "${places[0]}")
  game "first-$case"
  desktop_player "first-$case" "${in_space[@]}" "${as_player[@]}" env PLAYER_INPUT_TRACE="$work/first-$case/trace" "$PLAYER"
  wait_for 300 test -s "$work/first-$case/trace" || fail "$case: the first copy does not play: $(cat "$work/first-$case.log")"
  running_copy=$(holders "$lock")
  [ -n "$running_copy" ] || fail "$case: the first copy does not hold $lock"
  its_id=$(awk '/^NSpid:/ { print $NF }' "/proc/$running_copy/status")
  game "second-$case"
  desktop_player "second-$case" "${in_space[@]}" "${as_player[@]}" env PLAYER_INPUT_TRACE="$work/second-$case/trace" "$PLAYER"
  box=$(desktop_window "二重起動") || fail "$case: no double-start question: $(cat "$work/second-$case.log")"
  case $case in
    crash)
      kill -KILL "$running_copy"
      [ "$(desktop_status "first-$case")" != "still running" ] || fail "$case: the first copy did not end on SIGKILL"
      # The next process of the namespace gets the crashed copy's id: a process of the player's user.
      for attempt in $(seq 20); do
        "${in_space[@]}" sh -c 'echo "$1" >/proc/sys/kernel/ns_last_pid' _ $((its_id - 1))
        rm -f "$home/victim"
        "${in_space[@]}" "${as_player[@]}" sh -c 'echo $$ >"$1" && exec sleep infinity' _ "$home/victim" &
        victim=$!  # the process that waits for it, outside
        started+=("$victim")
        wait_for 60 test -s "$home/victim" || fail "$case: the process for the id did not start"
        [ "$(cat "$home/victim")" = "$its_id" ] && break
        "${in_space[@]}" kill -KILL "$(cat "$home/victim")"
      done
      [ "$(cat "$home/victim")" = "$its_id" ] || fail "$case: no process got the id $its_id in 20 attempts" ;;
    close)
      kill -TERM "$running_copy"
      status=$(desktop_status "first-$case")
      [ "$status" = 0 ] || fail "$case: the first copy ended with $status on SIGTERM: $(cat "$work/first-$case.log")" ;;
  esac
  for _ in $(seq 12); do
    xdotool windowactivate --sync "$box" key y 2>/dev/null
    wait_for 10 box_gone "$box" && break
  done
  wait_for 300 test -s "$work/second-$case/trace" || fail "$case: Yes did not start the second copy: $(cat "$work/second-$case.log")"
  [ -z "$victim" ] || alive "$victim" || fail "$case: Yes ended the process that got the crashed copy's id $its_id"
  second=$(holders "$lock")
  [ -n "$second" ] || fail "$case: the second copy does not hold $lock"
  [ "$(ps -o comm= -p "$second")" = player ] || fail "$case: $lock is held by $(ps -o comm= -p "$second")"
  main=$(desktop_window "デモゲーム") || fail "$case: no main window of the second copy"
  [ "$(desktop_quit "second-$case" "$main")" = 0 ] || fail "$case: the second copy ended with $(cat "$work/second-$case.status")"
  forget
done
echo "ok"
