/*
 * Stores the rankings as nested records: a book holds tables, and a table holds its order flag
 * followed by its rows. Each Read must follow the order of its Write.
 */
#include "frontend/rank_book.h"

#include "records/record_lists.h"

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
  // After a failed field read the position in the file means nothing, so the rows are not read.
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

void cRankBook::BuildFields(int /*version*/) { ClearFieldList(); }

void cRankBook::Read(cDataFile* f) {
  cDataRecord::Read(f);
  if (f->Failed()) return;
  ReadRecordList(f, Tables);
}

void cRankBook::Write(cDataFile* f) {
  cDataRecord::Write(f);
  WriteRecordList(f, Tables);
}

void cRankBook::SetDefaults() {
  Clear();
  cRankTable fresh;
  fresh.Reset();
  // Every table is a separate copy of the prepared one, 5 x 20 = 100 rows in all.
  Tables.assign(kRankTables, fresh);
  for (int i = 0; i < kRankTables; ++i) Tables[static_cast<std::size_t>(i)].bHigherWins = i == 2 ? 0 : 1;
}
