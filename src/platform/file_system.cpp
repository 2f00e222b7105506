#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/cp932.h"
#include "platform/disk_names.h"
#include "platform/error_output.h"
#include "platform/tree_copy.h"

namespace plat {

namespace {

// ---- names ---------------------------------------------------------------------------------

bool IsSeparatorByte(unsigned char c) { return c == '\\' || c == '/'; }

// Splits a program path into its components. A 0x5C that is the trail byte of a double-byte
// character belongs to the name. Empty components (doubled separators) are dropped.
std::vector<std::string> SplitProgramPath(const std::string& p, bool& absolute) {
  std::vector<std::string> parts;
  absolute = !p.empty() && IsSeparatorByte(static_cast<unsigned char>(p[0]));
  std::string cur;
  for (std::size_t i = 0; i < p.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    if (IsCp932Lead(c) && i + 1 < p.size() && IsCp932Trail(static_cast<unsigned char>(p[i + 1]))) {
      cur.push_back(p[i]);
      cur.push_back(p[++i]);
      continue;
    }
    if (IsSeparatorByte(c)) {
      if (!cur.empty()) parts.push_back(std::move(cur));
      cur.clear();
      continue;
    }
    cur.push_back(p[i]);
  }
  if (!cur.empty()) parts.push_back(std::move(cur));
  return parts;
}

bool IsAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

bool IsValidUtf8(const std::string& s) {
  std::size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > n) return false;
    if (len == 2 && c < 0xC2) return false;  // overlong
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

// A program (CP932) name in the form a new file gets on disk; bytes carried from a disk name are
// those bytes again.
std::string DiskNameFor(const std::string& programName) { return DiskNameFromProgram(programName); }

// A name found on disk in UTF-8: UTF-8 names as they are, CP932 names converted.
std::string Utf8FormOfDiskName(const std::string& diskName) {
  if (IsAscii(diskName) || IsValidUtf8(diskName)) return diskName;
  return Cp932ToUtf8(diskName);
}

// Windows compares file names without regard to case; ASCII folding on the UTF-8 form never
// touches a byte of a multi-byte character.
std::string FoldAscii(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

long long NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

long long MtimeNs(const struct stat& st) {
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

// ---- folder listings -----------------------------------------------------------------------

// A folder's names, taken once. The folder's change time tells when it must be taken again. A
// listing taken within the file system's time granularity of the folder's last change could miss
// a change made in that same tick, so it is trusted only when it was taken well after.
constexpr long long kTrustMarginNs = 20LL * 1000000LL;

struct Listing {
  dev_t dev = 0;
  ino_t ino = 0;
  long long mtime = 0;
  bool trusted = false;
  std::unordered_set<std::string> names;
  std::unordered_map<std::string, std::vector<std::string>> byKey;  // folded UTF-8 form -> names
};

std::shared_ptr<Listing> ReadListing(const std::string& dir) {
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
  long long listedAt = NowNs();
  DIR* d = ::opendir(dir.c_str());
  if (!d) return nullptr;
  auto l = std::make_shared<Listing>();
  l->dev = st.st_dev;
  l->ino = st.st_ino;
  l->mtime = MtimeNs(st);
  l->trusted = listedAt - l->mtime > kTrustMarginNs;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    l->byKey[FoldAscii(Utf8FormOfDiskName(name))].push_back(name);
    l->names.insert(std::move(name));
  }
  ::closedir(d);
  for (auto& kv : l->byKey) std::sort(kv.second.begin(), kv.second.end());
  return l;
}

bool ListingOutdated(const Listing& l, const std::string& dir) {
  if (!l.trusted) return true;
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) return true;
  return st.st_dev != l.dev || st.st_ino != l.ino || MtimeNs(st) != l.mtime;
}

std::optional<std::string> FindInListing(const Listing& l, const std::string& name) {
  // The exact bytes (a CP932 name on disk); a name that carries bytes stands for other bytes.
  if (!CarriesBytes(name) && l.names.count(name)) return name;
  std::string utf8 = DiskNameFor(name);
  if (l.names.count(utf8)) return utf8;  // the exact name in UTF-8, or the bytes carried
  auto it = l.byKey.find(FoldAscii(utf8));
  if (it == l.byKey.end()) return std::nullopt;
  return it->second.front();  // some other case: the first by byte order, the same every time
}

struct ListingCache {
  std::mutex lock;
  std::unordered_map<std::string, std::shared_ptr<Listing>> byDir;  // by disk path
};

ListingCache& Cache() {
  static ListingCache* cache = new ListingCache;  // threads may resolve while the process ends
  return *cache;
}

// The disk name of `name` in folder `dir`. *dirGone is set when the folder itself cannot be listed.
std::optional<std::string> LookUp(const std::string& dir, const std::string& name, bool* dirGone) {
  ListingCache& c = Cache();
  std::lock_guard<std::mutex> g(c.lock);
  auto it = c.byDir.find(dir);
  std::shared_ptr<Listing> l;
  bool fresh = false;
  if (it != c.byDir.end()) {
    l = it->second;
  } else {
    l = ReadListing(dir);
    if (!l) {
      *dirGone = true;
      return std::nullopt;
    }
    c.byDir[dir] = l;
    fresh = true;
  }
  if (auto found = FindInListing(*l, name)) return found;
  if (fresh || !ListingOutdated(*l, dir)) return std::nullopt;
  l = ReadListing(dir);
  if (!l) {
    c.byDir.erase(dir);
    *dirGone = true;
    return std::nullopt;
  }
  c.byDir[dir] = l;
  return FindInListing(*l, name);
}

void ForgetListing(const std::string& dir) {
  ListingCache& c = Cache();
  std::lock_guard<std::mutex> g(c.lock);
  c.byDir.erase(dir);
}

// ---- resolving -----------------------------------------------------------------------------

struct Resolved {
  std::string disk;                 // the path to hand to the system
  bool exists = false;              // every component was found
  std::string parentDir;            // disk path of the folder holding the last component
  std::vector<std::string> listed;  // the folders whose listings answered, root first
};

void ForgetListings(const std::vector<std::string>& dirs) {
  ListingCache& c = Cache();
  std::lock_guard<std::mutex> g(c.lock);
  for (const std::string& d : dirs) c.byDir.erase(d);
}

Resolved Resolve(const std::string& programPath) {
  Resolved r;
  if (programPath.empty()) return r;
  bool absolute = false;
  std::vector<std::string> parts = SplitProgramPath(programPath, absolute);
  // A folder found in a listing may have gone since (removed, or renamed to another case): the
  // listings on the way are then taken again and the path resolved once more.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Relative folders are listed and remembered by their relative name: no system call per lookup.
    std::string dir = absolute ? std::string() : std::string(".");  // "" stands for the root
    std::string out = absolute ? "/" : "";
    bool exists = true;
    bool retry = false;
    r.listed.clear();
    r.parentDir = dir.empty() ? "/" : dir;
    for (const std::string& part : parts) {
      if (part == ".") continue;
      r.parentDir = dir.empty() ? "/" : dir;
      std::string diskName;
      if (part == "..") {
        diskName = "..";
      } else if (exists) {
        bool dirGone = false;
        r.listed.push_back(r.parentDir);
        if (auto found = LookUp(r.parentDir, part, &dirGone)) {
          diskName = *found;
        } else {
          exists = false;
          diskName = DiskNameFor(part);
          if (dirGone && r.listed.size() > 1 && attempt == 0) {
            ForgetListings(r.listed);
            retry = true;
          }
        }
      } else {
        diskName = DiskNameFor(part);
      }
      dir += "/" + diskName;
      if (!out.empty() && out.back() != '/') out += '/';
      out += diskName;
    }
    if (out.empty()) out = ".";
    r.disk = out;
    r.exists = exists;
    if (!retry) break;
  }
  return r;
}

// A path whose last component was found but is not there any more: its folder is listed again.
Resolved ResolveAgain(const std::string& programPath, const Resolved& stale) {
  ForgetListings(stale.listed);
  return Resolve(programPath);
}

bool WritesFile(const char* mode) {
  return mode && (std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+'));
}

// fopen, but a file opened to read must be a regular one.
std::FILE* OpenOnDisk(const std::string& disk, const char* mode) {
  if (WritesFile(mode)) return std::fopen(disk.c_str(), mode);
  const int fd = OpenRegularFile(disk);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, mode);
  if (!f) ::close(fd);
  return f;
}

}  // namespace

int OpenRegularFile(const std::string& diskPath) {
  // Looked at before it is opened: opening a FIFO waits for a writer, and opening a device may do
  // what the device does on an open.
  struct stat st;
  if (::stat(diskPath.c_str(), &st) != 0) return -1;
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  const int fd = ::open(diskPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  // What stands under the name may have changed since: the file opened is looked at again.
  int flags = 0;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (flags = ::fcntl(fd, F_GETFL)) < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

std::string ResolvePath(const std::string& programPath) { return Resolve(programPath).disk; }

std::FILE* OpenFile(const std::string& programPath, const char* mode) {
  Resolved r = Resolve(programPath);
  if (r.disk.empty()) return nullptr;
  std::FILE* f = OpenOnDisk(r.disk, mode);
  if (!f && r.exists) {
    Resolved again = ResolveAgain(programPath, r);
    if (again.disk != r.disk) {
      r = again;
      f = OpenOnDisk(r.disk, mode);
    }
  }
  if (f && !r.exists && WritesFile(mode)) ForgetListing(r.parentDir);
  return f;
}

namespace {
// stat of an existing program path, looked up again once when the listing was out of date.
bool StatExisting(const std::string& programPath, struct stat& st) {
  Resolved r = Resolve(programPath);
  if (!r.exists) return false;
  if (::stat(r.disk.c_str(), &st) == 0) return true;
  r = ResolveAgain(programPath, r);
  return r.exists && ::stat(r.disk.c_str(), &st) == 0;
}
}  // namespace

bool FileExists(const std::string& programPath) {
  struct stat st;
  return StatExisting(programPath, st);
}

bool IsDirectory(const std::string& programPath) {
  struct stat st;
  return StatExisting(programPath, st) && S_ISDIR(st.st_mode);
}

bool NameTaken(const std::string& programPath) { return Resolve(programPath).exists; }

bool CreateDirectoryA(const std::string& programPath, WriteRefusal* refusal) {
  if (refusal) *refusal = WriteRefusal();
  Resolved r = Resolve(programPath);
  if (r.disk.empty() || r.exists) return false;
  cWritePlace place;
  if (!place.Open(r.disk, false)) {
    if (refusal) *refusal = place.Refusal();
    return false;
  }
  if (::mkdirat(place.Folder(), place.Name().c_str(), 0777) != 0) return false;
  ForgetListing(r.parentDir);
  return true;
}

bool DeleteFileA(const std::string& programPath) {
  Resolved r = Resolve(programPath);
  if (!r.exists) return false;
  cWritePlace place;
  if (!place.Open(r.disk, false)) return false;
  struct stat st;
  if (::fstatat(place.Folder(), place.Name().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
    return false;
  bool ok = ::unlinkat(place.Folder(), place.Name().c_str(), 0) == 0;
  ForgetListing(r.parentDir);
  return ok;
}

bool ListDirectory(const std::string& programPath, std::vector<std::string>& names) {
  names.clear();
  Resolved r = Resolve(programPath);
  if (!r.exists) return false;
  DIR* d = ::opendir(r.disk.c_str());
  if (!d) return false;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    names.push_back(ProgramNameFromDisk(name));
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return true;
}

bool CopyDirectoryTree(const std::string& from, const std::string& to, CopyStop* stop) {
  Resolved src = Resolve(from);
  Resolved dst = Resolve(to);
  if (!src.exists || dst.exists || dst.disk.empty()) return false;
  cWritePlace place;
  if (!place.Open(dst.disk, false)) return false;
  const bool copied = CopyTreeInto(src.disk, place.Folder(), place.Name(), kCopyDepth, stop);
  ForgetDirectoryListings();
  if (!copied && stop) stop->entry = ProgramPathFromDisk(stop->entry, '\\');
  return copied;
}

bool DeleteDirectoryTree(const std::string& programPath) {
  Resolved r = Resolve(programPath);
  if (!r.exists) return true;
  cWritePlace place;
  const bool removed = place.Open(r.disk, false) && RemoveTreeAt(place.Folder(), place.Name(), kCopyDepth);
  ForgetDirectoryListings();
  return removed;
}

bool GetCurrentDirectoryA(std::string& out) {
  char buf[4096];
  if (!::getcwd(buf, sizeof(buf))) return false;
  out = ProgramPathFromDisk(buf, '\\');
  return true;
}

bool SetCurrentDirectoryA(const std::string& programPath) {
  Resolved r = Resolve(programPath);
  if (!r.exists || ::chdir(r.disk.c_str()) != 0) return false;
  ForgetDirectoryListings();
  return true;
}

void ForgetDirectoryListings() {
  ListingCache& c = Cache();
  std::lock_guard<std::mutex> g(c.lock);
  c.byDir.clear();
}

bool ReadWholeFile(const std::string& programPath, std::string& out) {
  out.clear();
  std::FILE* f = OpenFile(programPath, "rb");
  if (!f) return false;
  struct stat st;
  if (::fstat(::fileno(f), &st) != 0 || st.st_size > kLargestDataFile) {
    std::fclose(f);
    errno = EFBIG;
    return false;
  }
  out.reserve(static_cast<std::size_t>(st.st_size));
  // A file that grows while it is read is read up to one byte past the limit, which refuses it.
  char buf[65536];
  std::size_t n;
  while (out.size() <= static_cast<std::size_t>(kLargestDataFile) &&
         (n = std::fread(buf, 1, std::min(sizeof buf, static_cast<std::size_t>(kLargestDataFile) + 1 - out.size()),
                         f)) > 0)
    out.append(buf, n);
  const bool ok = !std::ferror(f) && out.size() <= static_cast<std::size_t>(kLargestDataFile);
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}

bool ReadFileStart(const std::string& programPath, void* dst, std::size_t size) {
  std::FILE* f = OpenFile(programPath, "rb");
  if (!f) return false;
  if (size) (void)std::fread(dst, 1, size, f);
  std::fclose(f);
  return true;
}

namespace {

// Writes all bytes, as far as the disk takes them.
void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// One line as it goes to a report or a log: its end kept, every other control byte made visible.
std::string VisibleLine(std::string bytes) {
  std::size_t body = bytes.size();
  if (body > 0 && bytes[body - 1] == '\n') {
    --body;
    if (body > 0 && bytes[body - 1] == '\r') --body;
  }
  for (std::size_t i = 0; i < body; ++i) bytes[i] = VisibleByte(bytes[i]);
  return bytes;
}

// Opens a regular file to append to (made when `create` and missing: *created says so): never
// through a link, and never a FIFO (which would wait for a reader) or a device.
int OpenToAppend(const std::string& disk, bool create, bool* created) {
  constexpr int kFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  *created = false;
  int fd = ::open(disk.c_str(), kFlags);
  if (fd < 0 && errno == ENOENT && create) {
    fd = ::open(disk.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    *created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::open(disk.c_str(), kFlags);
  }
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

void Remember(int fd, MadeFile& made) {
  struct stat st;
  made = MadeFile();
  if (::fstat(fd, &st) != 0) return;
  made.device = static_cast<unsigned long long>(st.st_dev);
  made.inode = static_cast<unsigned long long>(st.st_ino);
}

// The open file is the one made, under its one name. A second name would let whoever made it read
// the report, or have it written into a file of theirs once they swap the names.
bool IsMadeFile(int fd, const MadeFile& made) {
  struct stat st;
  return !made.lost && made.inode != 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
         static_cast<unsigned long long>(st.st_dev) == made.device &&
         static_cast<unsigned long long>(st.st_ino) == made.inode;
}

}  // namespace

bool WriteFreshFile(const std::string& programPath, const std::string& bytes, int* error, MadeFile* made) {
  int dummy = 0;
  int& why = error ? *error : dummy;
  why = 0;
  if (made) *made = MadeFile();
  Resolved r = Resolve(programPath);
  if (r.disk.empty()) {
    why = ENOENT;
    return false;
  }
  const auto [folder, name] = SplitLast(r.disk);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    why = errno;
    return false;
  }
  // What stands under the name goes as a name: a file is made new, not written over, so nothing a
  // link or a FIFO put there is opened, and a file that shares its content with another (a hard
  // link) leaves that other alone.
  struct stat st;
  int fd = -1;
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
    why = EISDIR;
  else if (::unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT)
    why = errno;
  else if ((fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666)) < 0)
    why = errno;
  ::close(dir);
  ForgetListing(r.parentDir);
  if (fd < 0) return false;
  if (made) Remember(fd, *made);
  WriteAll(fd, VisibleLine(bytes));
  ::close(fd);
  return true;
}

bool AppendToFile(const std::string& programPath, const std::string& bytes, bool mustExist, MadeFile* made) {
  if (made && made->lost) return false;
  Resolved r = Resolve(programPath);
  if (r.disk.empty() || (mustExist && !r.exists)) return false;
  bool created = false;
  int fd = OpenToAppend(r.disk, !mustExist, &created);
  if (fd < 0 && r.exists) {
    // Found in a listing but not there any more: looked up again.
    Resolved again = ResolveAgain(programPath, r);
    if (again.disk.empty() || again.disk == r.disk || (mustExist && !again.exists)) return false;
    r = again;
    fd = OpenToAppend(r.disk, !mustExist, &created);
  }
  if (fd < 0) return false;
  if (!r.exists || created) ForgetListing(r.parentDir);
  if (made && created) {
    Remember(fd, *made);
  } else if (made && !IsMadeFile(fd, *made)) {
    ::close(fd);
    // Never made (its start failed): nothing to tell.
    const bool told = made->inode != 0;
    made->lost = true;
    if (told)
      WriteErrorLine(("「" + programPath + "」が別のファイルに置き換えられました。これ以上書き込みません！").c_str(),
                     r.disk.front() == '/' ? r.disk : CurrentFolderOnDisk() + "/" + r.disk);
    return false;
  }
  WriteAll(fd, VisibleLine(bytes));
  ::close(fd);
  return true;
}

namespace {

// A rename is kept by the folder that holds the name: that folder is flushed as a file is.
// File systems that cannot flush a folder say EINVAL; they have nothing more to keep.
int SyncFolder(int folder) {
  if (::fsync(folder) != 0 && errno != EINVAL) return errno;
  return 0;
}

// Creates the temporary new: never opened through what stands under its name. What an abrupt end
// left there (or a link planted in its place) is removed as a name, once; a folder there is left.
int CreateTemporary(int folder, const std::string& name) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(folder, name.c_str(), kFlags, 0666);
  if (fd >= 0 || errno != EEXIST) return fd;
  struct stat st;
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) {
    errno = EEXIST;
    return -1;
  }
  if (::unlinkat(folder, name.c_str(), 0) != 0) return -1;
  return ::openat(folder, name.c_str(), kFlags, 0666);
}

}  // namespace

cAtomicFile::~cAtomicFile() { Discard(); }

void cAtomicFile::Discard() {
  if (m_pFile) {
    std::fclose(m_pFile);
    m_pFile = nullptr;
    ::unlinkat(m_nFolder, m_temp.c_str(), 0);
  }
  if (m_nFolder >= 0) ::close(m_nFolder);
  m_nFolder = -1;
}

void cAtomicFile::Failed(int error) {
  if (!m_bFailed) m_nError = error ? error : EIO;
  m_bFailed = true;
}

bool cAtomicFile::Open(const std::string& programPath) {
  Discard();
  m_bFailed = false;
  m_nError = 0;
  m_refusal = WriteRefusal();
  Resolved r = Resolve(programPath);
  if (r.disk.empty()) {
    Failed(ENOENT);
    return false;
  }
  m_parent = r.parentDir;
  // The folder that will hold the file, through the links that lead inside the game folder.
  cWritePlace place;
  if (!place.Open(r.disk, true)) {
    m_refusal = place.Refusal();
    Failed(place.Error());
    return false;
  }
  m_nFolder = place.Release();
  m_name = place.Name();
  m_temp = "." + m_name + ".tmp";
  const int fd = CreateTemporary(m_nFolder, m_temp);
  if (fd < 0) {
    Failed(errno);
    Discard();
    return false;
  }
  m_pFile = ::fdopen(fd, "wb");
  if (!m_pFile) {
    Failed(errno);
    ::close(fd);
    ::unlinkat(m_nFolder, m_temp.c_str(), 0);
    Discard();
    return false;
  }
  // The file replaced keeps the permissions it was given (a save kept private stays private).
  struct stat st;
  if (::fstatat(m_nFolder, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
      ::fchmod(fd, st.st_mode & 07777) != 0) {
    Failed(errno);
    Discard();
    return false;
  }
  return true;
}

bool cAtomicFile::Write(const void* src, std::size_t n) {
  if (!m_pFile || m_bFailed) return false;
  if (n && std::fwrite(src, 1, n, m_pFile) != n) Failed(errno);
  return !m_bFailed;
}

bool cAtomicFile::Commit() {
  if (!m_pFile) return false;
  // The content reaches the disk before the name points at it; else a power cut after the rename
  // could leave the name on an empty file.
  if (std::fflush(m_pFile) != 0) Failed(errno);
  if (!m_bFailed && ::fsync(fileno(m_pFile)) != 0) Failed(errno);
  if (std::fclose(m_pFile) != 0) Failed(errno);
  m_pFile = nullptr;
  bool renamed = false;
  if (!m_bFailed) {
    renamed = ::renameat(m_nFolder, m_temp.c_str(), m_nFolder, m_name.c_str()) == 0;
    if (!renamed) Failed(errno);
  }
  if (!renamed) ::unlinkat(m_nFolder, m_temp.c_str(), 0);
  if (renamed) {
    // The new file is in place; until its folder is flushed a power cut may still bring back the old.
    if (const int error = SyncFolder(m_nFolder)) Failed(error);
  }
  ::close(m_nFolder);
  m_nFolder = -1;
  ForgetListing(m_parent);
  return !m_bFailed;
}

std::string cAtomicFile::Why() const {
  return m_refusal.Refused() ? m_refusal.Describe() : DescribeFileError(m_nError);
}

std::string DescribeFileError(int error) {
  const char* words = nullptr;
  switch (error) {
    case ENOSPC: words = "ディスクの空き容量が足りません"; break;
    case EDQUOT: words = "ディスクの使用量の制限を超えました"; break;
    case EROFS: words = "読み取り専用の場所です"; break;
    case EACCES:
    case EPERM: words = "書き込みが許可されていません"; break;
    case ENOENT:
    case ENOTDIR: words = "フォルダがありません"; break;
    case EIO: words = "ディスクの読み書きに失敗しました"; break;
    case ELOOP: words = "リンクが循環しています"; break;
    case ENAMETOOLONG: words = "パスが長すぎます"; break;
    default: break;
  }
  // The error's name too, for whoever reads the report: plain ASCII in any locale (the system's
  // own words follow the locale, which the report's code page may not hold).
  const char* name = ::strerrorname_np(error);
  const std::string code = name ? std::string(name) : std::to_string(error);
  return words ? std::string(words) + " (" + code + ")" : "エラー " + code;
}

bool WriteWholeFileAtomic(const std::string& programPath, const std::string& bytes) {
  cAtomicFile out;
  if (!out.Open(programPath)) return false;
  out.Write(bytes.data(), bytes.size());
  return out.Commit();
}

}  // namespace plat
