#include "platform/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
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

std::string Mode(const struct stat& st) {
  char text[16];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  return text;
}

// Why a folder cannot hold the lock; empty when it can. Another user who may write in it may also
// put a file or a link of theirs in the lock's place.
std::string FolderUnfit(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (!S_ISDIR(st.st_mode)) return "not a folder";
  if (st.st_uid != geteuid()) return "owned by uid " + std::to_string(st.st_uid);
  if (st.st_mode & (S_IWGRP | S_IWOTH)) return "writable by others (mode " + Mode(st) + ")";
  return {};
}

// Why a file cannot be the lock; empty when it can. Whoever may open it may also hold the lock (a
// file lock needs no more than reading) and write an id in it; a second name would make the id and
// the truncation at the end land in another file as well.
std::string FileUnfit(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (st.st_uid != geteuid()) return "owned by uid " + std::to_string(st.st_uid);
  if (st.st_mode & 077) return "open to others (mode " + Mode(st) + ")";
  if (st.st_nlink != 1) return "a file with " + std::to_string(st.st_nlink) + " names";
  return {};
}

}  // namespace

InstanceLock::InstanceLock(const std::string& name) {
  const std::string uid = std::to_string(geteuid());
  m_file = name + "-" + uid + ".lock";
  const char* chosen = std::getenv("PLAYER_LOCK_DIR");
  if (chosen && *chosen) {
    UsePlace(chosen, false);
    return;
  }
  // Not $XDG_RUNTIME_DIR or $TMPDIR: a copy started without them (su, cron, ssh, a launcher) must
  // find the same lock as one started with them.
  const std::string run = "/run/user/" + uid;
  struct stat st;
  if ((lstat(run.c_str(), &st) == 0 || errno != ENOENT) && UsePlace(run, false)) return;
  const std::string tmp = "/tmp/" + name + "-" + uid;
  for (int i = 1; i <= kTmpPlaces; ++i)
    if (UsePlace(i == 1 ? tmp : tmp + "-" + std::to_string(i), true)) return;
}

InstanceLock::~InstanceLock() {
  Release();
  if (m_dir >= 0) close(m_dir);
}

bool InstanceLock::UsePlace(const std::string& folder, bool make) {
  auto refuse = [&](const std::string& why) {
    m_refused.push_back(folder + ": " + why);
    return false;
  };
  if (make && mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return refuse(std::strerror(errno));
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0) return refuse(std::strerror(errno));
  std::string why = FolderUnfit(st);
  if (!why.empty()) return refuse(why);
  const int dir = open(folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return refuse(std::strerror(errno));
  // The name may lead elsewhere since the look above: what counts is the folder that was opened.
  why = fstat(dir, &st) != 0 ? std::string(std::strerror(errno)) : FolderUnfit(st);
  if (!why.empty()) {
    close(dir);
    return refuse(why);
  }
  m_dir = dir;
  m_path = folder + "/" + m_file;
  if (OpenFile()) return true;
  close(m_dir);
  m_dir = -1;
  m_path.clear();
  return false;
}

bool InstanceLock::OpenFile() {
  // Never through a link, never truncated on opening; a FIFO must not block the open.
  const int fd = openat(m_dir, m_file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  const int openError = errno;
  struct stat st;
  std::string why;
  if (fd < 0) {
    // Say what is in the way where it can be seen; else what the open met.
    if (fstatat(m_dir, m_file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) why = FileUnfit(st);
    if (why.empty()) why = std::strerror(openError);
  } else if (fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else {
    why = FileUnfit(st);
  }
  if (why.empty()) {
    m_fd = fd;
    return true;
  }
  if (fd >= 0) close(fd);
  m_refused.push_back(m_path + ": " + why);
  return false;
}

bool InstanceLock::Acquire() {
  if (m_held) return true;
  if (m_fd < 0 && (m_dir < 0 || !OpenFile())) return true;  // no place: nothing to refuse the start with
  int locked;
  do locked = flock(m_fd, LOCK_EX | LOCK_NB);
  while (locked != 0 && errno == EINTR);
  if (locked != 0) return false;
  m_held = true;
  std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(m_fd, 0) == 0 && pwrite(m_fd, pid.data(), pid.size(), 0) < 0) {
    // The lock itself holds; only the id for a later copy is missing.
  }
  return true;
}

int InstanceLock::OwnerPid() const {
  // Only from the file that was checked when it was opened: the user's own, open to nobody else.
  if (m_fd < 0) return 0;
  char buf[32] = {};
  ssize_t n = pread(m_fd, buf, sizeof(buf) - 1, 0);
  if (n <= 0) return 0;
  int pid = std::atoi(buf);
  return pid > 0 && pid != getpid() ? pid : 0;
}

bool InstanceLock::EndOwner(int pid) const {
  if (pid <= 0) return false;
  if (kill(pid, SIGKILL) == 0) return true;
  return errno == ESRCH;
}

bool InstanceLock::AcquireWithin(unsigned ms) {
  for (unsigned waited = 0;; waited += 10) {
    if (Acquire()) return true;
    if (waited >= ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void InstanceLock::Release() {
  if (m_fd < 0) return;
  if (m_held) {
    // Leave the file in place (another copy may be opening it) but clear our id.
    if (ftruncate(m_fd, 0) != 0) {
    }
    flock(m_fd, LOCK_UN);
  }
  close(m_fd);
  m_fd = -1;
  m_held = false;
}

}  // namespace plat
