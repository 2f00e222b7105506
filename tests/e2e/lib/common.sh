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
