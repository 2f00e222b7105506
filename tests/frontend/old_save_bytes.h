// A save record as the program of an older version wrote it, for the readers' tests.
#pragma once
#include <string>

#include "records/record_lists.h"
#include "records/save_data.h"

// The record of `sd` as version v wrote it, its version number first.
inline std::string SaveBytesAt(int v, cSaveData& sd) {
  const int saved = DATA_VERSION;
  DATA_VERSION = v;
  cDataFile* f = CreateDataMemory();
  sd.cDataRecord::Write(f);
  f->WriteBytes(&sd.stSaveTime, 16);
  if (v >= 501) WriteValueList(f, sd.CarryFlags);
  WriteRecordList(f, sd.CharaList);
  WriteRecordList(f, sd.BestList);
  WriteRecordList(f, sd.ChallengeList);
  WriteValueList(f, sd.StageClear);
  WriteValueList(f, sd.Vars);
  std::string bytes = f->Written();
  CloseDataFile(f);
  DATA_VERSION = saved;
  sd.RegisterFields(DATA_VERSION);
  return bytes;
}
