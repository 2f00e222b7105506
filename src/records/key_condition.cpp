/*
 * Stores one key step as five plain fields followed by the list of key states, which is not a
 * registered field and so is reset, read and written separately.
 */
#include "records/key_condition.h"

#include "records/record_lists.h"

cEdKeyCond::cEdKeyCond() { SetDefaults(); }

void cEdKeyCond::SetDefaults() {
  Clear();
  KeyStates.assign(kKeyCount, 0);
}

void cEdKeyCond::BuildFields(int /*version*/) {
  ClearFieldList();
  AddField1(&bMirror);
  AddField2(&nMinFrames);
  AddField2(&nMaxFrames);
  AddField1(&bAnyDuration);
  AddField1(&nMode);
}

void cEdKeyCond::Read(cDataFile* f) {
  cDataRecord::Read(f);
  if (f->Failed()) return;
  ReadValueList(f, KeyStates);
}

void cEdKeyCond::Write(cDataFile* f) {
  cDataRecord::Write(f);
  WriteValueList(f, KeyStates);
}
