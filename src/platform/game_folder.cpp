#include "platform/game_folder.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/cp932.h"
#include "platform/disk_names.h"

namespace plat {

namespace {

std::mutex& FolderLock() {
  static std::mutex m;
  return m;
}

std::string& FixedFolder() {
  static std::string s;
  return s;
}

// The real path of the current folder (the kernel's, which holds no link).
std::string CurrentFolder() {
  char* here = ::getcwd(nullptr, 0);
  if (!here) return std::string();
  std::string folder = here;
  std::free(here);
  return folder;
}

// The real path of an open folder. The kernel names it under /proc; without /proc, the real path
// of the path it was opened by, when that still is the same folder. Empty when neither can name
// it; *error then says why (ENAMETOOLONG for a path longer than the system names).
std::string RealPathOf(int fd, const std::string& openedAs, int* error) {
  *error = ENOENT;
  char proc[64];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  char buf[PATH_MAX + 1];
  const ssize_t n = ::readlink(proc, buf, sizeof buf);
  // One that fills the buffer may be cut: no path the system names is that long.
  if (n > 0 && n < PATH_MAX && buf[0] == '/') return std::string(buf, static_cast<std::size_t>(n));
  if (n >= PATH_MAX || (n < 0 && errno == ENAMETOOLONG)) {
    *error = ENAMETOOLONG;
    return std::string();
  }
  char* real = ::realpath(openedAs.c_str(), nullptr);
  if (!real) {
    if (errno == ENAMETOOLONG) *error = ENAMETOOLONG;
    return std::string();
  }
  std::string out = real;
  std::free(real);
  struct stat byPath, byFd;
  if (::stat(out.c_str(), &byPath) != 0 || ::fstat(fd, &byFd) != 0 || byPath.st_dev != byFd.st_dev ||
      byPath.st_ino != byFd.st_ino)
    return std::string();
  return out;
}

// Writes of this thread go to a place the person chose (cPersonsChoice).
thread_local int personsChoice = 0;

// The real path of a path's folder part ("." for a last name alone); empty when it has none.
std::string RealFolderOf(const std::string& path) {
  const std::string folder = SplitLast(path).first;
  char* real = ::realpath(folder.c_str(), nullptr);
  if (!real) return std::string();
  std::string out = real;
  std::free(real);
  return out;
}

// The first link on the way through `folder` whose target lies outside the game folder, and that
// target's real path; empty when there is none. With `inGameOnly`, only a link that itself lies in
// the game folder counts (one of the project's).
std::pair<std::string, std::string> LinkLeadingOut(const std::string& folder, bool inGameOnly = false) {
  std::string prefix = !folder.empty() && folder[0] == '/' ? "/" : "";
  std::size_t at = 0;
  while (at <= folder.size()) {
    std::size_t end = folder.find('/', at);
    if (end == std::string::npos) end = folder.size();
    const std::string part = folder.substr(at, end - at);
    at = end + 1;
    if (part.empty()) continue;
    prefix += (prefix.empty() || prefix.back() == '/' ? "" : "/") + part;
    if (part == "." || part == "..") continue;
    struct stat st;
    if (::lstat(prefix.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) continue;
    if (inGameOnly && !LiesInGameFolder(RealFolderOf(prefix))) continue;
    char* real = ::realpath(prefix.c_str(), nullptr);
    if (!real) continue;
    std::string to = real;
    std::free(real);
    if (!LiesInGameFolder(to)) return {prefix, to};
  }
  return {};
}

// A path as a person finds it: inside the game folder from there, elsewhere whole.
std::string Spell(const std::string& realFolder, const std::string& name) {
  const std::string game = GameFolder();
  if (!game.empty() && realFolder == game) return name;
  if (!game.empty() && LiesInGameFolder(realFolder))
    return realFolder.substr(game.size() + (game == "/" ? 0 : 1)) + "/" + name;
  return (realFolder == "/" ? "" : realFolder) + "/" + name;
}

}  // namespace

bool FixGameFolder() {
  const std::string here = CurrentFolder();
  std::lock_guard<std::mutex> g(FolderLock());
  FixedFolder() = here;
  return !here.empty();
}

void ForgetGameFolder() {
  std::lock_guard<std::mutex> g(FolderLock());
  FixedFolder().clear();
}

std::string GameFolder() {
  {
    std::lock_guard<std::mutex> g(FolderLock());
    if (!FixedFolder().empty()) return FixedFolder();
  }
  return CurrentFolder();
}

bool GameFolderHasRoomFor(std::size_t length, std::string* detail) {
  errno = 0;
  const std::string game = GameFolder();
  if (game.empty()) {
    // A folder too deep for the system to name. One it cannot name for another reason (a folder
    // not reachable from this process's root) is no matter of length: each write there is checked,
    // and refused, on its own.
    const int error = errno ? errno : ENOENT;
    if (detail) *detail = std::strerror(error);
    return error != ENAMETOOLONG && error != ERANGE;
  }
  if (detail) *detail = game;
  return game.size() + 1 + length < PATH_MAX;
}

bool LiesInGameFolder(const std::string& realPath) {
  const std::string game = GameFolder();
  if (game.empty() || realPath.empty() || realPath[0] != '/') return false;
  if (game == "/") return true;
  return realPath.compare(0, game.size(), game) == 0 &&
         (realPath.size() == game.size() || realPath[game.size()] == '/');
}

std::string WriteRefusal::Describe() const {
  if (link.empty()) return "ゲームのフォルダの外です (" + Utf8ToCp932(leadsTo) + ")";
  return "ゲームのフォルダの外へのリンクです (" + Utf8ToCp932(link) + " -> " + Utf8ToCp932(leadsTo) + ")";
}

std::string WriteRefusal::DescribeUtf8() const {
  if (link.empty()) return Cp932ToUtf8("ゲームのフォルダの外です") + " (" + leadsTo + ")";
  return Cp932ToUtf8("ゲームのフォルダの外へのリンクです") + " (" + link + " -> " + leadsTo + ")";
}

cPersonsChoice::cPersonsChoice() { ++personsChoice; }

cPersonsChoice::~cPersonsChoice() { --personsChoice; }

cWritePlace::~cWritePlace() {
  if (m_nFolder >= 0) ::close(m_nFolder);
}

int cWritePlace::Release() {
  const int fd = m_nFolder;
  m_nFolder = -1;
  return fd;
}

bool cWritePlace::Fail(int error) {
  if (m_nFolder >= 0) ::close(m_nFolder);
  m_nFolder = -1;
  m_nError = error ? error : EIO;
  return false;
}

bool cWritePlace::Refuse(std::string link, std::string leadsTo) {
  m_refusal.link = std::move(link);
  m_refusal.leadsTo = std::move(leadsTo);
  return Fail(EPERM);
}

bool cWritePlace::Open(const std::string& diskPath, bool followLink) {
  if (m_nFolder >= 0) ::close(m_nFolder);
  m_nFolder = -1;
  m_nError = 0;
  m_refusal = WriteRefusal();
  if (diskPath.empty()) return Fail(ENOENT);
  auto [folder, name] = SplitLast(diskPath);
  if (name.empty() || name == "." || name == "..") return Fail(EISDIR);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    // A folder that is not there, behind a link that leads outside: the link is what is wrong.
    const int error = errno;
    auto [link, to] = LinkLeadingOut(folder, personsChoice > 0);
    return link.empty() ? Fail(error) : Refuse(link, to);
  }
  m_nFolder = fd;
  int unnamed = 0;
  m_strFolder = RealPathOf(fd, folder, &unnamed);
  if (m_strFolder.empty()) return Fail(unnamed);
  if (!LiesInGameFolder(m_strFolder)) {
    if (personsChoice > 0) {
      auto [link, to] = LinkLeadingOut(folder, true);
      if (!link.empty()) return Refuse(link, to);
      m_strName = name;
      return true;
    }
    auto [link, to] = LinkLeadingOut(folder);
    return link.empty() ? Refuse(std::string(), Spell(m_strFolder, name)) : Refuse(link, to);
  }
  m_strName = name;
  if (!followLink) return true;
  // A chain of links is bounded as the system bounds it.
  for (int hop = 0;; ++hop) {
    struct stat st;
    if (::fstatat(m_nFolder, m_strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) return true;
    if (hop == 40) return Fail(ELOOP);
    char text[PATH_MAX];
    const ssize_t n = ::readlinkat(m_nFolder, m_strName.c_str(), text, sizeof text);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof text)) return Fail(n < 0 ? errno : ENAMETOOLONG);
    auto [toFolder, toName] = SplitLast(std::string(text, static_cast<std::size_t>(n)));
    if (toName.empty() || toName == "." || toName == "..") return Fail(EISDIR);
    // A link's relative text counts from the link's own folder.
    const int next = ::openat(m_nFolder, toFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (next < 0) return Fail(errno);
    int unnamed = 0;
    const std::string nextReal =
        RealPathOf(next, toFolder[0] == '/' ? toFolder : m_strFolder + "/" + toFolder, &unnamed);
    if (nextReal.empty() || !LiesInGameFolder(nextReal)) {
      ::close(next);
      if (nextReal.empty()) return Fail(unnamed);
      return Refuse(Spell(m_strFolder, m_strName), Spell(nextReal, toName));
    }
    ::close(m_nFolder);
    m_nFolder = next;
    m_strFolder = nextReal;
    m_strName = toName;
  }
}

}  // namespace plat
