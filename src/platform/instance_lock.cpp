#include "platform/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace plat {

namespace {

std::string LockFolder() {
  if (const char* dir = std::getenv("PLAYER_LOCK_DIR")) return dir;
  if (const char* dir = std::getenv("XDG_RUNTIME_DIR")) return dir;
  return "/tmp";
}

}  // namespace

InstanceLock::InstanceLock(const std::string& name) {
  m_path = LockFolder() + "/" + name + "-" + std::to_string(getuid()) + ".lock";
}

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::Acquire() {
  if (m_held) return true;
  if (m_fd < 0) m_fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (m_fd < 0) return true;  // no place for a lock file: nothing to refuse the start with
  if (flock(m_fd, LOCK_EX | LOCK_NB) != 0) return false;
  m_held = true;
  std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(m_fd, 0) == 0 && pwrite(m_fd, pid.data(), pid.size(), 0) < 0) {
    // The lock itself holds; only the id for a later copy is missing.
  }
  return true;
}

int InstanceLock::OwnerPid() const {
  int fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buf[32] = {};
  ssize_t n = read(fd, buf, sizeof(buf) - 1);
  close(fd);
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
