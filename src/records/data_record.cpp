/*
 * Moves records between memory and files through a table of member offsets, so a record class
 * lists its members in BuildFields instead of copying each one itself. RegisterFields collects
 * that list for one version and swaps it for a shared layout, which reading, writing, clearing and
 * assigning then walk. A body is the field count, the raw fields, the string count and the
 * strings. Read takes its version from the global nLoadVersion, so opening a second file before
 * the first is read would select the layout by the wrong version.
 */
#include "records/data_record.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "shell/guarded_access.h"

// Places are offsets from the start of the record, not addresses, so one layout can serve many
// objects of a class.
struct cFieldLayout {
  struct Field {
    std::int32_t offset;
    std::int32_t count;
    std::int8_t width;
    bool operator==(const Field&) const = default;
  };
  std::vector<Field> fields;
  std::vector<std::int32_t> strings;
  std::size_t totalBytes = 0;  // of all fields: the least a body with every field needs
  // totalBytes is left out: it follows from the fields, and a layout still being built holds 0
  // there, which would make it differ from its interned twin.
  bool operator==(const cFieldLayout& o) const { return fields == o.fields && strings == o.strings; }
};

namespace {

const cFieldLayout kEmptyLayout{};

std::size_t HashLayout(const cFieldLayout& l) {
  std::size_t h = l.fields.size() * 1315423911u + l.strings.size();
  for (const auto& f : l.fields) h = h * 31 + static_cast<std::size_t>(f.offset) * 7 + f.count * 3 + f.width;
  for (auto s : l.strings) h = h * 31 + static_cast<std::size_t>(s);
  return h;
}

// Layouts are interned for the life of the process: there are only a few per record class.
const cFieldLayout* Intern(const cFieldLayout& l) {
  if (l.fields.empty() && l.strings.empty()) return &kEmptyLayout;
  static std::mutex lock;
  static std::unordered_multimap<std::size_t, std::unique_ptr<cFieldLayout>> table;
  std::size_t h = HashLayout(l);
  std::lock_guard<std::mutex> g(lock);
  auto range = table.equal_range(h);
  for (auto it = range.first; it != range.second; ++it)
    if (*it->second == l) return it->second.get();
  auto owned = std::make_unique<cFieldLayout>(l);
  owned->totalBytes = 0;
  // For the current cEdCond, 12 fields of 1 byte, 2 of 2 and 3 of 4 give 28.
  for (const auto& f : owned->fields) owned->totalBytes += static_cast<std::size_t>(f.count) * f.width;
  const cFieldLayout* p = owned.get();
  // Nothing erases an entry, so the pointer stays good once the lock is released.
  table.emplace(h, std::move(owned));
  return p;
}

// The registration in progress on this thread (BuildFields of one record at a time, but a
// BuildFields may in principle construct another record, hence a stack).
struct Build {
  cDataRecord* record;
  cFieldLayout layout;
};
thread_local std::vector<Build*> buildStack;

// The innermost build counts, and just for its own record; a null result makes the callers change
// the record's layout directly.
Build* CurrentBuild(cDataRecord* r) {
  return !buildStack.empty() && buildStack.back()->record == r ? buildStack.back() : nullptr;
}

}  // namespace

// BuildFields cannot run here, since a virtual call in this constructor would not reach the
// derived class. The empty layout gives RegisterFields something to compare with the first time.
cDataRecord::cDataRecord() : m_pLayout(&kEmptyLayout) {}

void cDataRecord::RegisterFields(int version) {
  Build b{this, {}};
  b.layout.fields.reserve(m_pLayout->fields.size());
  b.layout.strings.reserve(m_pLayout->strings.size());
  buildStack.push_back(&b);
  BuildFields(version);
  buildStack.pop_back();
  // A record registered again with the same fields stops here, without taking the table's lock.
  if (!(b.layout == *m_pLayout)) m_pLayout = Intern(b.layout);
}

void cDataRecord::AddField(void* address, int count, int width) {
  // The address has to lie inside this record: just the distance is kept, and it is later added to
  // the start of whichever object uses the layout.
  cFieldLayout::Field f{static_cast<std::int32_t>(static_cast<char*>(address) - reinterpret_cast<char*>(this)), count,
                        static_cast<std::int8_t>(width)};
  if (Build* b = CurrentBuild(this)) {
    b->layout.fields.push_back(f);
    return;
  }
  cFieldLayout l = *m_pLayout;  // a registration outside BuildFields extends the current layout
  l.fields.push_back(f);
  m_pLayout = Intern(l);
}

void cDataRecord::AddString(std::string* s) {
  std::int32_t off = static_cast<std::int32_t>(reinterpret_cast<char*>(s) - reinterpret_cast<char*>(this));
  if (Build* b = CurrentBuild(this)) {
    b->layout.strings.push_back(off);
    return;
  }
  // An interned layout may be shared with other records, so a copy is extended and not the
  // original.
  cFieldLayout l = *m_pLayout;
  l.strings.push_back(off);
  m_pLayout = Intern(l);
}

void cDataRecord::ClearFieldList() {
  if (Build* b = CurrentBuild(this)) {
    b->layout.fields.clear();
    b->layout.strings.clear();
    return;
  }
  m_pLayout = &kEmptyLayout;
}

int cDataRecord::GetFieldCount() const { return static_cast<int>(m_pLayout->fields.size()); }

cFieldDesc cDataRecord::GetField(int i) {
  const auto& f = m_pLayout->fields[static_cast<std::size_t>(i)];
  return {this, reinterpret_cast<char*>(this) + f.offset, f.count, f.width};
}

int cDataRecord::GetStringCount() const { return static_cast<int>(m_pLayout->strings.size()); }

cStringDesc cDataRecord::GetStringField(int i) {
  return {this, reinterpret_cast<std::string*>(reinterpret_cast<char*>(this) +
                                               m_pLayout->strings[static_cast<std::size_t>(i)])};
}

void cDataRecord::Read(cDataFile* file) {
  RegisterFields(nLoadVersion);
  const cFieldLayout* layout = m_pLayout;
  std::int32_t count = 0;
  if (file->ReadInt32(count)) {
    int registered = static_cast<int>(layout->fields.size());
    // A smaller count is accepted: with 17 fields registered and 15 in the file, the last two keep
    // the values they had before the read. A larger one cannot be skipped over, as the widths of
    // the extra fields are unknown.
    if (count < 0 || count > registered) {
      // The file holds fields this record never had at that version: a broken file.
      ReportBadIndex("err V[%d] ( %d , %d )", count < 0 ? count : registered, registered, kFieldDescSize);
      file->Fail();
    } else {
      char* base = reinterpret_cast<char*>(this);
      for (int i = 0; i < count; ++i) {
        const auto& f = layout->fields[static_cast<std::size_t>(i)];
        if (!file->ReadBytes(base + f.offset, static_cast<std::size_t>(f.count) * f.width)) break;
      }
      if (!file->Failed()) ReadStrings(file);
    }
  }
  // Runs after a failed read too, so the record is not left with an old version's layout.
  if (DATA_VERSION != nLoadVersion) RegisterFields(DATA_VERSION);
}

void cDataRecord::ReadStrings(cDataFile* file) {
  const cFieldLayout* layout = m_pLayout;
  std::int32_t count = 0;
  if (!file->ReadInt32(count)) return;
  int registered = static_cast<int>(layout->strings.size());
  if (count < 0 || count > registered) {
    ReportBadIndex("err V[%d] ( %d , %d )", count < 0 ? count : registered, registered, kStringDescSize);
    file->Fail();
    return;
  }
  char* base = reinterpret_cast<char*>(this);
  for (int i = 0; i < count; ++i) {
    auto* s = reinterpret_cast<std::string*>(base + layout->strings[static_cast<std::size_t>(i)]);
    if (!file->ReadCountedString(*s)) return;
  }
  if (bStripCR) StripCR();
}

void cDataRecord::Write(cDataFile* file) {
  RegisterFields(DATA_VERSION);
  const cFieldLayout* layout = m_pLayout;
  // A current cEdCond takes 4 + 28 + 4 = 36 bytes, the last 4 being a string count of 0.
  file->WriteInt32(static_cast<std::int32_t>(layout->fields.size()));
  const char* base = reinterpret_cast<const char*>(this);
  for (const auto& f : layout->fields) file->WriteBytes(base + f.offset, static_cast<std::size_t>(f.count) * f.width);
  WriteStrings(file);
}

void cDataRecord::WriteStrings(cDataFile* file) {
  const cFieldLayout* layout = m_pLayout;
  file->WriteInt32(static_cast<std::int32_t>(layout->strings.size()));
  char* base = reinterpret_cast<char*>(this);
  for (auto off : layout->strings) {
    auto* s = reinterpret_cast<std::string*>(base + off);
    std::size_t len = strnlen(s->c_str(), s->size());
    if (len != s->size()) s->resize(len);  // a string holding a NUL is cut there, in memory too
    file->WriteCountedString(*s);
  }
}

int cDataRecord::Load(const char* fileName) {
  cDataFile* f = OpenDataFile(fileName);
  if (!f) return 0;
  Read(f);
  // A failed read gives 0, but fields read before the failure stay changed.
  return CloseDataFile(f) ? 1 : 0;
}

int cDataRecord::Save(const char* fileName) {
  cDataFile* f = CreateDataFile(fileName);
  if (!f) return 0;
  Write(f);
  return CloseDataFile(f) ? 1 : 0;
}

// Members outside the layout are untouched, such as Conds in cCondList. Strings are cleared as
// objects, since zeroing their bytes would break them.
void cDataRecord::Clear() {
  RegisterFields(DATA_VERSION);
  char* base = reinterpret_cast<char*>(this);
  for (const auto& f : m_pLayout->fields) std::memset(base + f.offset, 0, static_cast<std::size_t>(f.count) * f.width);
  for (auto off : m_pLayout->strings) reinterpret_cast<std::string*>(base + off)->clear();
}

void cDataRecord::Assign(cDataRecord& other) {
  RegisterFields(DATA_VERSION);
  other.RegisterFields(DATA_VERSION);
  char* dst = reinterpret_cast<char*>(this);
  const char* src = reinterpret_cast<const char*>(&other);
  const auto& mine = m_pLayout->fields;
  const auto& theirs = other.m_pLayout->fields;
  // Fields pair up by position and take the width of this record's field, so both records need the
  // same widths in the same order. Members outside the layout are not copied.
  for (std::size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
    std::memcpy(dst + mine[i].offset, src + theirs[i].offset, static_cast<std::size_t>(mine[i].count) * mine[i].width);
  const auto& ms = m_pLayout->strings;
  const auto& ts = other.m_pLayout->strings;
  for (std::size_t i = 0; i < ms.size() && i < ts.size(); ++i)
    *reinterpret_cast<std::string*>(dst + ms[i]) = *reinterpret_cast<const std::string*>(src + ts[i]);
}

void cDataRecord::StripCR() {
  char* base = reinterpret_cast<char*>(this);
  for (auto off : m_pLayout->strings) {
    auto* s = reinterpret_cast<std::string*>(base + off);
    s->erase(std::remove(s->begin(), s->end(), '\r'), s->end());
  }
}
