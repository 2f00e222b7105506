// The screen colour change: a tint toward a colour, its release, or flashes, laid over the
// finished frame (Direct3D) or blended into the display palette (8-bit DirectDraw).
#include "play/screen_color.h"

#include <cstring>

#include "draw/dd_blit.h"
#include "draw/dd_palette.h"
#include "draw/draw_state.h"
#include "draw/palette_effects.h"
#include "draw/standard_surfaces.h"
#include "draw/tint_effects.h"
#include "draw/mode_palette.h"
#include "play/play_scene.h"
#include "platform/pixel_arithmetic.h"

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

void cScreenColor::Set(int red, int green, int blue, int strength, int mode, int time, int flash, int flashCount) {
  if (mode != 0) {
    // A release without anything to release is ignored.
    if (lpDTCon && !bActive) return;
    if (!lpDTCon && EightBitDirectDraw() && !bTinted) return;
  }
  byPrevRed = byRed;
  byPrevGreen = byGreen;
  byPrevBlue = byBlue;
  nPrevStrength = nStrength;
  nPrevLevel = nLevel;
  byRed = static_cast<std::uint8_t>(red);
  byGreen = static_cast<std::uint8_t>(green);
  byBlue = static_cast<std::uint8_t>(blue);
  nStrength = strength;
  nMode = mode;
  nDuration = time * 6;
  bFlash = flash;
  nFlashCount = flashCount;
  bActive = 1;
  nFrame = 0;
  nFlashDone = 0;
  if (nMode == 0) {
    nLevel = 0;
    bTinted = 1;
  } else {
    // A release fades out the tint that is on screen, whatever colour it names itself.
    byRed = byPrevRed;
    byGreen = byPrevGreen;
    byBlue = byPrevBlue;
    nStrength = nPrevStrength;
    nLevel = nPrevLevel;
  }
}

void cPlayScene::DrawScreenColor(int frozen) {
  cScreenColor& c = ScreenColor;
  if (!c.bActive) return;
  const double t = c.nDuration != 0 ? static_cast<double>(c.nFrame) / c.nDuration : 1.0;
  if (c.nMode == 0)
    c.nLevel = static_cast<int>(255 - t * c.nStrength * 2.55);
  else
    c.nLevel = c.nDuration != 0 ? static_cast<int>(c.nPrevLevel + (255 - c.nPrevLevel) * t) : 255;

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
