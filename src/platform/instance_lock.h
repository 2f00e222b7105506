// The single-instance lock. Windows uses a named mutex; here it is a lock file per user that holds
// the process id of the copy that owns it. The lock is an advisory file lock, so it goes with the
// process however that ends.
//
// The file lives in $XDG_RUNTIME_DIR (or /tmp with the user id in its name); PLAYER_LOCK_DIR puts
// it elsewhere (tests).
#pragma once
#include <string>

namespace plat {

class InstanceLock {
 public:
  explicit InstanceLock(const std::string& name);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock and writes our process id. False when another process holds it (the
  // "already exists" case); the lock may still be taken later with Acquire.
  bool Acquire();
  // Process id written by the copy that holds the lock; 0 when none can be read.
  int OwnerPid() const;
  // Ends the owner process (SIGKILL, as TerminateProcess). false when it cannot be ended (not ours
  // to end); true when it was told to end, or it had already gone.
  bool EndOwner(int pid) const;
  // Waits up to ms for the lock to become free and takes it.
  bool AcquireWithin(unsigned ms);
  void Release();
  bool Held() const { return m_fd >= 0 && m_held; }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
  int m_fd = -1;
  bool m_held = false;
};

}  // namespace plat
