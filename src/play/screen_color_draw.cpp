// The screen colour change laid over the finished frame (Direct3D) or blended into the display
// palette (8-bit DirectDraw).
#include <cstring>

#include "draw/dd_blit.h"
#include "draw/dd_palette.h"
#include "draw/draw_state.h"
#include "draw/int_range.h"
#include "draw/mode_palette.h"
#include "draw/palette_effects.h"
#include "draw/standard_surfaces.h"
#include "draw/tint_effects.h"
#include "platform/pixel_arithmetic.h"
#include "play/play_scene.h"

namespace {

constexpr int kColourWork = 67;  // a 640 x 480 work surface
constexpr int kUnchanged = 255;

bool EightBitDirectDraw() { return DDPersonality() == plat::RasterPersonality::DirectDraw8; }

// The colour over the whole back buffer with the transparency (255: nothing shows).
void Overlay(const cScreenColor& c, int level) {
  if (level >= kUnchanged) return;
  if (lpDTCon && lpDTCon->bVirBack) {
    // While a screen effect draws into the virtual back buffer the colour goes through a surface.
    DDSURFACEDATA* work = &StdSurface[kColourWork];
    DDFillSurfaceRGB(work, plat::Argb(255, c.byRed, c.byGreen, c.byBlue));
    DDAlphaBlt(&BackBuffer, 0, 0, 640, 480, work, 0, 0, 0, BlendTable8, level);
  } else {
    DDChangeColor(&BackBuffer, 0, 0, 640, 480, level, c.byRed, c.byGreen, c.byBlue);
  }
}

}  // namespace

void cPlayScene::DrawScreenColor(int frozen) {
  cScreenColor& c = ScreenColor;
  if (!c.bActive) return;
  const double t = c.nDuration != 0 ? static_cast<double>(c.nFrame) / c.nDuration : 1.0;
  // A strength or a time of any size gives a level within int.
  if (c.nMode == 0)
    c.nLevel = TruncToInt(255 - t * c.nStrength * 2.55);
  else
    c.nLevel = c.nDuration != 0 ? TruncToInt(c.nPrevLevel + (255.0 - c.nPrevLevel) * t) : 255;

  if (lpDTCon) {
    if (c.bFlash) {
      if (c.nFrame < c.nDuration) {
        Overlay(c, c.nLevel);
        if (!frozen) ++c.nFrame;
      } else if (!frozen) {
        c.nFrame = 0;
        if (++c.nFlashDone >= c.nFlashCount) c.bActive = 0;
      }
    } else {
      Overlay(c, c.nLevel);
      if (!frozen) {
        if (c.nFrame < c.nDuration)
          ++c.nFrame;
        else if (c.nMode != 0 || c.nStrength == 0)
          c.bActive = 0;  // a finished tint stays on screen until one of strength 0 replaces it
      }
    }
    return;
  }
  if (!EightBitDirectDraw()) {
    // Other DirectDraw depths have no way to show it.
    if (!frozen) c.bActive = 0;
    return;
  }
  if (frozen) return;
  DDBlendPalette(WorkPalette, 0, 255, c.nLevel, c.byRed, c.byGreen, c.byBlue, SrcPalette);
  DDSetDisplayPalette(WorkPalette, 0, 256);
  if (c.nFrame < c.nDuration) {
    ++c.nFrame;
  } else if (c.bFlash) {
    std::memcpy(WorkPalette, SrcPalette, sizeof WorkPalette);
    DDSetDisplayPalette(WorkPalette, 0, 256);
    c.nFrame = 0;
    if (++c.nFlashDone >= c.nFlashCount) c.bActive = 0;
  } else {
    c.bActive = 0;
  }
}
