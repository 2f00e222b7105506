// Sword types (SwordType.dat): two images and the list of parts a sword swing is made of.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/data_record.h"

// Ten values; value 9 is the part's duration (tenths of a second). Values 2 and 3 exist from 138.
class cDbSwordPart : public cDataRecord {
 public:
  cDbSwordPart();
  void BuildFields(int version) override;

  std::int32_t anValue[10];
};

class cDbSwordType : public cDataRecord {
 public:
  cDbSwordType();
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;
  void Write(cDataFile* file) override;
  // Empty strings, one default part whose duration is 1.
  void Reset();

  std::string strName;
  std::int32_t nReserved;
  std::string strFile;
  std::string strFile2;
  std::vector<cDbSwordPart> Parts;
};
