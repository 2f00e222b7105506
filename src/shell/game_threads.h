// The program's four thread objects and the body of the game thread.
#pragma once
#include "shell/thread.h"

extern cThread thGame;     // GameLoop: one frame per turn while the application is active
extern cThread thPause;    // nested frame loops for waits inside play
extern cThread thRanking;  // the ranking display after a stage clear
extern cThread thLoad;     // the stage-file loader

unsigned GameLoop(void* arg);

// Blocks until every worker that the close handling let go of (it did not end within Exit's wait)
// has ended: they still run on what the application's shutdown releases.
void WaitForWorkersLetGo();

// Around every modal dialog run for the game thread.
void SuspendWorkers();
void ResumeWorkers();

// For loops that pump the calling thread's messages while they wait for something (the stage load
// inside a request, for one): handles what is waiting and answers false when WM_QUIT came, which is
// posted again, so that the loop that owns the thread still ends.
bool PumpWaitingMessages();

// PLAYER_CLOSE_AFTER_FRAMES (end-to-end runs): the number of frames after which the game thread
// closes the main window; 0 when unset.
int CloseAfterFrames();
