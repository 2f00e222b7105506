// Media entries of the database: pictures (Picture.dat), sound effects (Sound.dat) and music
// tracks (Bgm.dat). Each names a file; a track also has a volume.
#pragma once
#include <cstdint>
#include <string>

#include "records/data_record.h"

class cDbPicture : public cDataRecord {
 public:
  cDbPicture() { Clear(); }
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;

  std::string strName;
  std::int32_t nReserved;
  std::string strFile;
};

class cDbSound : public cDataRecord {
 public:
  cDbSound() { Clear(); }
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;

  std::string strName;
  std::string strFile;  // a PCM wave file
  std::int32_t nReserved;
};

class cDbBgm : public cDataRecord {
 public:
  cDbBgm() {
    Clear();
    nVolume = 100;
  }
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;

  std::string strName;
  std::int32_t nReserved;
  std::string strFile;   // an Ogg Vorbis or MIDI file
  std::int32_t nVolume;  // percent; 100 or more is full volume
};
