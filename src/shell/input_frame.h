// The input steps of the program's frame and start-up.
#pragma once
#include <vector>

#include "shell/input.h"

// Start-up: joystick button masks of every record, then user_data\KeyConfig.dat, or the default
// keys when it cannot be read (no message).
void InitInput(std::vector<cInput>& inputs);

// The frame driver's poll of input record 0: the configured layout when the key configuration says
// so, else the fixed one on joystick 0 and the keyboard; a failed joystick is asked again after 120
// polls. For tests and display-less runs it also plays PLAYER_KEY_SCRIPT and writes each poll's
// record to the file PLAYER_INPUT_TRACE ("poll direction-bits direction-number button-bits"; with
// PLAYER_INPUT_TRACE_CLOCK set, a fifth field: the machine's monotonic clock in microseconds right
// after the poll read the keys).
void PollInput(std::vector<cInput>& inputs);

// The number of the last poll as the trace and the key script count it (-1 before the first).
int LastPollNumber();
