// Keeps the protagonist inside the view while a window scrolls by itself or while it flies: the
// view's edge stops it like a wall, and a walker pushed out at the bottom is lost.
#include "play/play_scene.h"

int cPlayScene::ClampToViewX(cPlayer& p) {
  if (!ScrollX.bAuto && !p.bFloat) return kStepGoOn;
  p.CalcScreenRect();
  if (p.rcScreen[0] + p.nDispOffX < 0) {
    p.bTouchLeft = 1;
    p.dX = ScrollX.dPos;
    p.ClampX();
  } else if (p.rcScreen[2] - p.nDispOffX + 1 >= 640) {
    p.bTouchRight = 1;
    p.dX = ScrollX.dPos + 640 - p.nHitW - 1;
    p.ClampX();
  }
  return kStepGoOn;
}

int cPlayScene::ClampToViewY(cPlayer& p) {
  if (!ScrollY.bAuto && !p.bFloat) return kStepGoOn;
  p.CalcScreenRect();
  if (p.rcScreen[1] + p.nDispOffY < 0) {
    p.bTouchUp = 1;
    p.dY = ScrollY.dPos;
    p.ClampY();
  } else if (p.rcScreen[3] - p.nDispOffY + 1 >= 480) {
    p.bTouchDown = 1;
    p.dY = ScrollY.dPos + 480 - p.nHitH - 1;
    p.ClampY();
    if (!p.bFloat) return kStepDefeat;
  }
  return kStepGoOn;
}
