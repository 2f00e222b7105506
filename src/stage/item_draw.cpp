// Drawing an item: its picture cell at its screen rectangle, scaled when the item is drawn larger
// than its picture, and its overlay mark on top.
#include "draw/dd_blit.h"
#include "draw/standard_surfaces.h"
#include "stage/draw_src.h"
#include "stage/item_object.h"

namespace {

constexpr int kStdMark = 43;  // "bmp\Mark.bmp"
constexpr int kColorKey = 1;

}  // namespace

void cItem::Draw(DDSURFACEDATA* dst, int frozen) {
  if (item.bHidden) return;
  const int frame = frozen ? anime.Current() : anime.Step();
  cDrawSrc src;
  src.Set(2, item.nGraphicMode, item.nGraphic, item.nGraphicValue, this, frame);
  const int size = item.nSize < 1 ? 1 : item.nSize;
  const int x = rcScreen[0], y = rcScreen[1];
  if (src.lpDraw) {
    if ((src.bMultiSize && src.nSize != size) || (!src.bMultiSize && size > 1))
      DDBltStretch(dst, x, y, nDispW, nDispH, src.lpDraw, src.nX, src.nY, nBaseDispW * src.nSize,
                   nBaseDispH * src.nSize, kColorKey);
    else
      DDBlt(dst, x, y, nDispW, nDispH, src.lpDraw, src.nX, src.nY, kColorKey);
  }
  if (!item.bMarkShown) return;
  DDSURFACEDATA* marks = lpMarkSheet ? lpMarkSheet : &StdSurface[kStdMark];
  const int d = item.nMark;
  const int sx = (d / 15) * 32, sy = (d % 15) * 32;
  if (size > 1)
    DDBltStretch(dst, x, y, nDispW, nDispH, marks, sx, sy, nBaseDispW, nBaseDispH, kColorKey);
  else
    DDBlt(dst, x, y, 32, 32, marks, sx, sy, kColorKey);
}
