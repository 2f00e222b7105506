// The error flag of code evaluation and its error reports.
#pragma once
#include "shell/log.h"

class cCodeHost;

// Set by every error of an evaluation; cleared by RunCode. Nested evaluations share it, so an error
// deep inside a text still makes the whole code fail.
extern int g_bCodeError;

// Shows the formatted message in the host's error box and sets the flag.
void CodeErrorBox(cCodeHost& host, const char* format, ...) PLAYER_PRINTF(2, 3);
// The same for a fault of the language's own tables, in the debug box.
void CodeDebugError(cCodeHost& host, const char* text);
