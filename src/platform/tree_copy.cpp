#include "platform/tree_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_system.h"

namespace plat {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The names in an open folder, sorted (the copy goes in the same order every time).
bool NamesIn(int folder, std::vector<std::string>& names) {
  names.clear();
  const int fd = ::dup(folder);
  if (fd < 0) return false;
  DIR* d = ::fdopendir(fd);
  if (!d) {
    ::close(fd);
    return false;
  }
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return true;
}

// What stopped the copy, said once: the innermost failure names the entry.
class Stopper {
 public:
  explicit Stopper(CopyStop* stop) : m_stop(stop) {}
  bool Stop(const std::string& entry, std::string why) {
    if (m_stop && !m_said) {
      m_stop->entry = entry;
      m_stop->why = std::move(why);
      m_said = true;
    }
    return false;
  }
  bool Failed(const std::string& entry, int error) { return Stop(entry, Utf8ToCp932(std::strerror(error))); }

 private:
  CopyStop* m_stop;
  bool m_said = false;
};

std::string Below(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

bool CopyFileAt(int from, int to, const std::string& name, const std::string& entry, Stopper& stopper) {
  const int in = ::openat(from, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return stopper.Failed(entry, errno);
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return stopper.Stop(entry, "ファイルが途中で置き換えられました");
  }
  // A sparse file claims any size at no cost on the disk; copied densely it would fill the disk.
  if (st.st_size > kLargestDataFile) {
    ::close(in);
    return stopper.Stop(entry, "ファイルが大きすぎます (" + std::to_string(st.st_size) + " バイト)");
  }
  const int out = ::openat(to, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    return stopper.Failed(entry, error);
  }
  int error = 0;
  long long copied = 0;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) error = errno;
      break;
    }
    // One that grows while it is copied stops at the same size.
    copied += n;
    if (copied > kLargestDataFile) {
      error = EFBIG;
      break;
    }
    for (ssize_t done = 0; !error && done < n;) {
      const ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0)
        error = w < 0 ? errno : ENOSPC;
      else
        done += w;
    }
    if (error) break;
  }
  ::close(in);
  if (::close(out) != 0 && !error) error = errno;
  return error ? stopper.Failed(entry, error) : true;
}

bool CopyLinkAt(int from, int to, const std::string& name, const std::string& entry, Stopper& stopper) {
  char text[PATH_MAX];
  const ssize_t n = ::readlinkat(from, name.c_str(), text, sizeof text);
  if (n < 0) return stopper.Failed(entry, errno);
  if (n == 0 || n == static_cast<ssize_t>(sizeof text)) return stopper.Failed(entry, ENAMETOOLONG);
  if (::symlinkat(std::string(text, static_cast<std::size_t>(n)).c_str(), to, name.c_str()) != 0)
    return stopper.Failed(entry, errno);
  return true;
}

bool CopyFolderAt(int from, int to, int depthLeft, const std::string& folder, Stopper& stopper) {
  std::vector<std::string> names;
  if (!NamesIn(from, names)) return stopper.Failed(folder, errno);
  for (const std::string& name : names) {
    const std::string entry = Below(folder, name);
    struct stat st;
    if (::fstatat(from, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return stopper.Failed(entry, errno);
    if (S_ISLNK(st.st_mode)) {
      if (!CopyLinkAt(from, to, name, entry, stopper)) return false;
    } else if (S_ISREG(st.st_mode)) {
      if (!CopyFileAt(from, to, name, entry, stopper)) return false;
    } else if (S_ISDIR(st.st_mode)) {
      if (depthLeft <= 0) return stopper.Stop(entry, "フォルダの階層が深すぎます");
      const int sub = ::openat(from, name.c_str(), kFolderFlags);
      if (sub < 0) return stopper.Failed(entry, errno);
      int made = -1;
      if (::mkdirat(to, name.c_str(), 0777) == 0) made = ::openat(to, name.c_str(), kFolderFlags);
      if (made < 0) stopper.Failed(entry, errno);
      const bool ok = made >= 0 && CopyFolderAt(sub, made, depthLeft - 1, entry, stopper);
      ::close(sub);
      if (made >= 0) ::close(made);
      if (!ok) return false;
    } else {
      // A FIFO, a device or a socket: nothing a project's data can be.
      return stopper.Stop(entry, "ファイルでもフォルダでもリンクでもありません");
    }
  }
  return true;
}

}  // namespace

bool CopyTreeInto(const std::string& from, int into, const std::string& name, int depth, CopyStop* stop) {
  Stopper stopper(stop);
  const int source = ::open(from.c_str(), kFolderFlags);
  if (source < 0) {
    // Opened without following a link: a link in the folder's place says ELOOP (or ENOTDIR).
    struct stat st;
    if (::lstat(from.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return stopper.Stop("", "リンクです");
    return stopper.Failed("", errno);
  }
  int made = -1;
  if (::mkdirat(into, name.c_str(), 0777) == 0) made = ::openat(into, name.c_str(), kFolderFlags);
  if (made < 0) stopper.Failed("", errno);
  const bool ok = made >= 0 && CopyFolderAt(source, made, depth, "", stopper);
  ::close(source);
  if (made >= 0) ::close(made);
  return ok;
}

bool RemoveTreeAt(int in, const std::string& name, int depth) {
  struct stat st;
  if (::fstatat(in, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) return ::unlinkat(in, name.c_str(), 0) == 0 || errno == ENOENT;
  if (depth < 0) return false;
  const int folder = ::openat(in, name.c_str(), kFolderFlags);
  if (folder < 0) return false;
  std::vector<std::string> names;
  bool ok = NamesIn(folder, names);
  for (const std::string& n : names) ok = RemoveTreeAt(folder, n, depth - 1) && ok;
  ::close(folder);
  return ok && ::unlinkat(in, name.c_str(), AT_REMOVEDIR) == 0;
}

}  // namespace plat
