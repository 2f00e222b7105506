#include "platform/kept_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cp932.h"
#include "platform/disk_names.h"
#include "platform/error_output.h"

namespace plat {

namespace {

constexpr int kAppendFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// The file under the name may be emptied where it lies: the user's own regular file, with no name
// but this one. A second name would let whoever made it read what the program writes.
bool EmptiedInPlace(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1;
}

// Opens the file found under the name (`found`, as lstat saw it) and empties it; -1 when it is
// not that file any more, or cannot be opened or emptied.
int EmptyInPlace(int folder, const std::string& name, const struct stat& found) {
  const int fd = ::openat(folder, name.c_str(), kAppendFlags);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !EmptiedInPlace(st) || st.st_dev != found.st_dev || st.st_ino != found.st_ino ||
      ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool cKeptFile::Start(const std::string& programPath, int* error) {
  int dummy = 0;
  int& why = error ? *error : dummy;
  why = 0;
  Close();
  m_bLost = false;
  m_strProgramPath = programPath;
  const std::string disk = ResolvePath(programPath);
  if (disk.empty()) {
    why = ENOENT;
    return false;
  }
  const auto [folder, name] = SplitLast(disk);
  m_strName = name;
  m_strPlace = disk.front() == '/' ? disk : CurrentFolderOnDisk() + "/" + disk;
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    why = errno;
    return false;
  }
  struct stat st;
  int fd = -1;
  const bool there = ::fstatat(dir, m_strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (there && S_ISDIR(st.st_mode)) {
    why = EISDIR;
  } else {
    // Only in a folder the user may write: in one they may not, nothing of the game could be kept,
    // and the start says so, as it cannot make the report there.
    if (there && EmptiedInPlace(st) && ::faccessat(dir, ".", W_OK, AT_EACCESS) == 0)
      fd = EmptyInPlace(dir, m_strName, st);
    // What else stands under the name goes as a name: the file is made new, so nothing a link or a
    // FIFO put there is opened, and a file that shares its content with another (a hard link)
    // leaves that other alone.
    if (fd < 0) {
      if (::unlinkat(dir, m_strName.c_str(), 0) != 0 && errno != ENOENT)
        why = errno;
      else if ((fd = ::openat(dir, m_strName.c_str(), kAppendFlags | O_CREAT | O_EXCL, 0666)) < 0)
        why = errno;
    }
  }
  // The listings that answer lookups learn of the file made.
  ForgetDirectoryListings();
  if (fd < 0) {
    ::close(dir);
    return false;
  }
  m_nFolder = dir;
  m_nFile = fd;
  return true;
}

// Whether the name still leads to the file kept, and the file has that one name. *gone: the name
// leads nowhere (the file was removed).
bool cKeptFile::SameFile(bool* gone) const {
  *gone = false;
  struct stat byName, byFd;
  if (::fstatat(m_nFolder, m_strName.c_str(), &byName, AT_SYMLINK_NOFOLLOW) != 0) {
    *gone = errno == ENOENT;
    return false;
  }
  return ::fstat(m_nFile, &byFd) == 0 && byFd.st_nlink == 1 && byName.st_dev == byFd.st_dev &&
         byName.st_ino == byFd.st_ino;
}

bool cKeptFile::Append(const std::string& bytes) {
  if (m_nFile < 0 || m_bLost) return false;
  bool gone = false;
  if (!SameFile(&gone)) {
    if (gone) return false;
    m_bLost = true;
    WriteErrorLine(("「" + m_strProgramPath + "」が別のファイルに置き換えられました。これ以上書き込みません！").c_str(),
                   m_strPlace);
    return false;
  }
  std::string line = bytes;
  std::size_t body = line.size();
  if (body > 0 && line[body - 1] == '\n') {
    --body;
    if (body > 0 && line[body - 1] == '\r') --body;
  }
  for (std::size_t i = 0; i < body; ++i) line[i] = VisibleByte(line[i]);
  // One write: O_APPEND puts it whole at the end, after what another copy wrote meanwhile.
  for (std::size_t done = 0; done < line.size();) {
    const ssize_t n = ::write(m_nFile, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool cKeptFile::AppendNow(std::string_view text, std::string_view end) const {
  bool gone = false;
  if (m_nFile < 0 || m_bLost || !SameFile(&gone)) return false;
  char visible[8192];
  const std::size_t n = Cp932CutLength(text, sizeof visible);
  for (std::size_t i = 0; i < n; ++i) visible[i] = VisibleByte(text[i]);
  iovec parts[2] = {{visible, n}, {const_cast<char*>(end.data()), end.size()}};
  return ::writev(m_nFile, parts, 2) == static_cast<ssize_t>(n + end.size());
}

void cKeptFile::Close() {
  const int file = m_nFile.exchange(-1);
  const int folder = m_nFolder.exchange(-1);
  if (file >= 0) ::close(file);
  if (folder >= 0) ::close(folder);
}

}  // namespace plat
