// Open record files. Reading is bounded: the reader knows how many bytes are left, so every read is
// checked in one place, and after the first failed read every later read fails too (a reader never
// goes on out of step). Writing goes to a temporary file that replaces the target on close.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_system.h"

// The version written by this program and the newest one it reads.
extern int DATA_VERSION;
// Version word of the file most recently opened for reading; every reader's version tests use it.
extern int nLoadVersion;
// Set when a file was refused because it is newer than DATA_VERSION.
extern int bLoadTooNew;
// When set, carriage returns are removed from every string that records read.
extern int bStripCR;

constexpr int kDataVersion = 819;

// What the records that lists read from one file may hold in memory together, counted by the size of
// each element (a record, a string, a part of a command). A record's smallest body in a file is a few
// bytes while the record itself takes hundreds, so a file of empty bodies would otherwise take tens
// of times its size; a file the editor writes takes at most about four times its size, so this is a
// file of records far larger than any project's.
constexpr std::int64_t kMaxListBytes = std::int64_t{64} << 20;

class cDataFile {
 public:
  // A reader over bytes already in memory (a whole file, or a test's bytes).
  explicit cDataFile(std::string bytes);
  // A writer into a file written whole on Finish or, with no file, into memory.
  cDataFile(std::unique_ptr<plat::cAtomicFile> out, std::string name);
  cDataFile();
  ~cDataFile();
  cDataFile(const cDataFile&) = delete;
  cDataFile& operator=(const cDataFile&) = delete;

  bool IsWriting() const { return m_bWriting; }

  // Reading. False, leaving the destination untouched, when fewer than n bytes are left.
  bool ReadBytes(void* dst, std::size_t n);
  bool ReadInt32(std::int32_t& v);
  std::int32_t ReadInt32();  // 0 after a failed read
  // Reads a counted string (int32 length including the NUL, then the text and NUL unless the
  // length is 1). A length below 1 or beyond the bytes left fails; the text ends at its first NUL.
  bool ReadCountedString(std::string& s);
  std::size_t BytesLeft() const { return m_bWriting ? 0 : m_data.size() - m_pos; }
  std::size_t Position() const { return m_pos; }
  // The whole content of a reader (for checks that look at the file's tail).
  const std::string& Data() const { return m_data; }
  // True when `count` elements of at least `minBytes` each could still follow.
  bool CanHold(std::int64_t count, std::int64_t minBytes) const;
  // Counts `bytes` more of memory for the elements of the file's lists. Past kMaxListBytes the read
  // fails as a broken file's would, and the report says why once per file.
  bool HoldListBytes(std::int64_t bytes);
  std::int64_t ListBytesLeft() const { return std::max<std::int64_t>(0, kMaxListBytes - m_nListBytes); }

  // Writing.
  void WriteBytes(const void* src, std::size_t n);
  void WriteInt32(std::int32_t v);
  void WriteCountedString(const std::string& s);
  // Bytes written so far to a memory writer.
  const std::string& Written() const { return m_data; }

  bool Failed() const { return m_bFailed; }
  void Fail() { m_bFailed = true; }

  // Names the file a reader was opened on, for the report (bytes in memory have no name).
  void SetName(std::string name) { m_strName = std::move(name); }

  // Finishes a writer: the file replaces its target whole, or is left as it was and the report
  // says which file could not be saved and why.
  bool Finish();

 private:
  bool m_bWriting = false;
  bool m_bFailed = false;
  std::string m_data;  // reader: the bytes; memory writer: what was written
  std::size_t m_pos = 0;
  std::unique_ptr<plat::cAtomicFile> m_pOut;
  std::string m_strName;  // the file read, or a file writer's target, for the report
  int m_nNesting = 0;     // the levels of nested records being read (cNestingLevel)
  bool m_bTooDeep = false;
  std::int64_t m_nListBytes = 0;  // what the elements of its lists hold (HoldListBytes)
  bool m_bTooLarge = false;

  // The report line of a read given up for `why`, naming the file when it has a name.
  void ReportAbandoned(const std::string& why) const;

  friend class cNestingLevel;
};

// One level of records nested in records of their own kind (a command carries flows whose commands
// carry flows), for as long as it lives. Reading, and whatever later copies, normalises, writes or
// frees what was read, goes one stack frame down per level; so a level beyond `limit` fails the read
// as a broken file would, and the report says why once per file.
class cNestingLevel {
 public:
  cNestingLevel(cDataFile* file, int limit);
  ~cNestingLevel();
  cNestingLevel(const cNestingLevel&) = delete;
  cNestingLevel& operator=(const cNestingLevel&) = delete;
  // False when this level is beyond the limit (the read has failed).
  bool Entered() const { return m_bEntered; }

 private:
  cDataFile* m_pFile;
  bool m_bEntered;
};

// Opens a record file for reading and reads its version word into nLoadVersion. Null when the name
// is too long, the file is missing or shorter than the version word, or its version is newer than
// DATA_VERSION (then bLoadTooNew is set). An empty or null name opens "err".
cDataFile* OpenDataFile(const char* name);
// The same over bytes in memory (a version word first).
cDataFile* OpenDataMemory(std::string bytes);
// Creates a record file and writes DATA_VERSION. Null when it cannot be created (the report then
// names the file and the reason).
cDataFile* CreateDataFile(const char* name);
// A writer into memory that starts with DATA_VERSION; read the result with Written().
cDataFile* CreateDataMemory();
// Closes (and for a writer, commits) the file. False when a write failed; the target is then untouched.
bool CloseDataFile(cDataFile* file);
// Why the last record file this thread created could not be written, in the report's words (CP932);
// empty while nothing failed. For a box that has to say more than that the save failed.
const std::string& SaveFailureReason();
