// The single-instance lock. Windows uses a named mutex; here it is a lock file of the user's own
// that holds the process id of the copy that owns it. The lock is an advisory file lock, so it goes
// with the process however that ends.
//
// Every copy of one user on this machine must find the same file, whatever its environment, and no
// other user may create, replace, write or hold it: the id in it chooses the process that the
// answer Yes to the double-start question ends. So the place follows from the user id alone:
// NAME-UID.lock in /run/user/UID where that folder exists, else in /tmp/NAME-UID, a folder made
// for the user alone (0700). A folder is used only when it is the user's own, writable by nobody
// else and not a link; the file in it only when it is the user's own regular file, open to nobody
// else and with no second name. A place that fails (another user made it first) is passed over for
// the next one, /tmp/NAME-UID-2 to /tmp/NAME-UID-4, which every copy of the user tries in the same
// order; with none left the copy runs without the lock.
//
// PLAYER_LOCK_DIR names the one folder to use instead (tests); it must pass the same checks.
#pragma once
#include <string>
#include <vector>

namespace plat {

class InstanceLock {
 public:
  // Settles the place: the folder and the lock file in it, opened and checked (the /tmp folder is
  // made when missing; the file is created empty when missing). Nothing is locked yet.
  explicit InstanceLock(const std::string& name);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock and writes our process id. False when another process holds it (the
  // "already exists" case); the lock may still be taken later with Acquire. True without a lock
  // when no place could be used: there is nothing to refuse the start with.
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
  // The lock file (UTF-8); empty when no place could be used.
  const std::string& Path() const { return m_path; }
  // The places passed over, in the order they were tried, each as "PATH: why" (UTF-8).
  const std::vector<std::string>& Refused() const { return m_refused; }

 private:
  bool UsePlace(const std::string& folder, bool make);
  bool OpenFile();

  std::string m_file;  // the file's name in its folder
  std::string m_path;
  std::vector<std::string> m_refused;
  int m_dir = -1;
  int m_fd = -1;
  bool m_held = false;
};

}  // namespace plat
