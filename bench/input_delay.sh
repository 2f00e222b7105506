#!/bin/bash
# bench/input_delay.sh [BUILD] [PRESSES]: how soon the game sees a key, for people to read. The
# real player of BUILD (default build) on a desktop of its own (Xvfb with openbox), its title screen
# running in a window; PRESSES (default 100) presses of a key through XTest, spread over every
# moment of the frame (tests/e2e/lib/input_delay.sh). Prints how many of them the first poll after
# them saw, and the median, 90th percentile and worst delay up to the poll that saw them, counted
# from the X server's stamp on the key event and from its arrival at a client waiting for it; and
# how soon after that arrival the player's main thread took the key.
# A key pressed at a random moment waits half a frame on average (8.3 ms at 60 frames a second) for
# the next poll, whatever the program does. The test tests/e2e/shell_input_delay.sh judges counts
# only, never these times.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
presses=${2:-100}
set -- "$build/player" "$build"
. "$root/tests/e2e/lib/common.sh"
. "$root/tests/e2e/lib/desktop.sh"
. "$root/tests/e2e/lib/input_delay.sh"
[ -x "$PLAYER" ] || fail "$PLAYER is missing (build it)"
input_delay_measure "$presses"
figures() { read -r median p90 worst < <(input_delay_figures "$1"); echo "median $median ms, 90th percentile $p90 ms, worst $worst ms"; }
echo "frame: $(awk -v p="$(input_delay_period)" 'BEGIN { printf "%.1f", p / 1000 }') ms"
echo "from the X server's stamp to the poll that saw the key: $(figures 4);" \
  "the first poll after the stamp saw $(input_delay_first 3) of $presses"
echo "from the arrival to the poll that saw the key: $(figures 2);" \
  "the first poll after the arrival saw $(input_delay_first 1) of $presses"
echo "from the arrival to the main thread's taking the key: $(figures 5);" \
  "$(input_delay_taken_within 4) of $presses taken within a quarter of a frame"
