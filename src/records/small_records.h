// Small records that serve other records as list elements, and the user's option record.
#pragma once
#include <cstdint>
#include <string>

#include "records/data_record.h"

// A menu entry: the menus of the system data and of the command windows.
class cCmdEntry : public cDataRecord {
 public:
  cCmdEntry() { Clear(); }
  cCmdEntry(int enabled, const std::string& text) : cCmdEntry() {
    bEnabled = enabled;
    strText = text;
  }
  void BuildFields(int version) override;
  std::int32_t bEnabled = 0;  // nonzero: shown and selectable
  std::string strText;
};

// Two integers: frame lists of effects, save-data lists, the start-up file.
class cIntPair : public cDataRecord {
 public:
  cIntPair() { Clear(); }
  cIntPair(int first, int second) : cIntPair() {
    nFirst = first;
    nSecond = second;
  }
  void BuildFields(int version) override;
  std::int32_t nFirst = 0;
  std::int32_t nSecond = 0;
};

// One name of a stage's variable list.
class cStageVarName : public cDataRecord {
 public:
  cStageVarName() { Clear(); }
  void BuildFields(int version) override;
  std::string strName;
};

// A background layer of a stage.
class cBgLayer : public cDataRecord {
 public:
  cBgLayer() { SetDefaults(); }
  void BuildFields(int version) override;
  void SetDefaults();
  std::int32_t bVisible = 1;
  std::int32_t bFill = 0;
  std::int32_t nFillColor = 16;
  std::int32_t nPass = 0;
  double dScrollX = 0.1;
  double dScrollY = 0.1;
  std::int32_t bAutoX = 0;
  std::int32_t bAutoY = 0;
  double dOffsetX = 0;
  double dOffsetY = 0;
  std::string strFile;

 private:
  // Old files hold words that later versions dropped: they are read here and forgotten.
  std::int32_t m_nScratch[2] = {0, 0};
};

// An entry of the save data's best-score list, keyed by a stage file name.
class cSaveNamedEntry : public cDataRecord {
 public:
  cSaveNamedEntry() { Clear(); }
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;
  void Write(cDataFile* file) override;
  std::string strKey;        // stage file name
  std::string strKey2;       // ranking base name
  std::int32_t nValue1 = 0;  // link keyed flag
  std::int32_t nValue2 = 0;  // link key 1
  std::int32_t nValue3 = 0;  // link key 2
  std::int32_t nValue4 = 0;  // best score
};

// The user's options, "user_data\Option.dat".
class cOptionData : public cDataRecord {
 public:
  cOptionData() { SetDefaults(); }
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;
  void Write(cDataFile* file) override;
  void SetDefaults();
  // Keeps every value within the option scene's ranges, so a hand-edited or broken file can never
  // index past a table.
  void ClampToRanges();
  std::int32_t nPalette = 0;      // colour-mixing table 0..23
  std::int32_t bTitleBgm = 1;     // the title music plays
  std::int32_t nSeVolume = 7;     // sound-effect volume step 0..10
  std::int32_t nRankingMode = 0;  // ranking registration mode 0..3
  std::string strRankingName = "aaa";
};

// The user's options (user_data\Option.dat).
extern cOptionData OptionData;
