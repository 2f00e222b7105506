// The picture sheets a block definition's icon is drawn from.
#pragma once

struct DDSURFACEDATA;

// Where a 32 x 32 cell of a picture sheet comes from: the surface and the cell's corner. The block
// sheet (0) is the standard surface of "bmp\Block.bmp", 15 cells per column; the character, item,
// shot and own-bitmap sheets belong to the stage objects, which install their selection here.
struct cSheetCell {
  DDSURFACEDATA* lpSrc = nullptr;
  int nX = 0;
  int nY = 0;
};
using SheetCellSource = bool (*)(int sheet, int cell, int sub, cSheetCell* out);
void SetSheetCellSource(SheetCellSource source);
// The corner of cell n on a sheet of 15 cells per column.
inline int SheetCellX(int cell) { return 32 * (cell / 15); }
inline int SheetCellY(int cell) { return 32 * (cell % 15); }
