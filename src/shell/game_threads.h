// The program's four thread objects and how they are ended; the game thread's body, GameLoop, is
// the program entry's (shell/game_main.h).
#pragma once
#include <atomic>

#include "shell/thread.h"

extern cThread thGame;     // GameLoop: one frame per turn while the application is active
extern cThread thPause;    // nested frame loops for waits inside play
extern cThread thRanking;  // the ranking display after a stage clear
extern cThread thLoad;     // the stage-file loader

// Set to stop a stage read between two elements (the loader on thLoad then fails); the next load
// clears it.
extern std::atomic<bool> bStageReadCancel;
// Makes a stage read in progress stop between two elements (the program is closing); the next
// LoadStageForPlay starts afresh.
void CancelStageLoad();

// Every end of the program passes here before AppExit releases what the threads use: the game
// thread and the workers are told to end (again, wherever the close handling did not reach them,
// as when the window closed during start-up), and those that Exit let go of get a grace. It is
// long enough for a frame that loads its pictures on a slow, busy machine to finish: only a thread
// that truly hangs should end the process without its release.
// False when one of them still runs then; its frame may go on at any moment, so nothing it uses
// may be released any more.
bool EndWorkers();
// The grace, after Exit's own 200 ms.
constexpr plat::DWORD kWorkerEndGraceMs = 10000;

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
