// A shot's tick: scroll-following speed, guidance, acceleration, existence time and flight range,
// then its horizontal and vertical move and the block test.
#include <cmath>

#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "stage/scroll.h"
#include "stage/shot_def.h"
#include "stage/shot_guidance.h"
#include "stage/shot_object.h"
#include "stage/stage_host.h"
#include "stage/tick_values.h"

namespace {

constexpr int kBlockModePassThrough = 1;

double FollowSpeed(const cScroll& s) { return s.bAtEdge ? 0 : s.dSpeed; }

}  // namespace

int cShot::Step() {
  if (!bShot) return SwordStep();
  const cScroll& scrollX = ObjScrollX();
  const cScroll& scrollY = ObjScrollY();

  // The speeds start from the scroll they follow; a falling shot keeps its vertical speed.
  if (SystemData.bCompat214 || !bScrollLock) {
    dSpeedX = 0;
    if (bFloat) dSpeedY = 0;
  } else {
    dSpeedX = FollowSpeed(scrollX);
    if (bFloat) dSpeedY = FollowSpeed(scrollY);
  }

  RunGuidance(*this);

  if (bAccel) {
    dOwnVx += dAccelX;
    if (bFloat)
      dOwnVy += dAccelY;
    else
      dSpeedY += dAccelY;
  }
  dSpeedX += dOwnVx;
  if (bFloat) dSpeedY += dOwnVy;

  if (ShotTimeOn(shot)) {
    if (nTimeTicks < 1) return 1;
    --nTimeTicks;
  }

  if (dSpeedX != 0) nFacing = dSpeedX > 0 ? 1 : 0;

  if (ShotRangeOn(shot)) {
    if (nRangeTicks < 1) {
      if (!ShotStopAtRange(shot)) return 1;
      // Stopped at the end of its range: it only drifts with the scroll from now on.
      dOwnVx = dOwnVy = 0;
      shot.nGuidance = 0;
      if (bScrollLock) {
        if (!scrollX.bAtEdge) dSpeedX = scrollX.dSpeed;
        if (bFloat && !scrollY.bAtEdge) dSpeedY = scrollY.dSpeed;
      } else {
        dSpeedX = dSpeedY = 0;
      }
    } else {
      --nRangeTicks;
    }
  }
  return 0;
}

void cShot::SetAccel(double& ax, double& ay, double vx, double vy) {
  const double a = dAccel / TicksPerFrameD() / 60;
  if (vx != 0 && vy != 0) {
    const double len = std::sqrt(vx * vx + vy * vy);
    ax = a * vx / len;
    ay = a * vy / len;
  } else if (vx != 0) {
    ax = vx > 0 ? a : -a;
    ay = 0;
  } else if (vy != 0) {
    ax = 0;
    ay = vy > 0 ? a : -a;
  } else {
    ax = ay = 0;
  }
}

int cShot::MoveX() {
  if (dAccelX != 0) dSpeedX += dAccelX;
  if (dSpeedX != 0) {
    dSpeedX = LimitedSpeed(dSpeedX);
    dX += dSpeedX;
    ClampX();
  }
  return 0;
}

int cShot::MoveY() {
  if (dAccelY != 0) dSpeedY += dAccelY;
  if (dSpeedY != 0) {
    StepY(2);
    ClampStageY(2);
  }
  return 0;
}

int cShot::ClampX() {
  const cScroll& s = ObjScrollX();
  const int w = nHitW;
  // Shots as wide as the margin or wider are never held at the outer edges.
  const bool small = w < 32 * s.nMargin;
  int code = 0;
  if (dX >= 0 && dX + w - 1 >= s.nObjLimit && small) {
    dX = s.nObjLimit - w;
    code = 3;
  } else if (dX < 0 && small) {
    dX = 0;
    code = 3;
  }
  dRight = dX + w - 1;
  UpdateBoxX();
  nCellLeft = static_cast<int>(dX) >> 5;
  nCellRight = static_cast<int>(dRight) >> 5;
  return code;
}

int cShot::HitsBlock() {
  if (ShotBlockMode(shot) == kBlockModePassThrough || !lpPlayScene) return 0;
  const cStageHost& scene = *lpPlayScene;
  const int shift = scene.ScrollX.nPitchShift;
  const int cells = static_cast<int>(scene.vecBlockCell.size());
  auto blocks = [&](double px, double py) {
    const int col = static_cast<int>(px) >> 5, row = static_cast<int>(py) >> 5;
    // Beyond the map there is no block (a large shot may reach past the outer edges).
    if (col < 0 || row < 0 || col >= (1 << shift)) return false;
    const int index = (row << shift) + col;
    if (index >= cells) return false;
    return scene.vecBlockCell[static_cast<std::size_t>(index)].HitKind(nForce) != 0;
  };
  if (nHitW <= 32) {
    return blocks(dX, dY) || blocks(dX, dBottom) || blocks(dRight, dY) || blocks(dRight, dBottom) ? 1 : 0;
  }
  // Every 32 pixels across and down the box, the last sample on its right or bottom pixel.
  for (double y = dY;; y += 32) {
    const double py = y < dBottom ? y : dBottom;
    for (double x = dX;; x += 32) {
      const double px = x < dRight ? x : dRight;
      if (blocks(px, py)) return 1;
      if (px >= dRight) break;
    }
    if (py >= dBottom) break;
  }
  return 0;
}
