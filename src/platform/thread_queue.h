// Message queues per thread, as the program's threads expect them of Windows.
//
// Every thread may own one queue. A thread has NO queue until it first calls PeekMessageA (or
// GetMessageA / WaitMessage); until then PostThreadMessageA to it fails. Starters rely on this:
// they post WM_APP to a new thread until the post succeeds, which shows the thread is listening.
// A thread's queue disappears when the thread ends, so posts to an ended thread fail again.
//
// Thread ids are small numbers of our own (never 0), handed out once per thread for the life of the
// process; GetCurrentThreadId gives the calling thread's. Threads made by plat::CreateThread
// (platform/threads.h) know their id before they run, so the creator can post to it at once.
//
// Messages carry an optional window handle: PostQueueMessage lets the window layer put window
// messages into the queue of the thread that owns the window; PeekMessageA / GetMessageA with a
// null hwnd take both window and thread messages, as on Windows.
#pragma once
#include "platform/win_types.h"

namespace plat {

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// The calling thread's id (assigned on first use; never 0).
DWORD GetCurrentThreadId();

// Posts to a thread's queue. 0 (nothing posted) when the thread has no queue: not yet peeked,
// already ended, or no such thread.
BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
// The same with a window handle in the message (for the window layer).
BOOL PostQueueMessage(DWORD threadId, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Takes (PM_REMOVE) or looks at (PM_NOREMOVE) the oldest message that passes the filters:
// hwnd null = any message, otherwise only messages for that window; min = max = 0 = every message
// number, otherwise min..max. Returns 1 when a message was found, 0 otherwise. Never blocks.
// Creates the calling thread's queue.
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT msgMin, UINT msgMax, UINT removeFlags);

// Blocks until a message passes the filters and takes it. Returns 0 for WM_QUIT, 1 otherwise.
// Creates the calling thread's queue.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT msgMin, UINT msgMax);

// Blocks until the queue holds a message that arrived since the last peek or get (like Windows,
// messages already seen and left in the queue do not wake it). Creates the queue.
BOOL WaitMessage();
// WaitMessage with a limit in real milliseconds; true when a new message arrived.
bool WaitMessageTimeout(DWORD ms);

// After every post to this thread's queue the hook runs (on the posting thread): for a thread that
// waits for other events too and must be woken. One thread at a time; a null hook removes it.
void SetQueueWakeHook(DWORD threadId, void (*hook)());

// Posts WM_QUIT (wParam = exit code) to the calling thread's own queue, creating it if needed.
void PostQuitMessage(int exitCode);

// True while the thread has a queue (tests and start hand-shakes).
bool HasMessageQueue(DWORD threadId);

namespace detail {
// For plat::CreateThread: an id for a thread about to be made, and the new thread taking it up
// before its procedure runs.
DWORD NewThreadId();
void AdoptThreadId(DWORD id);
// Drops the calling thread's queue now (a thread about to end), so posts to it fail from here on.
void ReleaseOwnQueue();
}  // namespace detail

}  // namespace plat
