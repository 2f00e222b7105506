#include "records/chara_image_record.h"

namespace {
constexpr std::int32_t kDefaultCellScale = 2;
constexpr std::int32_t kCellsPerImageRow = 16;
}  // namespace

cDbBmpCharaExc::cDbBmpCharaExc() {
  Clear();
  nCellScale = kDefaultCellScale;
}

void cDbBmpCharaExc::BuildFields(int version) {
  ClearFieldList();
  AddString(&strName);
  AddString(&strFile);
  unsigned v = static_cast<unsigned>(version);
  if (v >= 152) AddField4(&nReserved);
  if (v >= 172) {
    AddField4(&bLargeCells);
    AddField4(&nCellScale);
  }
}

void cDbBmpCharaExc::Read(cDataFile* file) {
  cDataRecord::Read(file);
  if (static_cast<unsigned>(nLoadVersion) < kReservedClearedBelow) nReserved = 0;
  // The cell size divides the image row; a factor the row cannot hold would leave no cell per row.
  if (nCellScale < 1 || nCellScale > kCellsPerImageRow) nCellScale = kDefaultCellScale;
}

int cDbBmpCharaExc::CellsPerRow() const {
  if (!bLargeCells) return kCellsPerImageRow;
  if (nCellScale < 1 || nCellScale > kCellsPerImageRow) return kCellsPerImageRow / kDefaultCellScale;
  return kCellsPerImageRow / nCellScale;
}
