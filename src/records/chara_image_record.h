// A project's own character image (Bmp_CharaExc.dat).
#pragma once
#include <cstdint>
#include <string>

#include "records/data_record.h"

class cDbBmpCharaExc : public cDataRecord {
 public:
  cDbBmpCharaExc();
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;

  // Cells per row of the image: 16 small cells, or 16 / nCellScale large ones.
  int CellsPerRow() const;

  std::string strName;
  std::int32_t nReserved;
  std::string strFile;
  // 0: 32 x 32 cells; nonzero: cells of nCellScale x 32 pixels.
  std::int32_t bLargeCells;
  std::int32_t nCellScale;
};

// Versions below this stored a value in the reserved field that is no longer meaningful.
constexpr unsigned kReservedClearedBelow = 153;
