/*
 * Stores the five carried values as the record's registered fields and the character definition as
 * a nested record right after them, in both directions.
 */
#include "records/save_chara.h"

#include "records/no_op_hook.h"

void cSaveChara::BuildFields(int /*version*/) {
  ClearFieldList();
  AddField4(&nValue1);
  AddField4(&nValue2);
  AddField4(&nValue3);
  AddField4(&nValue4);
  AddField4(&nValue5);
}

void cSaveChara::Read(cDataFile* f) {
  cDataRecord::Read(f);
  if (f->Failed()) return;
  Chara.Read(f);
  NoOpHook();
}

void cSaveChara::Write(cDataFile* f) {
  NoOpHook();
  cDataRecord::Write(f);
  Chara.Write(f);
}
