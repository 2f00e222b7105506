// The program's thread object: one thread running a loop that polls its message queue and ends
// when it finds WM_QUIT there.
//
// Start protocol: the starter calls Start (or StartWithHandshake, which does the whole protocol)
// and posts WM_APP to the new thread until the post succeeds; that shows the thread has made its
// queue with its first PeekMessageA. The thread drops the WM_APP message.
#pragma once
#include <mutex>
#include <vector>

#include "platform/threads.h"
#include "platform/win_types.h"

class cThread {
 public:
  cThread() = default;
  ~cThread();
  cThread(const cThread&) = delete;
  cThread& operator=(const cThread&) = delete;

  // Starts proc(arg) at once. 1, or 0 when the thread cannot be made (the object stays idle) or
  // the object's previous thread still runs (it stays in charge of that one).
  int Start(plat::ThreadProc proc, void* arg);
  // Start followed by the WM_APP hand-shake. A thread that cannot be made is reported and gives 0;
  // a thread that ends before it made its queue also ends the hand-shake (1: it did run).
  int StartWithHandshake(plat::ThreadProc proc, void* arg);
  // Blocks until the thread has ended, then releases it. Does not pump messages. A thread that
  // Exit let go of meanwhile is waited for all the same (with any other this object let go of
  // that still runs): the starter never goes on beside it.
  void WaitEnd();
  // Linux cannot suspend a thread safely; every caller is blocked anyway while the thread would be
  // suspended, so these succeed without effect.
  bool Suspend();
  bool Resume();
  // Posts WM_QUIT until the thread ends, for 200 polls of 1 ms. A thread that still runs then is
  // let go of (it cannot be killed safely); the object is idle again. It is not reported yet: a
  // slow thread on a busy machine still ends, and only one that outlasts the wait for it is stuck.
  void Exit();
  // Blocks until every thread that Exit let go of has ended, then releases them. Whoever frees
  // what such a thread works on, or starts another one on the same data, calls this first: a slow
  // thread (a loaded machine) is not a stuck one, and it still reaches its queue.
  void WaitLetGo();
  // The same for at most ms milliseconds: true when every such thread has ended. Each one that
  // still runs is reported ("スレッドが終了しません") and stays let go of (the program's end then
  // ends the process, see EndWorkers).
  bool WaitLetGoFor(plat::DWORD ms);

  plat::DWORD ThreadId() const { return m_dwThreadId; }
  bool IsRunning();

 private:
  void ExitThread(bool writeLogs);

  plat::DWORD m_dwThreadId = 0;
  plat::HTHREAD m_hThread = nullptr;
  // Threads Exit let go of that had not ended yet; the process exit detaches those still running.
  struct LetGo {
    plat::HTHREAD hThread;
    plat::DWORD dwThreadId;
  };
  std::vector<LetGo> m_letGo;
  // How many of them a WaitLetGo or WaitLetGoFor has taken out of the list to wait for.
  int m_nLetGoAway = 0;
  // With the lock held: one of the threads let go of may still run.
  bool LetGoStillRunning();
  // Exit (main thread) may meet WaitEnd (the starter); whoever holds the lock when the thread has
  // ended releases it, exactly once.
  std::mutex m_lock;
};
