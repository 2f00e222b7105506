// The single-instance lock. Windows uses a named mutex; here it is a record lock (fcntl, on the
// whole file) on a file of the user's own. The kernel drops it with the process however that ends,
// and names the process that holds it, as this process's pid namespace sees it: the id of the
// running copy never comes from what a file says. Nothing is written in the file.
//
// Every copy of one user on this machine must meet every other, whatever its environment, and no
// other user may create, replace or hold the lock, or choose the process that the answer Yes to
// the double-start question ends. So the places follow from the user id alone, always in this
// order: /run/user/UID (there while the user has a login session), then /tmp/NAME-UID, and
// /tmp/NAME-UID-2 to -4 where another user made one first; each holds the file NAME-UID.lock. A copy
// tries every place that is there and fit; when another process holds any of them, that copy runs.
// Otherwise this copy holds all of them, with the first fit /tmp place among them (made, mode
// 0700, when missing), for its whole life. So every later copy finds it, even when a session begins
// or ends meanwhile or a place another user took is removed later; two that start at once meet at
// the first place they both try.
//
// A folder is fit when it is the user's own, open to nobody else (a folder others may enter lets
// them give the lock file a second name) and not a link, and it is no mount point, unless the
// folder it lies in is root's alone: a mount of another user (FUSE) may show any owner and mode,
// while /run/user/UID is a mount the system makes. The file is fit when it is the user's own
// regular file, open to nobody else, with one name. A place that is not fit is passed over, and
// named with the reason; with no place left the copy runs without the lock.
//
// PLAYER_LOCK_DIR names the one folder to use instead (tests); it must pass the same checks.
//
// Record locks belong to the process: closing any descriptor of a file drops the process's locks
// on it. So one process has one InstanceLock, and nothing else in it opens the lock files.
#pragma once
#include <string>
#include <vector>

namespace plat {

class InstanceLock {
 public:
  // Nothing is opened or made before Acquire.
  explicit InstanceLock(const std::string& name);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Tries every place. True when this copy now holds the lock, or when no place could be used
  // (there is nothing to refuse the start with; Held() is false). False when another process holds
  // it: Path() names that file, and OwnerPid() the process.
  bool Acquire();
  // Acquire, tried again every 10 ms for up to ms.
  bool AcquireWithin(unsigned ms);
  // The process that held the lock when Acquire last found it held; 0 when this process cannot
  // see it (a copy in another pid namespace: a container, a sandbox).
  int OwnerPid() const { return m_ownerPid; }
  // Ends that process (SIGKILL, as TerminateProcess), through a handle on it taken while it held
  // the lock, so that a process that got the same id after it ended is never hit. True when it was
  // told to end or had ended already; false without an id, or when it is not the user's to end.
  bool EndOwner();
  void Release();
  bool Held() const { return !m_held.empty(); }
  // The lock file (UTF-8) that another process holds, after an Acquire that found it held; else
  // the first this copy holds. Empty when no place could be used.
  const std::string& Path() const { return m_path; }
  // The places passed over by the last Acquire, in the order they were tried, each as
  // "PATH: why" (UTF-8).
  const std::vector<std::string>& Refused() const { return m_refused; }

 private:
  enum class Kind {
    kChosen,   // PLAYER_LOCK_DIR: must be there
    kSession,  // /run/user/UID: used when there
    kTmp,      // made when missing, until this copy holds a /tmp place
  };
  struct Place {
    std::string folder;
    Kind kind;
  };
  enum class Met { kTaken, kOwner, kUnusable };
  int OpenFolder(const Place& place, bool tmpHeld);
  int OpenFile(int dir, const std::string& path);
  Met TakeOrMeetOwner(int fd, const std::string& path);
  void ForgetOwner();

  std::string m_file;  // the file's name in its folder
  std::vector<Place> m_places;
  std::string m_path;
  std::vector<std::string> m_refused;
  std::vector<int> m_held;  // descriptors of the files this copy holds
  int m_ownerFile = -1;     // the file found held, kept to see that it still is
  int m_ownerHandle = -1;   // a pidfd of its holder
  int m_ownerPid = 0;
};

}  // namespace plat
