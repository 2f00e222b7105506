#!/bin/bash
# Input reaches the game at once: a key pressed while the game waits for its frame is in the key
# state for the game's next poll, as on Windows, where the state is current at every poll. The
# real player on a desktop, its title screen running in a window; 100 presses of a key through
# XTest, spread over every moment of the frame (tests/e2e/lib/input_delay.sh).
#
# Judged is what tells a main thread that takes keys as they come from one that takes them only
# when something else wakes it (each frame does): how many presses its key state took within a
# quarter of a frame of their arrival (all or nearly all of them; about a quarter when keys wait for
# the next frame), and how many the first poll after them saw (95 to 100 of 100). The game presents
# each frame right before it polls, so a main thread woken by the frame races the poll for the keys
# that came meanwhile: the first-poll count alone tells the two apart only where the race is mostly
# lost. The limits leave room for a busy two-core machine, where now and then the main thread waits
# for a processor. How long a press waits for the poll is not judged: a key pressed at a random
# moment waits half a frame on average (8.3 ms at 60 frames a second) for the next poll, whatever
# the program does, and a machine's load adds to that; bench/input_delay.sh prints those figures.
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/desktop.sh"
. "$(dirname "$0")/lib/input_delay.sh"
input_delay_measure 100
taken=$(input_delay_taken_within 4)
first=$(input_delay_first 1)
summary="of 100 presses, $taken were taken by the main thread within a quarter of a frame of their arrival and $first were seen by the first poll after their arrival"
echo "$summary"
[ "$taken" -ge 60 ] && [ "$first" -ge 80 ] || fail "$summary (at least 60 and 80)"
echo "ok"
