// Drawing a block definition's icon.
#include "draw/block_icon.h"

#include "draw/dd_blit.h"
#include "draw/standard_surfaces.h"
#include "records/block.h"

namespace {

// Rows of the standard-surface table.
constexpr int kStdBlock = 2;  // "bmp\Block.bmp"
constexpr int kStdMark = 43;  // "bmp\Mark.bmp"
constexpr int kColorKey = 1;

// While this is null, sheets other than 0 yield no cell.
SheetCellSource sheetCellSource = nullptr;

// Sheet 0 is resolved here: cell 17 sits at x 32, y 64. Other sheets go to the installed source,
// whose answer counts only if it also names a surface, so the caller never blits from null.
bool FindCell(int sheet, int cell, int sub, cSheetCell* out) {
  if (sheet == 0) {
    out->lpSrc = &StdSurface[kStdBlock];
    out->nX = SheetCellX(cell);
    out->nY = SheetCellY(cell);
    return true;
  }
  return sheetCellSource && sheetCellSource(sheet, cell, sub, out) && out->lpSrc;
}

}  // namespace

void SetSheetCellSource(SheetCellSource source) { sheetCellSource = source; }

// The mark is drawn second to lie over the picture, and appears even when no cell was found.
void cEdBlock::DrawIcon(DDSURFACEDATA* lpDst, int x, int y) const {
  cSheetCell cell;
  if (FindCell(nImageKind, nImage, nImageSub, &cell))
    DDBlt(lpDst, x, y, 32, 32, cell.lpSrc, cell.nX, cell.nY, kColorKey);
  if (bMark == 1) DDBlt(lpDst, x, y, 32, 32, &StdSurface[kStdMark], SheetCellX(nMark), SheetCellY(nMark), kColorKey);
}
