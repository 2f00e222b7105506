// The report's file: started empty once, at the start, and written a line at a time for the whole
// run through a descriptor kept open from then on.
//
// A second copy of the program started in the same game folder starts the report anew before it
// finds the first copy running. It empties the very file the first copy writes, as Windows does, so
// the first copy's later lines land in the file under the report's name, after the second copy's:
// the descriptor that copy keeps goes on reaching it, whatever a lookup of the name would find.
#pragma once
#include <atomic>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace plat {

class cKeptFile {
 public:
  cKeptFile() = default;
  cKeptFile(const cKeptFile&) = delete;
  cKeptFile& operator=(const cKeptFile&) = delete;
  ~cKeptFile() { Close(); }

  // Starts the file empty. A regular file of the user's own with one name, in a folder the user
  // may write, is emptied in place.
  // Anything else under the name (a link, a FIFO, a device, another user's file, a file with a
  // second name) is replaced as a name, never opened or written through. A folder of that name
  // stays. False when the file can be neither emptied nor made; *error then holds the system's
  // reason.
  bool Start(const std::string& programPath, int* error = nullptr);
  bool IsOpen() const { return m_nFile.load() >= 0; }

  // Appends one line (its end, LF or CR LF, kept; every other control byte shown as VisibleByte
  // says). Only while the name still leads to the file started, and the file has that one name:
  // once the name leads to another file (a file renamed into its place, a hard link to someone's
  // file), or the file has a second name, nothing is written any more, and a line on stderr says so
  // once. A file removed meanwhile takes no lines either.
  bool Append(const std::string& bytes);

  // The same as the process ends abruptly: text and end in one write, the text cut at 8 KiB. It
  // allocates nothing and takes no lock, so another thread may hold anything.
  bool AppendNow(std::string_view text, std::string_view end) const;

  // True once the file was lost (Append said why).
  bool Lost() const { return m_bLost.load(); }

  void Close();

 private:
  bool SameFile(bool* gone) const;
  std::atomic<int> m_nFolder{-1};  // the folder that holds the file
  std::atomic<int> m_nFile{-1};    // the file, open to append
  std::atomic<bool> m_bLost{false};
  std::string m_strName;   // its name in the folder, on disk
  std::string m_strPlace;  // its path on disk, for the line on stderr
  std::string m_strProgramPath;
};

}  // namespace plat
