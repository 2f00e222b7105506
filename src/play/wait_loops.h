// The waits that stop play while the screen goes on being drawn: nested frame loops run on an
// auxiliary thread while the game thread blocks until that thread ends, so only one thread draws at
// a time. `PauseLoop` (on thPause) runs the play scene's GameWait: a game wait, a message, an
// effect, a picture or the extra-life message of a stage clear. `RankingLoop` (on thRanking) shows
// the ranking table after a registration.
#pragma once
#include "platform/threads.h"

class cPlayScene;
class cThread;

// Thread procedures; the argument is the play scene. PauseLoop returns 0 at once when the scene's
// bClose is set, else 1 when the wait has ended; RankingLoop returns 1.
unsigned PauseLoop(void* scene);
unsigned RankingLoop(void* scene);

// The start protocol of a wait: starts the loop on the thread, posts it WM_APP until it has a
// message queue, then blocks the calling thread until the loop has returned.
void RunWaitLoop(cThread& thread, plat::ThreadProc loop, cPlayScene* scene);
// RunWaitLoop of PauseLoop on thPause: what the game-wait, message, effect and picture commands run
// after setting the scene's GameWait.
void RunPauseLoop(cPlayScene* scene);
