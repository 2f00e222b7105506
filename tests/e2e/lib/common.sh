# Sourced by the end-to-end scripts that run the real player: the player and the build folder from
# the script's arguments, a work folder removed on exit (also the player's lock folder), SDL's dummy
# drivers, the report of a command that ends a script under `set -e` (on_error.sh), and the
# helpers below.
PLAYER=$1
BUILD=$2
. "$(dirname "${BASH_SOURCE[0]}")/on_error.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy PLAYER_HEADLESS=1 PLAYER_LOCK_DIR="$work"
fail() { echo "FAIL: $*"; exit 1; }
# The time limit of one run of the player (or of a tool) in seconds: a guard against a hang only.
# A run takes seconds, and up to a minute and a half with the sanitizer on two busy cores beside
# many others; the limit stays well below the one on the whole script (20 minutes), so that a hang
# ends with the script's own message naming the run.
run_limit=600
# Players that a script starts side by side: no more than this many run at once (default: two for
# each processor the script may use). A player mostly waits for its frames, but its start-up is busy
# work: a small busy machine that starts them all at once makes every one of them slow. On two busy
# cores the nineteen sanitized players of the display-mode comparison took 96 s in all when started
# at once (each run up to that long), 117 s four at a time, 223 s two at a time.
at_once=${PLAYER_RUNS_AT_ONCE:-$((2 * $(nproc)))}
[ "$at_once" -ge 1 ] 2>/dev/null || at_once=2
# make_room: returns once fewer than $at_once runs that this script started in the background are
# running, so that the next one may start.
make_room() { while [ "$(jobs -pr | wc -l)" -ge "$at_once" ]; do wait -n; done; }
# as_root WHY: the script goes on as root. Run by another user, it starts again through sudo where
# that asks for no password, with the run's settings that sudo would drop (the sanitizer's options
# and leak suppressions, SDL's drivers, the tools folder); where sudo cannot, it is skipped (status
# 77, which scripts/test and ctest count so), saying WHY it needs root.
as_root() {
  local name settings=()
  [ "$(id -u)" != 0 ] || return 0
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS PLAYER_TOOLS PLAYER_RUNS_AT_ONCE \
      SDL_VIDEODRIVER SDL_AUDIODRIVER PLAYER_HEADLESS; do
      [ -z "${!name+set}" ] || settings+=("$name=${!name}")
    done
    rm -rf "$work"  # the run as root makes its own
    exec sudo -n env "${settings[@]}" bash "$0" "$PLAYER" "$BUILD"
  fi
  echo "SKIP: $1 (it runs as $(id -un), and sudo -n cannot make it root)"
  exit 77
}
# programs_for_others FOLDER PROGRAM...: copies the programs into the folder (made), where other
# users may run them, for a script that acts as another user (setpriv): the build may lie in a
# folder that only its owner can enter (a clone under /root, a home of mode 0700). The leak
# suppressions that LSAN_OPTIONS names go with them, and LSAN_OPTIONS names the copy from then on.
# The folders above FOLDER must let others through.
programs_for_others() {
  local folder=$1 supp
  shift
  mkdir -p "$folder" && cp "$@" "$folder/" || fail "cannot copy $* to $folder"
  if [[ ${LSAN_OPTIONS:-} == *suppressions=* ]]; then
    supp=${LSAN_OPTIONS#*suppressions=}
    supp=${supp%%:*}
    cp "$supp" "$folder/lsan.supp" || fail "cannot copy the leak suppressions $supp"
    export LSAN_OPTIONS=${LSAN_OPTIONS/"suppressions=$supp"/"suppressions=$folder/lsan.supp"}
  fi
  chmod -R a+rX "$folder"
}
# A fresh copy of the demo project in folder $1, which becomes the current folder.
demo_project() {
  "$BUILD/make_demo" "$1" >/dev/null || fail "make_demo"
  cd "$1" || fail "cd"
}
# A key script from "poll:key" presses: each key is held for four polls. Pushed key events reach the
# key state a few frames late, so presses are spaced well apart and held shorter than the menus'
# repeat delay.
keys() {
  local out="" p
  for p in "$@"; do out="$out${out:+,}${p%%:*}:+${p#*:},$((${p%%:*} + 4)):-${p#*:}"; done
  echo "$out"
}
# The int32 at a byte offset of a file.
int_at() { od -An -t d4 -j "$2" -N 4 "$1" | tr -d ' '; }
# wait_for SECONDS COMMAND...: true as soon as the command succeeds (tried every tenth of a second).
wait_for() {
  local tries=$(($1 * 10))
  shift
  until "$@"; do
    tries=$((tries - 1))
    [ $tries -gt 0 ] || return 1
    sleep 0.1
  done
}
