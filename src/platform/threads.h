// Threads as the program's thread class expects them of Windows, on POSIX threads, each with a stack
// of its own size (threads.cpp), whatever the shell's stack limit.
//
// Linux cannot suspend or kill a thread safely, so SuspendThread and ResumeThread succeed without
// effect (every caller is blocked anyway while a thread would be suspended) and there is no
// TerminateThread: ending a thread is cooperative (WM_QUIT in its queue, platform/thread_queue.h).
//
// The handle is the one owner of the thread: CloseHandle joins a thread that has ended and detaches
// one that still runs (it is then left to the process exit), so no thread's resources are left
// behind unjoined.
#pragma once
#include "platform/win_types.h"

namespace plat {

struct ThreadObject;
using HTHREAD = ThreadObject*;

// The signature of a _beginthreadex routine.
using ThreadProc = unsigned (*)(void* arg);

constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD INFINITE = 0xFFFFFFFF;

// Starts proc(arg) on a new thread at once. The thread's id goes to *threadId (may be null)
// before the thread runs. Null when the thread cannot be made.
HTHREAD CreateThread(ThreadProc proc, void* arg, DWORD* threadId);

// WAIT_OBJECT_0 when the thread has ended (at once or within ms real milliseconds),
// WAIT_TIMEOUT otherwise. INFINITE waits for ever.
DWORD WaitForSingleObject(HTHREAD thread, DWORD ms);

// Releases the handle (see above). Null is ignored.
BOOL CloseHandle(HTHREAD thread);

// No-ops that succeed (return the previous suspend count, 0); (DWORD)-1 for a null handle.
DWORD SuspendThread(HTHREAD thread);
DWORD ResumeThread(HTHREAD thread);

// The procedure's result once the thread has ended; false while it runs.
bool GetExitCodeThread(HTHREAD thread, DWORD* exitCode);

// Tests: the next n thread creations fail as if the system had no resources left.
void FailNextThreadCreations(int n);

// Ends the process at once with the code. No destructor, exit handler or stream flush runs, so
// nothing is freed under a thread that would not end and may still be using it.
[[noreturn]] void ExitProcessNow(int code);

}  // namespace plat
