/*
 * Stores a replay as its seed, both value lists and then both run lists, read back in the same
 * order.
 */
#include "frontend/replay_record.h"

#include "records/record_lists.h"

void cReplay::BuildFields(int /*version*/) {
  ClearFieldList();
  AddField4(&nSeed);
}

void cReplay::Read(cDataFile* f) {
  cDataRecord::Read(f);
  if (f->Failed()) return;
  // The first list that fails ends the reading.
  if (!ReadValueList(f, ValuesA) || !ReadValueList(f, ValuesB) || !ReadValueList(f, RunsA)) return;
  ReadValueList(f, RunsB);
}

void cReplay::Write(cDataFile* f) {
  cDataRecord::Write(f);
  WriteValueList(f, ValuesA);
  WriteValueList(f, ValuesB);
  WriteValueList(f, RunsA);
  WriteValueList(f, RunsB);
}
