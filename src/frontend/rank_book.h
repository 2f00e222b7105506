// The rankings of one stage: five tables of 20 rows, one per stage-result value.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/data_record.h"

class cRankEntry : public cDataRecord {
 public:
  cRankEntry() { Clear(); }
  void BuildFields(int version) override;

  std::int32_t bEnabled = 0;  // the row holds a result
  std::string strName;
  std::int32_t nValue = 0;
};

constexpr int kRankRows = 20;
constexpr int kRankTables = 5;

class cRankTable : public cDataRecord {
 public:
  cRankTable() { Clear(); }
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;
  void Write(cDataFile* file) override;
  // Clears the order flag and makes the row list exactly 20 long (rows kept, missing ones empty).
  void Reset();

  std::int32_t bHigherWins = 0;  // 1: a higher value ranks first; 0: a lower one
  std::vector<cRankEntry> Entries;
};

class cRankBook : public cDataRecord {
 public:
  cRankBook() { SetDefaults(); }
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;
  void Write(cDataFile* file) override;
  // Five tables of 20 empty rows; table 2 (a time) ranks the lower value first.
  void SetDefaults();

  std::vector<cRankTable> Tables;
};

// The rankings of the stage being shown or played.
extern cRankBook RankBook;
