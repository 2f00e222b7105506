#include "records/rank_book.h"

#include "records/record_lists.h"

namespace {

// Files up to this version held fewer ranking kinds; their HP and SP tables rank higher first.
constexpr int kLastThreeTableVersion = 180;

}  // namespace

void cRankEntry::BuildFields(int /*version*/) {
  ClearFieldList();
  AddField4(&bEnabled);
  AddString(&strName);
  AddField4(&nValue);
}

void cRankTable::BuildFields(int /*version*/) {
  ClearFieldList();
  AddField4(&bHigherWins);
}

void cRankTable::Read(cDataFile* f) {
  cDataRecord::Read(f);
  if (f->Failed()) return;
  ReadRecordList(f, Entries);
}

void cRankTable::Write(cDataFile* f) {
  cDataRecord::Write(f);
  WriteRecordList(f, Entries);
}

void cRankTable::Reset() {
  Clear();
  Entries.resize(kRankRows);
}

std::int32_t cRankTable::FindRank(std::int32_t value) const {
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    const cRankEntry& e = Entries[i];
    if (!e.bEnabled) return static_cast<std::int32_t>(i);
    if (bHigherWins ? e.nValue < value : e.nValue > value) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void cRankTable::Insert(const std::string& name, std::int32_t value) {
  const std::int32_t row = FindRank(value);
  if (row < 0) return;  // appended and dropped again: the table stays as it is
  cRankEntry e;
  e.bEnabled = 1;
  e.strName = name;
  e.nValue = value;
  Entries.insert(Entries.begin() + row, e);
  Entries.pop_back();
}

void cRankBook::BuildFields(int /*version*/) { ClearFieldList(); }

void cRankBook::Read(cDataFile* f) {
  const int version = nLoadVersion;
  cDataRecord::Read(f);
  if (f->Failed()) return;
  if (!ReadRecordList(f, Tables)) return;
  // Every reader of the book (the panels, the registration) counts on five tables of 20 rows; a
  // file that holds other counts is brought to them, as files of the oldest versions always were.
  if (Tables.size() > static_cast<std::size_t>(kRankTables)) Tables.resize(kRankTables);
  while (Tables.size() < static_cast<std::size_t>(kRankTables)) {
    cRankTable fresh;
    fresh.Reset();
    fresh.bHigherWins = DefaultHigherWins(static_cast<int>(Tables.size()));
    Tables.push_back(fresh);
  }
  for (cRankTable& t : Tables) t.Entries.resize(kRankRows);
  if (version <= kLastThreeTableVersion) {
    Tables[3].bHigherWins = 1;
    Tables[4].bHigherWins = 1;
  }
}

void cRankBook::Write(cDataFile* f) {
  cDataRecord::Write(f);
  WriteRecordList(f, Tables);
}

void cRankBook::SetDefaults() {
  Clear();
  cRankTable fresh;
  fresh.Reset();
  Tables.assign(kRankTables, fresh);
  for (int i = 0; i < kRankTables; ++i) Tables[static_cast<std::size_t>(i)].bHigherWins = DefaultHigherWins(i);
}
