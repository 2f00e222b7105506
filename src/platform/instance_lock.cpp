#include "platform/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace plat {

namespace {

// /tmp/NAME-UID and the places after it when another user took it first.
constexpr int kTmpPlaces = 4;
constexpr int kMissing = -2;  // OpenFolder: the place is not there, and need not be

std::string Mode(const struct stat& st) {
  char text[16];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  return text;
}

// Why a folder cannot hold the lock; empty when it can. Another user who may write in it may put a
// file or a link of theirs in the lock's place; one who may only enter it may give the lock file a
// second name of theirs (where the system lets anyone link a file they cannot write).
std::string FolderUnfit(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (!S_ISDIR(st.st_mode)) return "not a folder";
  if (st.st_uid != geteuid()) return "owned by uid " + std::to_string(st.st_uid);
  if (st.st_mode & 077) return "open to others (mode " + Mode(st) + ")";
  return {};
}

// A file system mounted on the folder shows whatever owner and mode it likes. Only root mounts on
// a folder whose own folder nobody else may write in (as the session folders in /run/user); a user's
// mount (FUSE) needs a folder the user could write in, which is another user's place, or theirs.
std::string MountUnfit(const struct stat& st, const struct stat& parent) {
  if (st.st_dev == parent.st_dev) return {};
  if (parent.st_uid == 0 && !(parent.st_mode & (S_IWGRP | S_IWOTH))) return {};
  return "a mount point";
}

// Why a file cannot be the lock; empty when it can. Whoever may open it may also hold the lock (a
// read lock needs no more than reading); a second name would let another user hold it through a
// folder of theirs.
std::string FileUnfit(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (st.st_uid != geteuid()) return "owned by uid " + std::to_string(st.st_uid);
  if (st.st_mode & 077) return "open to others (mode " + Mode(st) + ")";
  if (st.st_nlink != 1) return "a file with " + std::to_string(st.st_nlink) + " names";
  return {};
}

struct flock WholeFile(short type) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end, however long
  return lock;
}

// Whether a process holds a lock on the file that keeps ours out, and its id as this process sees
// it: 0 when it is not in this pid namespace (or holds the lock through a shared open file, which
// names no process).
bool Holder(int fd, int& pid) {
  struct flock lock = WholeFile(F_WRLCK);
  if (fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) return false;
  pid = lock.l_pid > 0 ? lock.l_pid : 0;
  return true;
}

// A handle on the process that stays with it: its id, once it ends, may be given to another
// process, but the handle is never. -1 where the system has none (Linux before 5.3).
int ProcessHandle(int pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  errno = ENOSYS;
  return -1;
#endif
}

bool SignalThroughHandle(int handle, int signal) {
#ifdef SYS_pidfd_send_signal
  return syscall(SYS_pidfd_send_signal, handle, signal, nullptr, 0) == 0;
#else
  (void)handle;
  (void)signal;
  errno = ENOSYS;
  return false;
#endif
}

void Close(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

InstanceLock::InstanceLock(const std::string& name) {
  const std::string uid = std::to_string(geteuid());
  m_file = name + "-" + uid + ".lock";
  const char* chosen = std::getenv("PLAYER_LOCK_DIR");
  if (chosen && *chosen) {
    m_places.push_back({chosen, Kind::kChosen});
    return;
  }
  // Not $XDG_RUNTIME_DIR or $TMPDIR: a copy started without them (su, cron, ssh, a launcher) must
  // find the same lock as one started with them.
  m_places.push_back({"/run/user/" + uid, Kind::kSession});
  const std::string tmp = "/tmp/" + name + "-" + uid;
  for (int i = 1; i <= kTmpPlaces; ++i) m_places.push_back({i == 1 ? tmp : tmp + "-" + std::to_string(i), Kind::kTmp});
}

InstanceLock::~InstanceLock() { Release(); }

int InstanceLock::OpenFolder(const Place& place, bool tmpHeld) {
  const std::string& folder = place.folder;
  auto refuse = [&](const std::string& why) {
    m_refused.push_back(folder + ": " + why);
    return -1;
  };
  // The session folder is there or not, as the system made it; PLAYER_LOCK_DIR must be there. A
  // missing /tmp place is made while this copy holds none yet, and otherwise left alone.
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0) {
    if (errno != ENOENT) return refuse(std::strerror(errno));
    if (place.kind == Kind::kSession || (place.kind == Kind::kTmp && tmpHeld)) return kMissing;
    if (place.kind != Kind::kTmp) return refuse(std::strerror(errno));
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return refuse(std::strerror(errno));
    if (lstat(folder.c_str(), &st) != 0) return refuse(std::strerror(errno));
  }
  std::string why = FolderUnfit(st);
  if (!why.empty()) return refuse(why);
  const int dir = open(folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return refuse(std::strerror(errno));
  // The name may lead elsewhere since the look above: what counts is the folder that was opened,
  // and the folder it lies in as the path goes (".." of a mount's top is the mount point's folder).
  struct stat parent;
  if (fstat(dir, &st) != 0 || fstatat(dir, "..", &parent, 0) != 0)
    why = std::strerror(errno);
  else
    why = FolderUnfit(st);
  if (why.empty()) why = MountUnfit(st, parent);
  if (!why.empty()) {
    close(dir);
    return refuse(why);
  }
  return dir;
}

int InstanceLock::OpenFile(int dir, const std::string& path) {
  // Never through a link; a FIFO must not block the open. Opened for writing, as a write lock needs.
  const int fd = openat(dir, m_file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  const int openError = errno;
  struct stat st;
  std::string why;
  if (fd < 0) {
    // Say what is in the way where it can be seen; else what the open met.
    if (fstatat(dir, m_file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) why = FileUnfit(st);
    if (why.empty()) why = std::strerror(openError);
  } else if (fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else {
    why = FileUnfit(st);
  }
  if (why.empty()) return fd;
  if (fd >= 0) close(fd);
  m_refused.push_back(path + ": " + why);
  return -1;
}

// Takes the lock on the file, or learns who holds it, with a handle on that process taken while it
// held the lock. A lock that its holder lets go meanwhile is taken.
InstanceLock::Met InstanceLock::TakeOrMeetOwner(int fd, const std::string& path) {
  for (int tries = 0;; ++tries) {
    struct flock lock = WholeFile(F_WRLCK);
    if (fcntl(fd, F_SETLK, &lock) == 0) return Met::kTaken;
    if (errno == EINTR) continue;
    if (errno != EACCES && errno != EAGAIN) {
      m_refused.push_back(path + ": " + std::strerror(errno));  // no locks here (ENOLCK)
      return Met::kUnusable;
    }
    int pid = 0;
    // Let go since: try again, a few times (a holder that keeps coming and going is still there).
    if (!Holder(fd, pid) && tries < 100) continue;
    int handle = pid > 0 ? ProcessHandle(pid) : -1;
    if (handle < 0 && errno == ESRCH && tries < 100) continue;  // ended since
    // The id counts only if that process still holds the lock now that the handle is open: else
    // the handle may be of another process that got the id meanwhile.
    int now = 0;
    if (pid > 0 && (!Holder(fd, now) || now != pid) && tries < 100) {
      Close(handle);
      continue;
    }
    m_ownerPid = pid;
    m_ownerHandle = handle;
    return Met::kOwner;
  }
}

void InstanceLock::ForgetOwner() {
  Close(m_ownerFile);
  Close(m_ownerHandle);
  m_ownerPid = 0;
}

bool InstanceLock::Acquire() {
  if (Held()) return true;
  // Nothing of this process holds a lock here: closing what the last try kept drops nothing.
  ForgetOwner();
  m_refused.clear();
  m_path.clear();
  std::vector<int> taken;
  std::string first;
  bool tmpHeld = false;
  for (const Place& place : m_places) {
    const int dir = OpenFolder(place, tmpHeld);
    if (dir < 0) continue;
    const std::string path = place.folder + "/" + m_file;
    const int fd = OpenFile(dir, path);
    close(dir);
    if (fd < 0) continue;
    const Met met = TakeOrMeetOwner(fd, path);
    if (met == Met::kUnusable) {
      close(fd);
      continue;
    }
    if (met == Met::kOwner) {
      // Another copy runs. The places taken on the way are let go (each file has one descriptor
      // here, so closing it drops only that lock).
      for (int held : taken) close(held);
      m_ownerFile = fd;
      m_path = path;
      return false;
    }
    taken.push_back(fd);
    if (first.empty()) first = path;
    tmpHeld = tmpHeld || place.kind == Kind::kTmp;
  }
  m_held = taken;
  m_path = first;
  return true;
}

bool InstanceLock::AcquireWithin(unsigned ms) {
  for (unsigned waited = 0;; waited += 10) {
    if (Acquire()) return true;
    if (waited >= ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool InstanceLock::EndOwner() {
  if (m_ownerPid <= 0) return false;
  if (m_ownerHandle >= 0) {
    if (SignalThroughHandle(m_ownerHandle, SIGKILL)) return true;
    return errno == ESRCH;  // ended already
  }
  // Without a handle, the id only while that process still holds the lock.
  int now = 0;
  if (m_ownerFile < 0 || !Holder(m_ownerFile, now) || now != m_ownerPid) return true;
  if (kill(m_ownerPid, SIGKILL) == 0) return true;
  return errno == ESRCH;
}

void InstanceLock::Release() {
  for (int fd : m_held) close(fd);
  m_held.clear();
  ForgetOwner();
}

}  // namespace plat
