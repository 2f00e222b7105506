// Effects of the database: animation effects (Effect.dat), character effects (CharaEffect.dat) and
// screen effects (ScrEffect.dat).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/data_record.h"
#include "records/small_records.h"

// An image cut into cells of nWidth x nHeight and the frames shown from it: in each pair the cell
// number first, then the time in tenths of a second.
class cDbEffect : public cDataRecord {
 public:
  cDbEffect();
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;
  void Write(cDataFile* file) override;
  // Empty strings, 32 x 32 cells, not scalable, one frame {0, 1}.
  void Reset();

  std::string strName;
  std::int32_t nReserved;
  std::string strFile;
  std::int32_t nWidth;
  std::int32_t nHeight;
  std::int32_t bScalable;
  std::vector<cIntPair> Frames;
};

// Reads an int32 count and that many effect frames (new frames are {0, 1}).
bool ReadEffectFrames(std::vector<cIntPair>& frames, cDataFile* file);

// A picture effect with a kind and five parameters; p1 (anParam[0]) is always the time in tenths of
// a second, p2 and p3 (anParam[1], anParam[2]) the start and end values.
class cDbKindEffect : public cDataRecord {
 public:
  cDbKindEffect();
  void BuildFields(int version) override;

  std::string strName;
  std::int32_t nKind;
  std::int32_t anParam[5];
};

class cDbCharaEffect : public cDbKindEffect {
 public:
  void Read(cDataFile* file) override;
};

class cDbScrEffect : public cDbKindEffect {
 public:
  void Read(cDataFile* file) override;
};

// Files of this version or older lack the roughness parameters of the wave and circle kinds.
constexpr unsigned kLastVersionWithoutRoughness = 510;
