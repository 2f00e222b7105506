// Every file the program opens goes through here: paths come in the Windows form the data uses
// (backslashes, any letter case, CP932) and are found on the Linux disk.
//
// How a program path is found:
// - A backslash is a separator unless it is the trail byte of a double-byte character ("ソ" is
//   0x83 0x5C); a slash is a separator too. A leading separator makes the path absolute.
// - Each component is matched against its folder's names without regard to ASCII letter case.
// - Names are compared in their UTF-8 form: a CP932 name asked for finds the file whether the disk
//   stores it in UTF-8 (as Linux tools do) or in the original CP932 bytes.
// - Bytes that a name taken from the disk carries (platform/disk_names.h) are those bytes again.
// - Each folder is listed once and the listing answers every later lookup; a name not found makes
//   the folder be checked for changes (one stat) before the answer "missing" is given. Changes made
//   through these functions update the listings at once.
// New files and folders get UTF-8 names on disk.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "platform/game_folder.h"
#include "platform/tree_copy.h"
#include "platform/win_types.h"

namespace plat {

// The path on disk for a program path. For an existing file or folder it is the one found; for a
// new one, the existing part is resolved and the rest converted to the disk's UTF-8 names.
// Relative paths stay relative to the current directory.
std::string ResolvePath(const std::string& programPath);

// fopen through the resolver. To read, only a regular file opens (ReadWholeFile).
std::FILE* OpenFile(const std::string& programPath, const char* mode);

// True when a file or folder of that name exists (GetFileAttributes succeeds).
bool FileExists(const std::string& programPath);
// True when a folder of that name exists (PathIsDirectory).
bool IsDirectory(const std::string& programPath);
// True when anything bears that name: a file, a folder, a link (also one that leads nowhere).
bool NameTaken(const std::string& programPath);

// CreateDirectoryA: makes one folder; false when it exists already or cannot be made. A folder
// that would lie outside the game folder (its parent reached through a link that leads out) is not
// made; *refusal then says which link.
bool CreateDirectoryA(const std::string& programPath, WriteRefusal* refusal = nullptr);
// DeleteFileA: removes one file (a link as a link) in the game folder; false when it cannot.
bool DeleteFileA(const std::string& programPath);

// The names in a folder (without "." and ".."), as program text (platform/disk_names.h), sorted by
// byte value. False when the folder cannot be read.
bool ListDirectory(const std::string& programPath, std::vector<std::string>& names);

// Copies a folder with everything in it to a new folder `to` (which must not exist yet, and must
// lie in the game folder); the copied names keep their bytes. What the folder holds is copied as
// it is: a symbolic link as a link with the same text, never what it leads to (a link to the
// person's keys, or to /usr, copies nothing of them); `from` itself must not be a link. False on
// any failure (a partial copy may be left), and for what cannot be copied: anything but a file, a
// folder or a link (a FIFO, a device, a socket), a file larger than kLargestDataFile, files of more
// than kLargestDefaultCopy in all, or folders nested deeper than kCopyDepth. Holes of a sparse file
// stay holes, and a file with several names is copied once, under each of its names. *stop (when
// given) then names the entry that stopped the copy, as a program path below `from` (empty for
// `from` itself), and why (platform/tree_copy.h).
constexpr int kCopyDepth = 64;
bool CopyDirectoryTree(const std::string& from, const std::string& to, CopyStop* stop = nullptr);
// Removes a folder of the game folder with everything in it, following no link (a link is removed
// as a name); true when nothing of it is left.
bool DeleteDirectoryTree(const std::string& programPath);

// The current directory as a program path: CP932 with backslashes ("\home\me\game"), whatever its
// names hold (platform/disk_names.h). False when it cannot be read.
bool GetCurrentDirectoryA(std::string& out);

// Forgets every folder listing. Listings of relative folders are kept by their relative names, so
// code that changes the current directory calls this (SetCurrentDirectoryA does).
void ForgetDirectoryListings();
// chdir through the resolver; false when the folder cannot be entered.
bool SetCurrentDirectoryA(const std::string& programPath);

// The largest data file the program reads whole, or copies on the first run. The largest files a
// project has are its sounds and music, a few megabytes each; a file many times the size of any of
// them is damaged or made to harm (a sparse file claims gigabytes at no cost on the disk), and
// reading it would take all memory, copying it fill the disk.
constexpr long long kLargestDataFile = 256LL * 1024 * 1024;
// The most the first run's copy of the default data writes in all, each file counted by its size:
// a project's whole data is some tens of megabytes. Holes and second names cost nothing on the disk
// of the folder copied, so many of them could otherwise make a small download fill the disk.
constexpr long long kLargestDefaultCopy = 1024LL * 1024 * 1024;

// Reads a whole file; false when it cannot be opened or read, or is larger than kLargestDataFile. Only a regular file (or a link to
// one) is read: a FIFO, a device or a socket in its place counts as a file that cannot be opened,
// and is refused without an open that could wait for a writer or read without end.
bool ReadWholeFile(const std::string& programPath, std::string& out);

// Reads up to `size` bytes from the start of a file over dst; what a short file lacks stays as it
// was. False only when the file cannot be opened (or is not a regular file).
bool ReadFileStart(const std::string& programPath, void* dst, std::size_t size);

// Opens a file on disk to read when it is a regular file (following links); -1 otherwise, with
// errno set (EINVAL for a FIFO, a device or a socket, which is never opened where that could block).
int OpenRegularFile(const std::string& diskPath);

// For the report, the logs and the traces, which go on whatever the disk says: false only when the
// file cannot be made or opened, never for a short write. Each call writes one line: its end (a
// final LF, or CR LF) is kept, and every other control byte it carries shows as VisibleByte
// (platform/error_output.h) says, so a name from a project's data never starts a line of its own.

// The file the program made for a report or a log, as the disk knows it (device and inode). An
// append given it writes to that very file only: when the name leads to another one (a hard link
// to someone's file, a file renamed into its place), or the file has gained a second name, nothing
// is written there or any more (`lost`), and a line on stderr says so once.
struct MadeFile {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool lost = false;
};

// Makes the file afresh with these bytes (a report or log started anew): whatever stands under the
// name (an older file, a link, a FIFO) is replaced as a name, never opened or written through. A
// folder of that name stays. *error (when given) gets the system's error number of a failure;
// *made (when given) the file made.
bool WriteFreshFile(const std::string& programPath, const std::string& bytes, int* error = nullptr,
                    MadeFile* made = nullptr);
// Appends bytes to a file, creating it unless mustExist (then a missing file stays missing and the
// answer is false). Only a regular file is written: never through a link, never a FIFO. With
// `made`, only the file WriteFreshFile made (one created here because the name was missing takes
// its place).
bool AppendToFile(const std::string& programPath, const std::string& bytes, bool mustExist,
                  MadeFile* made = nullptr);

// A file written whole or not at all: the bytes go to a temporary file beside the target and
// Commit renames it over the target. A writer dropped before Commit removes its temporary, so a
// full disk never leaves a half-written file in the target's place, nor does a crash. The
// temporary is hidden (".NAME.tmp"): one that an abrupt end left is neither offered by a file
// chooser nor matched by the program's file patterns.
// The file lies in the game folder: a target that is a symbolic link leading inside it is written
// through to the file it leads to (the link stays a link, the temporary lies beside that file); one
// that leads outside, or a folder on the way reached through such a link, refuses the save (the
// file and the link stay as they are; Refusal says which link and where it leads). The file keeps
// its permissions. The temporary is always made new, never opened through what stands under its
// name (an older temporary, or a link planted there, is removed as a name first). The content is on
// the disk before the rename and the rename before Commit returns, so a power cut leaves the old
// file or the new one, whole.
class cAtomicFile {
 public:
  cAtomicFile() = default;
  cAtomicFile(const cAtomicFile&) = delete;
  cAtomicFile& operator=(const cAtomicFile&) = delete;
  ~cAtomicFile();
  // Creates the temporary; false (nothing made) when it cannot.
  bool Open(const std::string& programPath);
  bool IsOpen() const { return m_pFile != nullptr; }
  // False once any write has failed; later writes are dropped.
  bool Write(const void* src, std::size_t n);
  // Flushes to the disk, closes, renames and flushes the folder. False on any failure: before the
  // rename the target is left untouched and the temporary removed; a folder that cannot be flushed
  // after it fails too (the new file is in place but might not outlive a power cut).
  bool Commit();
  // The system's error number of the first failure (0 when nothing failed; EPERM for a refusal).
  int Error() const { return m_nError; }
  // A save refused for a link that leads outside the game folder.
  const WriteRefusal& Refusal() const { return m_refusal; }
  // Why the save failed, in words for the report (CP932).
  std::string Why() const;

 private:
  void Discard();
  void Failed(int error);
  std::FILE* m_pFile = nullptr;
  bool m_bFailed = false;
  int m_nError = 0;
  int m_nFolder = -1;  // the folder that holds the target, open from Open to the end
  std::string m_name, m_temp, m_parent;
  WriteRefusal m_refusal;
};

// Why a file could not be written, for the report: the system's error number in words.
std::string DescribeFileError(int error);

// Writes a whole file under a temporary name and renames it over the target, so a crash or a full
// disk never leaves a half-written file. False (target untouched) on any failure.
bool WriteWholeFileAtomic(const std::string& programPath, const std::string& bytes);

}  // namespace plat
