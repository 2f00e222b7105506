// One step of the key sequence of a flow: a state per key and how long a held key may have been held.
#pragma once
#include <cstdint>
#include <vector>

#include "records/data_record.h"

class cEdKeyCond : public cDataRecord {
 public:
  static constexpr int kKeyCount = 19;
  cEdKeyCond();
  void SetDefaults();
  void BuildFields(int version) override;
  void Read(cDataFile* f) override;
  void Write(cDataFile* f) override;

  std::vector<std::int8_t> KeyStates;  // 0 not tested, 1 held, 2 released
  std::int8_t bMirror;
  std::int16_t nMinFrames;
  std::int16_t nMaxFrames;
  std::int8_t bAnyDuration;
  std::int8_t nMode;  // 0 every tested key, 1 at least one, 2 exactly one
};
