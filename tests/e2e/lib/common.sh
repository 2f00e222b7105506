# Sourced by the end-to-end scripts that run the real player: the player and the build folder from
# the script's arguments, a work folder removed on exit (also the player's lock folder), SDL's dummy
# drivers, and the helpers below.
PLAYER=$1
BUILD=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy PLAYER_HEADLESS=1 PLAYER_LOCK_DIR="$work"
fail() { echo "FAIL: $*"; exit 1; }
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
