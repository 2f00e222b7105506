// user_data\Boot.dat: the drawing mode chosen in the start-up dialog and whether to ask again.
#pragma once
#include <cstdint>

#include "records/data_record.h"

class cBootData : public cDataRecord {
 public:
  cBootData();
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;

  std::int32_t nDrawMode = 1;  // 1 Direct3D, 0 DirectDraw (the radio buttons store exactly these)
  std::int32_t bNoAsk = 0;     // nonzero: skip the dialog and use the stored drawing mode
};

extern cBootData BootData;
