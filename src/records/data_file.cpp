#include "records/data_file.h"

#include <cstring>

#include "platform/error_output.h"
#include "platform/file_system.h"
#include "platform/win_types.h"
#include "shell/log.h"

int DATA_VERSION = kDataVersion;
int nLoadVersion = kDataVersion;
int bLoadTooNew = 0;
int bStripCR = 0;

cDataFile::cDataFile(std::string bytes) : m_data(std::move(bytes)) {}

cDataFile::cDataFile(std::unique_ptr<plat::cAtomicFile> out, std::string name)
    : m_bWriting(true), m_pOut(std::move(out)), m_strName(std::move(name)) {}

cDataFile::cDataFile() : m_bWriting(true) {}

// A writer never finished drops its temporary file with m_pOut.
cDataFile::~cDataFile() = default;

bool cDataFile::ReadBytes(void* dst, std::size_t n) {
  if (m_bFailed || m_bWriting || n > m_data.size() - m_pos) {
    m_bFailed = true;
    return false;
  }
  if (n) std::memcpy(dst, m_data.data() + m_pos, n);
  m_pos += n;
  return true;
}

bool cDataFile::ReadInt32(std::int32_t& v) {
  unsigned char b[4];
  if (!ReadBytes(b, 4)) return false;
  v = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
  return true;
}

std::int32_t cDataFile::ReadInt32() {
  std::int32_t v = 0;
  return ReadInt32(v) ? v : 0;
}

bool cDataFile::CanHold(std::int64_t count, std::int64_t minBytes) const {
  if (count < 0) return false;
  if (minBytes <= 0) return true;
  return count <= static_cast<std::int64_t>(BytesLeft()) / minBytes;
}

bool cDataFile::HoldListBytes(std::int64_t bytes) {
  if (m_bFailed) return false;
  m_nListBytes += bytes;
  if (m_nListBytes <= kMaxListBytes) return true;
  if (!m_bTooLarge) {
    m_bTooLarge = true;
    ReportAbandoned("リストが合わせて " + std::to_string(kMaxListBytes >> 20) + " MB を超えています");
  }
  m_bFailed = true;
  return false;
}

void cDataFile::ReportAbandoned(const std::string& why) const {
  if (m_strName.empty())
    ReportPrintf("読み込みを中止しました！ : %s", why.c_str());
  else
    ReportPrintf("「%s」の読み込みを中止しました！ : %s", m_strName.c_str(), why.c_str());
}

bool cDataFile::ReadCountedString(std::string& s) {
  std::int32_t len = 0;
  if (!ReadInt32(len)) return false;
  if (len == 1) {  // the empty string: no bytes follow, not even a NUL
    s.clear();
    return true;
  }
  if (len < 1 || static_cast<std::size_t>(len) > BytesLeft()) {
    m_bFailed = true;
    return false;
  }
  const char* p = m_data.data() + m_pos;
  // A new string of the exact size: assigning into an empty one would double its capacity.
  s = std::string(p, strnlen(p, static_cast<std::size_t>(len)));
  m_pos += static_cast<std::size_t>(len);
  return true;
}

void cDataFile::WriteBytes(const void* src, std::size_t n) {
  if (!m_bWriting || m_bFailed || n == 0) return;
  if (m_pOut) {
    if (!m_pOut->Write(src, n)) m_bFailed = true;
  } else {
    m_data.append(static_cast<const char*>(src), n);
  }
}

void cDataFile::WriteInt32(std::int32_t v) {
  std::uint32_t u = static_cast<std::uint32_t>(v);
  unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                        static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
  WriteBytes(b, 4);
}

void cDataFile::WriteCountedString(const std::string& s) {
  std::size_t len = strnlen(s.c_str(), s.size());
  WriteInt32(static_cast<std::int32_t>(len + 1));
  if (len) WriteBytes(s.c_str(), len + 1);
}

cNestingLevel::cNestingLevel(cDataFile* file, int limit) : m_pFile(file), m_bEntered(false) {
  if (file->m_nNesting >= limit) {
    if (!file->m_bTooDeep) {
      file->m_bTooDeep = true;
      file->ReportAbandoned("入れ子が " + std::to_string(limit) + " 段を超えています");
    }
    file->Fail();
    return;
  }
  ++file->m_nNesting;
  m_bEntered = true;
}

cNestingLevel::~cNestingLevel() {
  if (m_bEntered) --m_pFile->m_nNesting;
}

namespace {
// The player is told as each Part says (a refusal sound, or nothing); the report keeps what a
// person looking for a lost save needs: which file and why. A save refused because a link leads
// out of the game folder is said on the terminal too: the project, or someone else, planted that
// link, and the person who started the game should hear of it.
thread_local std::string lastSaveFailure;

void ReportSaveFailure(const std::string& name, const plat::cAtomicFile& out) {
  const std::string line = "「" + name + "」の保存に失敗しました！";
  lastSaveFailure = out.Why();
  ReportPrintf("%s : %s", line.c_str(), lastSaveFailure.c_str());
  if (out.Refusal().Refused()) plat::WriteErrorLine(line.c_str(), out.Refusal().DescribeUtf8());
}
}  // namespace

bool cDataFile::Finish() {
  if (!m_pOut) return !m_bFailed;
  // A writer that failed drops its temporary (with m_pOut) and leaves the target as it was.
  const bool ok = !m_bFailed && m_pOut->Commit();
  if (!ok) ReportSaveFailure(m_strName, *m_pOut);
  m_pOut.reset();
  m_bFailed = !ok;
  return ok;
}

namespace {

// Paths are held in MAX_PATH buffers; a longer name is refused, never copied past one.
bool NameFits(const char* name) {
  if (std::strlen(name) < static_cast<std::size_t>(plat::MAX_PATH)) return true;
  ReportPrintf("ファイル名が長すぎます : %.64s...", name);
  return false;
}

cDataFile* AcceptVersion(cDataFile* f) {
  std::int32_t v = 0;
  if (!f->ReadInt32(v)) {
    delete f;
    return nullptr;
  }
  nLoadVersion = v;
  if (static_cast<std::uint32_t>(v) > static_cast<std::uint32_t>(DATA_VERSION)) {
    bLoadTooNew = 1;
    delete f;
    return nullptr;
  }
  bLoadTooNew = 0;
  return f;
}

}  // namespace

cDataFile* OpenDataFile(const char* name) {
  if (!name || !*name) name = "err";
  if (!NameFits(name)) return nullptr;
  std::string bytes;
  if (!plat::ReadWholeFile(name, bytes)) return nullptr;
  auto* f = new cDataFile(std::move(bytes));
  f->SetName(name);
  return AcceptVersion(f);
}

cDataFile* OpenDataMemory(std::string bytes) { return AcceptVersion(new cDataFile(std::move(bytes))); }

cDataFile* CreateDataFile(const char* name) {
  lastSaveFailure.clear();
  if (!name || !*name) name = "err";
  if (!NameFits(name)) {
    lastSaveFailure = "ファイル名が長すぎます";
    return nullptr;
  }
  auto out = std::make_unique<plat::cAtomicFile>();
  if (!out->Open(name)) {
    ReportSaveFailure(name, *out);
    return nullptr;
  }
  auto* f = new cDataFile(std::move(out), name);
  f->WriteInt32(DATA_VERSION);
  return f;
}

cDataFile* CreateDataMemory() {
  auto* f = new cDataFile();
  f->WriteInt32(DATA_VERSION);
  return f;
}

const std::string& SaveFailureReason() { return lastSaveFailure; }

bool CloseDataFile(cDataFile* file) {
  if (!file) return false;
  bool ok = file->IsWriting() ? file->Finish() : !file->Failed();
  delete file;
  return ok;
}
