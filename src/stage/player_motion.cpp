// One tick of the protagonist's motion: the rate floor acting on its acceleration, the moves, the
// view following it, and its screen rectangle.
#include "stage/player.h"
#include "stage/scroll.h"
#include "stage/stage_host.h"
#include "stage/tick_values.h"

namespace {

int T(double v) { return static_cast<int>(v); }

// Puts the protagonist's box centre at the centre of the view (view centre c, box size size) unless
// the window scrolls by itself; the view stops at the window's near limit, or else at its far one.
// In a window narrower than the view the far limit wins once the protagonist is past the near one,
// so the view ends where the author's window ends.
void FollowView(cScroll& s, double pos, int size, int centre, int view) {
  if (s.bAuto) return;
  s.dPos = pos - (centre - (size >> 1));
  if (s.nLimitMin > s.dPos)
    s.dPos = s.nLimitMin;
  else if (s.nLimitMax <= s.dPos + view)
    s.dPos = s.nLimitMax - view;
}

}  // namespace

int cPlayer::ClampX() {
  if (lpPlayScene) FollowView(lpPlayScene->ScrollX, dX, nHitW, 320, 640);
  const int side = ClampStageX(bFloat ? 0 : 1);
  dRight = dX + nHitW - 1;
  return side;
}

int cPlayer::ClampY() {
  if (lpPlayScene) FollowView(lpPlayScene->ScrollY, dY, nHitH, 240, 480);
  return ClampStageY(bFloat ? 0 : 1);
}

int cPlayer::MoveX() {
  if (dPushX != 0) {
    dSpeedX = dPushX;
  } else if (dAccelX != 0) {
    Decelerate(dAccelX, bDecelX);
    if (nFloorTicks != 0 && nFloorKind == 3) {
      // A rate floor scales how quickly the protagonist speeds up, never turning it around.
      const double k = dFloorAccel / TicksPerFrameD() / 60;
      if (dAccelX > 0) {
        dAccelX += k * (dFloorValue - 1);
        if (dAccelX < 0) dAccelX = 0;
      } else if (dAccelX < 0) {
        dAccelX -= k * (dFloorValue - 1);
        if (dAccelX > 0) dAccelX = 0;
      }
    }
    dSpeedX += dAccelX;
  }
  dSpeedX = LimitedSpeed(dSpeedX);
  dX += dSpeedX;
  ClampX();
  return 0;
}

int cPlayer::MoveY() {
  ApplyPushY();
  // On the ground the play frame applies gravity; only a floating protagonist accelerates here.
  if (dPushY == 0 && bFloat && dAccelY != 0) {
    Decelerate(dAccelY, bDecelY);
    dSpeedY += dAccelY;
  }
  const int code = StepY(bFloat ? 0 : 2);
  ClampY();
  if (!bFloat && (code == 5 || code == 6)) return 7;
  return code;
}

void cPlayer::CalcScreenRect() {
  const cScroll& sx = ObjScrollX();
  const cScroll& sy = ObjScrollY();
  rcScreen[0] = sx.bAuto ? T(dX) - T(sx.dPos) - nDispOffX : T(dX - sx.dPos - nDispOffX);
  rcScreen[2] = rcScreen[0] + nDispW - 1;
  rcScreen[1] = sy.bAuto ? T(dY) - T(sy.dPos) - nDispOffY : T(dY - sy.dPos - nDispOffY);
  rcScreen[3] = rcScreen[1] + nDispH - 1;
}
