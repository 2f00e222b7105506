// A protagonist saved with the story progress: five carried values and a whole character
// definition holding its carried parameters.
#pragma once
#include <cstdint>

#include "records/chara.h"
#include "records/data_record.h"

class cSaveChara : public cDataRecord {
 public:
  cSaveChara() { Clear(); }
  void BuildFields(int version) override;
  // The five values, then the character definition's own body.
  void Read(cDataFile* f) override;
  void Write(cDataFile* f) override;

  std::int32_t nValue1;  // the protagonist's HP
  std::int32_t nValue2;  // its SP
  std::int32_t nValue3;  // the stage's remaining time
  std::int32_t nValue4;  // lives
  std::int32_t nValue5;  // music number
  cEdChara Chara;
};
