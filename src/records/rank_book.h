// The rankings of one stage: five tables of 20 rows, one per stage-result value (score, time left,
// clear time, HP left, SP left). Table 2 ranks a time, lower first; the others rank higher first.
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
  // The row the value would take: the first empty row, or the first row it beats (an equal value
  // goes below); -1 when it beats none.
  std::int32_t FindRank(std::int32_t value) const;
  // Puts the value in at its row and drops the last row; a value that finds no row changes nothing.
  void Insert(const std::string& name, std::int32_t value);

  std::int32_t bHigherWins = 0;  // 1: a higher value ranks first; 0: a lower one
  std::vector<cRankEntry> Entries;
};

class cRankBook : public cDataRecord {
 public:
  cRankBook() { SetDefaults(); }
  void BuildFields(int version) override;
  // Reads the tables and brings the book to five tables of 20 rows (see rank_book.cpp).
  void Read(cDataFile* file) override;
  void Write(cDataFile* file) override;
  // Five tables of 20 empty rows; table 2 (a time) ranks the lower value first.
  void SetDefaults();

  std::vector<cRankTable> Tables;
};

// Order flag of table i in a fresh book.
inline std::int32_t DefaultHigherWins(int table) { return table == 2 ? 0 : 1; }

// The rankings of the stage being shown or played.
extern cRankBook RankBook;
