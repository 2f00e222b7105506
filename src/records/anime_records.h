// Animations of the database: single animations (Anime.dat) and animation sets (AnimeSet.dat),
// both made of the same animation record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/data_record.h"

// One frame: the image cell shown, for how long (tenths of a second), and whether the animation
// may no longer be interrupted from this frame on.
class cDbAnimeFrame : public cDataRecord {
 public:
  cDbAnimeFrame();
  void BuildFields(int version) override;

  std::int32_t nCell;
  std::int32_t nTime;
  std::int32_t bLockStart;
};

class cDbAnime : public cDataRecord {
 public:
  cDbAnime();
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;
  void Write(cDataFile* file) override;
  // Empty name, one default frame, extras 0, 1, 0.
  void Reset();

  std::string strName;
  std::vector<cDbAnimeFrame> Frames;
  // Kept with the record; the player does not interpret them.
  std::int16_t sExtra1;
  std::int8_t bExtra2;
  std::int16_t sExtra3;
};

class cDbAnimeSet : public cDataRecord {
 public:
  // Constructed empty; Reset gives the default set.
  cDbAnimeSet();
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;
  void Write(cDataFile* file) override;
  // Offsets 4, 8, 0 and the four basic animations "立ち", "立ち移動", "飛行", "飛行移動".
  void Reset();

  std::string strName;
  std::int32_t nCellOffset1;
  std::int32_t nCellOffset2;
  std::int32_t nCellOffset3;
  std::vector<cDbAnime> Animes;
};
