// The protagonist on screen: its picture, the displays of its hit areas and the limited-sight mask.
#include <algorithm>

#include "draw/dd_blit.h"
#include "draw/draw_state.h"
#include "draw/int_range.h"
#include "draw/raster_effects.h"
#include "draw/standard_surfaces.h"
#include "records/system_data.h"
#include "stage/chara_def.h"
#include "stage/player.h"

namespace {

constexpr int kSightMaskSurface = 65;
constexpr int kCycleLength = 32;

}  // namespace

void cPlayer::Draw(DDSURFACEDATA* dst, int layer) {
  cChara::Draw(dst, layer);
  // In 8-bit colour with palette cycling the palette itself cycles; otherwise the colour steps
  // through the four entries its colour owns.
  const bool paletteCycles = DDDisplay.nBpp == 8 && SystemData.bPaletteCycle;
  for (BoxView& v : BoxViews) {
    if (v.nMode == 0) continue;
    // Offsets from the stage's sizes may be anything: the sum is held at int's ends, off the screen.
    long long x = static_cast<long long>(rcScreen[0]) + nDispOffX, y = static_cast<long long>(rcScreen[1]) + nDispOffY;
    const cHitArea* area = v.nType == 1 ? &areaHit : v.nType == 2 ? &areaItem : v.nType == 3 ? &areaAtk : nullptr;
    if (area) {
      x += area->nOffX;
      y += area->nOffY;
    }
    v.nX = ClampToInt(x);
    v.nY = ClampToInt(y);
    const DWORD colour =
        static_cast<DWORD>(paletteCycles ? v.nColor : static_cast<long long>(v.nColor) + (v.nCycle >> 3));
    if (v.nMode == 1)
      DDFillRect(dst, v.nX, v.nY, v.nW, v.nH, colour);
    else if (v.nMode == 2)
      DDFrameRect(dst, v.nX, v.nY, v.nW, v.nH, 1, colour);
    if (++v.nCycle == kCycleLength) v.nCycle = 0;
  }
}

void cPlayer::DrawSightMask(DDSURFACEDATA* dst) {
  const int mode = DefSightMode(charDef);
  if (!dst || mode == 0) return;
  DDSURFACEDATA& mask = StdSurface[kSightMaskSurface];
  if (!mask.lpDT && !mask.lpDD) return;
  const int mw = mask.nWidth, mh = mask.nHeight;
  int sx = (mw >> 1) - (nDispW >> 1) - rcScreen[0];
  int sy = (mh >> 1) - (nDispH >> 1) - rcScreen[1];
  // Modes 2 and 4 see ahead: the clear part sits in front of the protagonist.
  if (mode == 2 || mode == 4) {
    const int f = FacingSign();
    sx += f * (nDispW >> 1) - f * nSightPx;
  }
  sx = std::clamp(sx, 0, std::max(0, mw - 640));
  sy = std::clamp(sy, 0, std::max(0, mh - 480));
  DDBlt(dst, 0, 0, 640, 480, &mask, sx, sy, 1);
}
