// The bytes a record writes of itself, as its file holds them after the version word.
#pragma once
#include <string>

#include "records/data_file.h"

template <class Record>
std::string Written(Record& r) {
  cDataFile* w = CreateDataMemory();
  r.Write(w);
  std::string out = w->Written();
  CloseDataFile(w);
  return out;
}
