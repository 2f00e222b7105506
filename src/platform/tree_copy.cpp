#include "platform/tree_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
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

std::string Below(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// Writes n bytes at an offset, as far as the disk takes them; the system's error, or 0.
int WriteAt(int fd, const char* buf, std::size_t n, off_t at) {
  for (std::size_t done = 0; done < n;) {
    const ssize_t w = ::pwrite(fd, buf + done, n - done, at + static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return w < 0 ? errno : ENOSPC;
    done += static_cast<std::size_t>(w);
  }
  return 0;
}

// Copies the first `size` bytes of a file, only where it holds data: a hole (a sparse file's
// unwritten stretch) stays a hole in the copy, so the copy takes no more of the disk than the
// file. The system's error, or 0.
int CopyData(int in, int out, off_t size) {
  char buf[65536];
  for (off_t pos = 0; pos < size;) {
    off_t data = ::lseek(in, pos, SEEK_DATA);
    off_t hole = size;
    if (data < 0) {
      if (errno == ENXIO) break;  // nothing but a hole to the end
      if (errno != EINVAL) return errno;
      data = pos;  // a file system that knows no holes: all of it is data
    } else {
      hole = ::lseek(in, data, SEEK_HOLE);
      if (hole < 0 || hole > size) hole = size;
    }
    if (data >= size) break;
    for (pos = data; pos < hole;) {
      const std::size_t want = static_cast<std::size_t>(std::min<off_t>(hole - pos, static_cast<off_t>(sizeof buf)));
      const ssize_t n = ::pread(in, buf, want, pos);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      if (n == 0) return 0;  // shorter than it was: the copy ends where the file does
      if (const int error = WriteAt(out, buf, static_cast<std::size_t>(n), pos)) return error;
      pos += n;
    }
  }
  // The size, holes at the end included.
  return ::ftruncate(out, size) == 0 ? 0 : errno;
}

// One run of the copy: what stopped it (said once: the innermost failure names the entry), what
// is left of the budget, and where each file with several names was copied first.
class cCopyRun {
 public:
  cCopyRun(CopyStop* stop, long long budget) : m_stop(stop), m_nLeft(budget) {}
  ~cCopyRun() {
    if (m_nRoot >= 0) ::close(m_nRoot);
  }
  bool Stop(const std::string& entry, std::string why) {
    if (m_stop && !m_bSaid) {
      m_stop->entry = entry;
      m_stop->why = std::move(why);
      m_bSaid = true;
    }
    return false;
  }
  bool Failed(const std::string& entry, int error) { return Stop(entry, Utf8ToCp932(std::strerror(error))); }
  // The copy's top folder, for the second names of a file.
  void SetRoot(int folder) { m_nRoot = ::dup(folder); }
  bool CopyFolder(int from, int to, int depthLeft, const std::string& folder);

 private:
  bool CopyFile(int from, int to, const std::string& name, const std::string& entry);
  bool CopyLink(int from, int to, const std::string& name, const std::string& entry);
  bool LinkToFirstCopy(const std::string& first, int to, const std::string& name);

  CopyStop* m_stop;
  bool m_bSaid = false;
  long long m_nLeft;
  int m_nRoot = -1;
  // A file with several names in the folder is copied once: its later names become names of that
  // copy (device and inode -> the copy's path below the top folder).
  std::map<std::pair<dev_t, ino_t>, std::string> m_firstCopies;
};

// A later name of a file copied before: made a name of that copy, the way to it opened one folder
// at a time from the copy's top, following no link.
bool cCopyRun::LinkToFirstCopy(const std::string& first, int to, const std::string& name) {
  if (m_nRoot < 0) return false;
  int folder = ::dup(m_nRoot);
  std::size_t at = 0;
  for (std::size_t slash; folder >= 0 && (slash = first.find('/', at)) != std::string::npos; at = slash + 1) {
    const int next = ::openat(folder, first.substr(at, slash - at).c_str(), kFolderFlags);
    ::close(folder);
    folder = next;
  }
  if (folder < 0) return false;
  const bool linked = ::linkat(folder, first.substr(at).c_str(), to, name.c_str(), 0) == 0;
  ::close(folder);
  return linked;
}

bool cCopyRun::CopyFile(int from, int to, const std::string& name, const std::string& entry) {
  const int in = ::openat(from, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return Failed(entry, errno);
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return Stop(entry, "ファイルが途中で置き換えられました");
  }
  const auto id = std::make_pair(st.st_dev, st.st_ino);
  if (st.st_nlink > 1) {
    const auto first = m_firstCopies.find(id);
    // Where the file system takes no second name, the file is copied again, and counted again.
    if (first != m_firstCopies.end() && LinkToFirstCopy(first->second, to, name)) {
      ::close(in);
      return true;
    }
  }
  // A sparse file claims any size at no cost on the disk; copied densely it would fill the disk.
  if (st.st_size > kLargestDataFile) {
    ::close(in);
    return Stop(entry, "ファイルが大きすぎます (" + std::to_string(st.st_size) + " バイト)");
  }
  // Every file counts by its size, also where it is a hole: what the copy may write in all stays
  // bounded, however many files claim their size for nothing.
  if (st.st_size > m_nLeft) {
    ::close(in);
    return Stop(entry, "ファイルの合計が大きすぎます (" + std::to_string(kLargestDefaultCopy) + " バイトを超えます)");
  }
  m_nLeft -= st.st_size;
  const int out = ::openat(to, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    return Failed(entry, error);
  }
  int error = CopyData(in, out, st.st_size);
  ::close(in);
  if (::close(out) != 0 && !error) error = errno;
  if (error) return Failed(entry, error);
  if (st.st_nlink > 1) m_firstCopies.emplace(id, entry);
  return true;
}

bool cCopyRun::CopyLink(int from, int to, const std::string& name, const std::string& entry) {
  char text[PATH_MAX];
  const ssize_t n = ::readlinkat(from, name.c_str(), text, sizeof text);
  if (n < 0) return Failed(entry, errno);
  if (n == 0 || n == static_cast<ssize_t>(sizeof text)) return Failed(entry, ENAMETOOLONG);
  if (::symlinkat(std::string(text, static_cast<std::size_t>(n)).c_str(), to, name.c_str()) != 0)
    return Failed(entry, errno);
  return true;
}

bool cCopyRun::CopyFolder(int from, int to, int depthLeft, const std::string& folder) {
  std::vector<std::string> names;
  if (!NamesIn(from, names)) return Failed(folder, errno);
  for (const std::string& name : names) {
    const std::string entry = Below(folder, name);
    struct stat st;
    if (::fstatat(from, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Failed(entry, errno);
    if (S_ISLNK(st.st_mode)) {
      if (!CopyLink(from, to, name, entry)) return false;
    } else if (S_ISREG(st.st_mode)) {
      if (!CopyFile(from, to, name, entry)) return false;
    } else if (S_ISDIR(st.st_mode)) {
      if (depthLeft <= 0) return Stop(entry, "フォルダの階層が深すぎます");
      const int sub = ::openat(from, name.c_str(), kFolderFlags);
      if (sub < 0) return Failed(entry, errno);
      int made = -1;
      if (::mkdirat(to, name.c_str(), 0777) == 0) made = ::openat(to, name.c_str(), kFolderFlags);
      if (made < 0) Failed(entry, errno);
      const bool ok = made >= 0 && CopyFolder(sub, made, depthLeft - 1, entry);
      ::close(sub);
      if (made >= 0) ::close(made);
      if (!ok) return false;
    } else {
      // A FIFO, a device or a socket: nothing a project's data can be.
      return Stop(entry, "ファイルでもフォルダでもリンクでもありません");
    }
  }
  return true;
}

}  // namespace

bool CopyTreeInto(const std::string& from, int into, const std::string& name, int depth, CopyStop* stop) {
  cCopyRun run(stop, kLargestDefaultCopy);
  const int source = ::open(from.c_str(), kFolderFlags);
  if (source < 0) {
    // Opened without following a link: a link in the folder's place says ELOOP (or ENOTDIR).
    struct stat st;
    if (::lstat(from.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return run.Stop("", "リンクです");
    return run.Failed("", errno);
  }
  int made = -1;
  if (::mkdirat(into, name.c_str(), 0777) == 0) made = ::openat(into, name.c_str(), kFolderFlags);
  if (made < 0) run.Failed("", errno);
  if (made >= 0) run.SetRoot(made);
  const bool ok = made >= 0 && run.CopyFolder(source, made, depth, "");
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
