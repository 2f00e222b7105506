// The screen colour change: a tint toward a colour, its release, or flashes. The play scene draws
// it (play/screen_color_draw.cpp).
#include "stage/screen_color.h"

#include "draw/draw_state.h"

namespace {

bool EightBitDirectDraw() { return DDPersonality() == plat::RasterPersonality::DirectDraw8; }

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
