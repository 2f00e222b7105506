// The areas of distance conditions drawn over the field: two lines for the one-axis shapes, a circle
// for "円", in colours that blink through four palette entries.
#include <cstdint>

#include "draw/dd_blit.h"
#include "draw/draw_state.h"
#include "draw/standard_surfaces.h"
#include "records/system_data.h"
#include "shell/globals.h"
#include "shell/system_ini.h"
#include "stage/chara_conditions.h"
#include "stage/chara_object.h"
#include "stage/stage_host.h"

namespace {

constexpr int kDistanceKind = 7;
constexpr int kShapeCircle = 6;
constexpr int kDirectCircleLimit = 64;  // DirectDraw draws larger circles through a scratch surface
int BlinkCounter = 0;

// The palette itself cycles in 8-bit colour with palette cycling: the colours need not blink.
bool PaletteCycles() { return DDDisplay.nBpp == 8 && SystemData.bPaletteCycle; }

// Drops the whole character, its flow areas included. A latched appearance list that has already
// held cannot change again, so its areas no longer matter.
bool CharaSkipped(cChara& c) { return c.bDying || !c.IsOnScreen() || (c.charDef.bCondLatch && c.bCondMet); }

}  // namespace

// Returns 1 when a shape was drawn and 0 when the condition's display settings, the character's
// state or an unknown shape rule it out.
int cChara::DrawDistanceCondArea(DDSURFACEDATA* dst, const cEdCond& c, int counter) {
  const int display = DistDisplay(c);
  // Display 0 hides the area and 2 shows it in test play only.
  if (display == 0 || (display == 2 && !bTestPlay)) return 0;
  if (!bActive) {
    if (!DistDrawInactive(c)) return 0;
    ScreenRect();
  }
  if (charDef.bTransparent != 0 && !DistDrawTransparent(c)) return 0;

  int colour = DistColour(c);
  if (colour < 0 || colour > 7) colour = 0;
  // Colours own four neighbouring palette entries from 208 on. Colour 2 with counter 17 gives 208
  // + 8 + 2 = 218; while the palette itself cycles, the first entry, 216, is kept.
  DWORD pal = static_cast<DWORD>(208 + 4 * colour);
  if (!PaletteCycles()) pal += static_cast<DWORD>((counter >> 3) & 3);

  const int size = CondSize(c);
  if (c.nShape == kShapeCircle) {
    const int cx = rcScreen[0] + nDispW / 2;
    const int cy = rcScreen[1] + nDispH / 2;
    if (size <= kDirectCircleLimit || lpDTCon) {
      DDCircle(dst, cx, cy, size, pal);
      return 1;
    }
    DDSURFACEDATA* scratch = &StdSurface[SystemIni.DD_VideoStretch ? 67 : 68];
    // The scratch surface is cleared first, or an earlier circle would be stretched along with
    // this one. Radius 64 around (64, 64) spans 0 to 128, hence 129 pixels; a size of 100 is
    // stretched to a 200 x 200 square around the centre.
    DDFillRect(scratch, 0, 0, 129, 129, 0);
    DDCircle(scratch, 64, 64, 64, pal);
    DDBltStretch(dst, cx - size, cy - size, 2 * size, 2 * size, scratch, 0, 0, 129, 129, 1);
    return 1;
  }
  if (c.nShape < 0 || c.nShape > 5) return 0;
  int back = 0, front = 0, both = 0, lo = 0, hi = 0;
  CondExtents(c.nShape, size, nFacing, back, front, both);
  // Shapes 0 to 2 measure along x and give two vertical lines the full 480 high; 3 to 5 measure
  // along y and give two horizontal ones 640 wide.
  if (c.nShape <= 2) {
    CondSpan(rcScreen[0], nDispW, back, front, both, lo, hi);
    DDFillRect(dst, lo, 0, 1, 480, pal);
    DDFillRect(dst, hi, 0, 1, 480, pal);
  } else {
    CondSpan(rcScreen[1], nDispH, back, front, both, lo, hi);
    DDFillRect(dst, 0, lo, 640, 1, pal);
    DDFillRect(dst, 0, hi, 640, 1, pal);
  }
  return 1;
}

void DrawDistanceCondAreas(DDSURFACEDATA* dst) {
  // Wraps at 32, which is four colours held for eight calls each. It advances once per call,
  // outside the loops, so that the areas blink in step.
  if (!PaletteCycles()) BlinkCounter = (BlinkCounter + 1) & 31;
  if (!lpPlayScene) return;
  DDBeginFillBatch();
  for (auto& force : lpPlayScene->vecForceList)
    for (cChara* c : force) {
      if (!c || CharaSkipped(*c)) continue;
      for (const cEdCond& cond : c->charDef.Conds)
        if (cond.nKind == kDistanceKind) c->DrawDistanceCondArea(dst, cond, BlinkCounter);
    }
  // The appearance areas are flushed before the flow areas are collected, so the flow areas are
  // drawn after them.
  DDFlushFillBatch();
  DDBeginFillBatch();
  for (auto& force : lpPlayScene->vecForceList)
    for (cChara* c : force) {
      if (!c || CharaSkipped(*c)) continue;
      for (const cEdFlow& flow : c->charDef.Flows) {
        if (flow.bCondOnce && c->bCondMet) continue;
        for (const cEdCond& cond : flow.Conds)
          if (cond.nKind == kDistanceKind) c->DrawDistanceCondArea(dst, cond, BlinkCounter);
      }
    }
  DDFlushFillBatch();
}
