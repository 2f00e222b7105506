#include "shell/thread.h"

#include <thread>

#include "platform/thread_queue.h"
#include "shell/log.h"

namespace {
constexpr int kExitPolls = 200;
}

cThread::~cThread() {
  // Global thread objects end at process exit, when the logs may already be gone: no lines then.
  ExitThread(false);
  std::lock_guard<std::mutex> g(m_lock);
  for (const LetGo& t : m_letGo) plat::CloseHandle(t.hThread);
  m_letGo.clear();
}

int cThread::Start(plat::ThreadProc proc, void* arg) {
  std::lock_guard<std::mutex> g(m_lock);
  if (m_hThread) {
    // The previous thread was never waited for. One that has ended is released here; one that
    // still runs keeps the object, so no thread is ever lost track of.
    if (plat::WaitForSingleObject(m_hThread, 0) != plat::WAIT_OBJECT_0) return 0;
    plat::CloseHandle(m_hThread);
    m_hThread = nullptr;
  }
  // Threads let go of that have ended since are released here, so the list stays short.
  std::erase_if(m_letGo, [](const LetGo& old) {
    if (plat::WaitForSingleObject(old.hThread, 0) != plat::WAIT_OBJECT_0) return false;
    plat::CloseHandle(old.hThread);
    return true;
  });
  plat::DWORD id = 0;
  plat::HTHREAD h = plat::CreateThread(proc, arg, &id);
  if (!h) return 0;
  m_hThread = h;
  m_dwThreadId = id;
  return 1;
}

int cThread::StartWithHandshake(plat::ThreadProc proc, void* arg) {
  if (!Start(proc, arg)) {
    ReportPrintf("スレッドの作成に失敗しました！");
    return 0;
  }
  while (!plat::PostThreadMessageA(m_dwThreadId, plat::WM_APP, 0, 0)) {
    if (!IsRunning()) break;  // it ended without ever listening: nobody to shake hands with
    std::this_thread::yield();
  }
  return 1;
}

bool cThread::IsRunning() {
  std::lock_guard<std::mutex> g(m_lock);
  return m_hThread && plat::WaitForSingleObject(m_hThread, 0) == plat::WAIT_TIMEOUT;
}

bool cThread::LetGoStillRunning() {
  if (m_nLetGoAway > 0) return true;
  for (const LetGo& t : m_letGo)
    if (plat::WaitForSingleObject(t.hThread, 0) == plat::WAIT_TIMEOUT) return true;
  return false;
}

void cThread::WaitEnd() {
  for (;;) {
    {
      std::lock_guard<std::mutex> g(m_lock);
      if (m_hThread) {
        if (plat::WaitForSingleObject(m_hThread, 0) == plat::WAIT_OBJECT_0) {
          plat::CloseHandle(m_hThread);
          m_hThread = nullptr;
          return;
        }
      } else if (!LetGoStillRunning()) {
        // Ended, and released by Exit or by a wait for the threads it let go of.
        return;
      }
      // Exit let go of the thread meanwhile: it still runs, and the starter goes on only once it
      // has ended, or two threads would draw at once. The shutdown bounds that wait (EndWorkers).
    }
    // Real time, not the program's clock: this waits for another thread, not for a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool cThread::Suspend() {
  std::lock_guard<std::mutex> g(m_lock);
  if (!m_hThread) return true;
  return plat::SuspendThread(m_hThread) != static_cast<plat::DWORD>(-1);
}

bool cThread::Resume() {
  std::lock_guard<std::mutex> g(m_lock);
  if (!m_hThread) return true;
  return plat::ResumeThread(m_hThread) != static_cast<plat::DWORD>(-1);
}

void cThread::Exit() { ExitThread(true); }

void cThread::WaitLetGo() {
  std::vector<LetGo> letGo;
  {
    std::lock_guard<std::mutex> g(m_lock);
    letGo.swap(m_letGo);
    m_nLetGoAway += static_cast<int>(letGo.size());
  }
  // Without the lock: the thread may still call into this object (IsRunning) on its way out.
  for (const LetGo& t : letGo) {
    plat::WaitForSingleObject(t.hThread, plat::INFINITE);
    plat::CloseHandle(t.hThread);
  }
  std::lock_guard<std::mutex> g(m_lock);
  m_nLetGoAway -= static_cast<int>(letGo.size());
}

bool cThread::WaitLetGoFor(plat::DWORD ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  std::vector<LetGo> letGo;
  {
    std::lock_guard<std::mutex> g(m_lock);
    letGo.swap(m_letGo);
    m_nLetGoAway += static_cast<int>(letGo.size());
  }
  std::vector<LetGo> running;
  for (const LetGo& t : letGo) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const plat::DWORD wait = left.count() > 0 ? static_cast<plat::DWORD>(left.count()) : 0;
    if (plat::WaitForSingleObject(t.hThread, wait) == plat::WAIT_OBJECT_0) {
      plat::CloseHandle(t.hThread);
    } else {
      ReportPrintf("スレッドが終了しません (id %u)", static_cast<unsigned>(t.dwThreadId));
      running.push_back(t);
    }
  }
  std::lock_guard<std::mutex> g(m_lock);
  m_nLetGoAway -= static_cast<int>(letGo.size());
  m_letGo.insert(m_letGo.end(), running.begin(), running.end());
  return running.empty();
}

void cThread::ExitThread(bool writeLogs) {
  std::lock_guard<std::mutex> g(m_lock);
  if (!m_hThread) return;
  // A suspended thread would have to run to see WM_QUIT; suspension is a no-op here, but the
  // resume keeps the order of operations callers expect.
  while (plat::ResumeThread(m_hThread) == static_cast<plat::DWORD>(-1)) {
  }
  if (writeLogs) LogPrintf("Exit A");
  plat::PostThreadMessageA(m_dwThreadId, plat::WM_QUIT, 0, 0);
  if (writeLogs) {
    LogPrintf("Exit B");
    LogPrintf("Exit C");
  }
  int polls = 0;
  bool ended = true;
  // 200 waits of 1 ms, and never much longer than 200 ms however slowly the waits come back.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kExitPolls);
  while (plat::WaitForSingleObject(m_hThread, 1) == plat::WAIT_TIMEOUT) {
    plat::PostThreadMessageA(m_dwThreadId, plat::WM_QUIT, 0, 0);
    if (++polls >= kExitPolls || std::chrono::steady_clock::now() >= giveUp) {
      // Not reported yet: see WaitLetGoFor.
      ended = false;
      break;
    }
  }
  if (writeLogs) LogPrintf("Exit D");
  // One that still runs is kept aside for WaitLetGo, which the code that frees its data calls.
  if (ended)
    plat::CloseHandle(m_hThread);
  else
    m_letGo.push_back({m_hThread, m_dwThreadId});
  m_hThread = nullptr;
  if (writeLogs) LogPrintf("Exit E");
}
