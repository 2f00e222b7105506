#include "platform/tree_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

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

bool CopyFileAt(int from, int to, const std::string& name) {
  const int in = ::openat(from, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  const int out = ::openat(to, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0)
        ok = false;
      else
        done += w;
    }
    if (!ok) break;
  }
  ::close(in);
  if (::close(out) != 0) ok = false;
  return ok;
}

bool CopyLinkAt(int from, int to, const std::string& name) {
  char text[PATH_MAX];
  const ssize_t n = ::readlinkat(from, name.c_str(), text, sizeof text);
  if (n <= 0 || n == static_cast<ssize_t>(sizeof text)) return false;
  return ::symlinkat(std::string(text, static_cast<std::size_t>(n)).c_str(), to, name.c_str()) == 0;
}

bool CopyFolderAt(int from, int to, int depthLeft) {
  std::vector<std::string> names;
  if (!NamesIn(from, names)) return false;
  for (const std::string& name : names) {
    struct stat st;
    if (::fstatat(from, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (S_ISLNK(st.st_mode)) {
      if (!CopyLinkAt(from, to, name)) return false;
    } else if (S_ISREG(st.st_mode)) {
      if (!CopyFileAt(from, to, name)) return false;
    } else if (S_ISDIR(st.st_mode)) {
      if (depthLeft <= 0) return false;
      const int sub = ::openat(from, name.c_str(), kFolderFlags);
      if (sub < 0) return false;
      int made = -1;
      if (::mkdirat(to, name.c_str(), 0777) == 0) made = ::openat(to, name.c_str(), kFolderFlags);
      const bool ok = made >= 0 && CopyFolderAt(sub, made, depthLeft - 1);
      ::close(sub);
      if (made >= 0) ::close(made);
      if (!ok) return false;
    } else {
      return false;  // a FIFO, a device or a socket: nothing a project's data can be
    }
  }
  return true;
}

}  // namespace

bool CopyTreeInto(const std::string& from, int into, const std::string& name, int depth) {
  const int source = ::open(from.c_str(), kFolderFlags);
  if (source < 0) return false;
  int made = -1;
  if (::mkdirat(into, name.c_str(), 0777) == 0) made = ::openat(into, name.c_str(), kFolderFlags);
  const bool ok = made >= 0 && CopyFolderAt(source, made, depth);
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
