/*
 * Keeps a stage object's box, its screen rectangle and its scale consistent, and answers where it
 * stands against the scroll window, the stage and the blocks. A tick's movement runs through StepX
 * and StepY, which add the speed to the position and hand over to ClampStageX and ClampStageY.
 * Those two derive the far edges and the cell numbers, which the tests further down read instead
 * of working them out again. A change to dX or dY therefore has to be followed by the matching
 * clamp before those tests hold. The limits come from the play scene's scroll records, fetched
 * anew in each call.
 */
#include "stage/game_obj.h"

#include <cmath>

#include "records/stage.h"
#include "shell/guarded_access.h"
#include "stage/scroll.h"
#include "stage/stage_host.h"
#include "stage/tick_values.h"

namespace {

// Truncation towards zero, as a cast to int does.
int T(double v) { return static_cast<int>(v); }

const cScroll& NoScroll() {
  static const cScroll none;
  return none;
}

}  // namespace

const double g_dSqrt2 = std::sqrt(2.0);
const double g_dSqrt2Half = std::sqrt(2.0) / 2;

const cScroll& ObjScrollX() { return lpPlayScene ? lpPlayScene->ScrollX : NoScroll(); }
const cScroll& ObjScrollY() { return lpPlayScene ? lpPlayScene->ScrollY : NoScroll(); }

cGameObj::~cGameObj() { anime.Clear(); }

// The copy constructor and the assignment both come here by qualified name, so a field added to
// the class but not to this list is silently left out of copies.
void cGameObj::CopyFrom(const cGameObj& o) {
  nId = o.nId;
  nLifeSteps = o.nLifeSteps;
  nFacing = o.nFacing;
  nSeriesNo = o.nSeriesNo;
  nGraphic = o.nGraphic;
  anime = o.anime;
  CopyScreenGeometry(*this, o);
  nControl = o.nControl;
  nPlayerNo = o.nPlayerNo;
  nForce = o.nForce;
  dX = o.dX;
  dY = o.dY;
  dRight = o.dRight;
  dBottom = o.dBottom;
  nCellLeft = o.nCellLeft;
  nCellTop = o.nCellTop;
  nCellRight = o.nCellRight;
  nCellBottom = o.nCellBottom;
  dSpeedX = o.dSpeedX;
  dSpeedY = o.dSpeedY;
  dAccelX = o.dAccelX;
  dAccelY = o.dAccelY;
  dDecel = o.dDecel;
  bDecelX = o.bDecelX;
  bDecelY = o.bDecelY;
  bScrollLock = o.bScrollLock;
  nHitW = o.nHitW;
  nHitH = o.nHitH;
  nBaseHitW = o.nBaseHitW;
  nBaseHitH = o.nBaseHitH;
  bFloat = o.bFloat;
  nBlockHit = o.nBlockHit;
  bActive = o.bActive;
  bOnScreen = o.bOnScreen;
  bCondMet = o.bCondMet;
}

void CopyScreenGeometry(cGameObj& dst, const cGameObj& src) {
  CopyInt4(dst.rcScreen, src.rcScreen);
  dst.nDispOffX = src.nDispOffX;
  dst.nDispOffY = src.nDispOffY;
  dst.nDispW = src.nDispW;
  dst.nDispH = src.nDispH;
  dst.nBaseDispOffX = src.nBaseDispOffX;
  dst.nBaseDispOffY = src.nBaseDispOffY;
  dst.nBaseDispW = src.nBaseDispW;
  dst.nBaseDispH = src.nBaseDispH;
}

// Leaves the position, the far edges, the cells, dDecel and bScrollLock as they were. Without a
// table the animation player is not touched either.
void cGameObj::Init(int id, int control, int playerNo, int force, int graphic, AnimeTable table, int firstSeq,
                    int dispOffX, int dispOffY, int hitW, int hitH, int dispW, int dispH, int facing, int physicsMode,
                    std::int16_t seriesNo) {
  nId = id;
  nControl = control;
  nPlayerNo = playerNo;
  nForce = force;
  nGraphic = graphic;
  nFacing = facing;
  nSeriesNo = seriesNo;
  nLifeSteps = kNoLifeLimit;
  if (table) {
    anime.Load(table);
    anime.Set(firstSeq, 1);
  }
  nDispOffX = nBaseDispOffX = dispOffX;
  nDispOffY = nBaseDispOffY = dispOffY;
  nDispW = nBaseDispW = dispW;
  nDispH = nBaseDispH = dispH;
  nHitW = nBaseHitW = hitW;
  nHitH = nBaseHitH = hitH;
  dSpeedX = dSpeedY = dAccelX = dAccelY = 0;
  bActive = 0;
  bOnScreen = 0;
  bCondMet = 0;
  SetPhysicsMode(physicsMode);
}

void cGameObj::SetPhysicsMode(int mode) {
  // clang-format off
  switch (mode) {
    case 0: bFloat = 0; nBlockHit = 1; break;
    case 1: bFloat = 1; nBlockHit = 0; break;
    case 2: bFloat = 1; nBlockHit = 1; break;
    case 3: bFloat = 1; nBlockHit = 2; break;
    default: break;
  }
  // clang-format on
}

// Sizes are multiplied from the base values, not from the current ones, so repeated changes do not
// build up. They must be set before AdjustForScale, whose clamp already needs the new nHitW.
void cGameObj::SetScale(int newScale, int oldScale) {
  if (newScale == oldScale) return;
  nHitW = newScale * nBaseHitW;
  nHitH = newScale * nBaseHitH;
  nDispOffX = newScale * nBaseDispOffX;
  nDispOffY = newScale * nBaseDispOffY;
  nDispW = newScale * nBaseDispW;
  nDispH = newScale * nBaseDispH;
  AdjustForScale(newScale, oldScale);
  OnScale(newScale);
}

void cGameObj::AdjustForScale(int newScale, int oldScale) {
  if (newScale == oldScale) return;
  AdjustXForScale(newScale, oldScale);
  AdjustYForScale(newScale, oldScale);
}

void cGameObj::AdjustXForScale(int newScale, int oldScale) {
  if (newScale == oldScale) return;
  // Half the base width per scale step: a base width of 32 going from scale 1 to 2 moves dX left
  // by 16, and the centre stays at the old dX + 16. An odd width loses its half pixel in the
  // shift.
  dX -= (newScale - oldScale) * (nBaseHitW >> 1);
  ClampStageX(2);
}

int cGameObj::ClampStageX(int mode) {
  const cScroll& s = ObjScrollX();
  const int w = nHitW;
  const int lo = s.nLimitMin, hi = s.nLimitMax;
  const int left = s.nOrigin, right = s.nFar, outer = s.nObjLimit;
  int code = 0;
  switch (mode) {
    case 0:
      // The upper limit is the first pixel outside. With hi = 640 and w = 32, a dX of 610 ends at
      // 641 and is set back to 608, so the last pixel is 639.
      if (lo > dX)
        dX = lo;
      else if (dX + w - 1 >= hi)
        dX = hi - w;
      break;
    case 1:
      if (left > dX)
        dX = left;
      else if (dX + w - 1 >= right)
        dX = right - w;
      else if (lo > dX || dX + w - 1 >= hi)
        code = 1;
      break;
    // Tested from the outermost border inwards, so the code names the widest border crossed. Only
    // the outer edge moves the object; codes 1 and 2 merely report.
    case 2:
      if (dX < 0) {
        dX = 0;
        code = 3;
      } else if (dX + w - 1 >= outer) {
        dX = outer - w;
        code = 3;
      } else if (left > dX || dX + w - 1 >= right) {
        code = 2;
      } else if (lo > dX || dX + w - 1 >= hi) {
        code = 1;
      }
      break;
    default: break;
  }
  // Reached in every mode, also when nothing was clamped. Cells are 32 pixels wide: dX = 100 with
  // w = 32 gives dRight = 131 and cells 3 and 4. UpdateBoxX runs before the cells are renewed, so
  // an override sees the new edges but the old cell numbers.
  dRight = dX + w - 1.0;
  UpdateBoxX();
  nCellLeft = T(dX) >> 5;
  nCellRight = T(dRight) >> 5;
  return code;
}

int cGameObj::ClampStageY(int mode) {
  const cScroll& s = ObjScrollY();
  const int h = nHitH;
  const int lo = s.nLimitMin, hi = s.nLimitMax;
  const int top = s.nOrigin, bottom = s.nFar, outer = s.nObjLimit;
  // Boxes as high as the margin or higher are never held at the outer edges.
  const bool small = h < s.nMargin * 32;
  int code = 0;
  switch (mode) {
    case 0:
      if (lo > dY)
        dY = lo;
      else if (dY + h - 1 >= hi)
        dY = hi - h;
      break;
    case 1:
      if (top > dY)
        dY = top;
      else if (dY + h - 1 >= bottom)
        dY = bottom - h;
      else if (dY < lo)
        code = 1;
      else if (dY + h - 1 >= hi)
        code = 4;
      break;
    case 2:
      if (dY < 0) {
        // A box that is not small still takes this branch: it keeps its position and reports 0,
        // because the stage and window tests below are skipped.
        if (small) {
          dY = 0;
          code = 3;
        }
      } else if (dY + h - 1 >= outer) {
        if (small) {
          dY = outer - h;
          code = 6;
        }
      } else if (top > dY) {
        code = 2;
      } else if (dY + h - 1 >= bottom) {
        code = 5;
      } else if (lo > dY) {
        code = 1;
      } else if (dY + h - 1 >= hi) {
        code = 4;
      }
      break;
    default: break;
  }
  dBottom = dY + h - 1.0;
  UpdateBoxY();
  nCellTop = T(dY) >> 5;
  nCellBottom = T(dBottom) >> 5;
  return code;
}

int cGameObj::StepX(int clampMode) {
  // The limited speed is stored back, so the excess is gone for later ticks. Being stopped by the
  // clamp does not change the speed; the caller learns of it only from the code.
  dSpeedX = LimitedSpeed(dSpeedX);
  dX += dSpeedX;
  const int code = ClampStageX(clampMode);
  return code >= 1 && code <= 3 ? code : 0;
}

int cGameObj::StepY(int clampMode) {
  dSpeedY = LimitedSpeed(dSpeedY);
  dY += dSpeedY;
  const int code = ClampStageY(clampMode);
  return code >= 1 && code <= 6 ? code : 0;
}

void cGameObj::ApplyGravity() {
  if (!bFloat) dSpeedY += GravityPerTick();
}

void cGameObj::Decelerate(double& value, int enabled) const {
  if (!enabled) return;
  if (value > 0) {
    value -= dDecel;
    // Without this stop a remainder smaller than dDecel would swing around 0: 0.5 less 1 gives
    // -0.5, which becomes 0 here.
    if (value < 0) value = 0;
  } else if (value < 0) {
    value += dDecel;
    if (value > 0) value = 0;
  }
}

void cGameObj::ScreenRect() {
  const cScroll& sx = ObjScrollX();
  const cScroll& sy = ObjScrollY();
  const double scrollX = sx.dPos, scrollY = sy.dPos;
  int left, top;
  if (!bFloat) {
    left = T((dX - nDispOffX) - T(scrollX));
  } else if (sx.dSpeed != 0 && !sx.bAtEdge) {
    // A locked object subtracts the unrounded scroll, so moving at the scroll's speed keeps it on
    // one pixel. With dX 100.2 and scroll 50.6, then both 0.5 further, this gives 49 twice;
    // truncating the scroll first would give 50, then 49.
    left = bScrollLock ? T(dX - scrollX) - nDispOffX : T((dX - nDispOffX) - T(scrollX));
  } else {
    left = T(dX) - T(scrollX) - nDispOffX;
  }
  if (!bFloat) {
    top = T((dY - nDispOffY) - T(scrollY));
  } else if (sy.dSpeed != 0 && !sy.bAtEdge) {
    // Unlike the horizontal case, bScrollLock is not asked here: any floating object takes this
    // path while the vertical scroll moves.
    top = T(dY - scrollY) - nDispOffY + 1;
  } else {
    top = T(dY) - T(scrollY) - nDispOffY;
  }
  rcScreen[0] = left;
  rcScreen[1] = top;
  rcScreen[2] = left + nDispW - 1;
  rcScreen[3] = top + nDispH - 1;
}

int cGameObj::IsOnScreen() const { return IsOnScreenEx(0, 0); }

int cGameObj::IsOnScreenEx(int ignoreX, int ignoreY) const {
  const double x = ObjScrollX().dPos, y = ObjScrollY().dPos;
  if (!ignoreX && !(dRight >= x && dX < x + 640)) return 0;
  if (!ignoreY && !(dBottom >= y && dY < y + 480)) return 0;
  return 1;
}

int cGameObj::IsInsideArea(int outer) const {
  const cScroll& sx = ObjScrollX();
  const cScroll& sy = ObjScrollY();
  if (outer) return dX >= 0 && dRight < sx.nObjLimit && dY >= 0 && dBottom < sy.nObjLimit;
  return dX >= sx.nOrigin && dRight < sx.nFar && dY >= sy.nOrigin && dBottom < sy.nFar;
}

// Relies on bOnScreen as last stored, so that flag must be current. The final test includes the
// positions where clamp mode 2 holds an object (dX = 0, or dRight = nObjLimit - 1), so one held
// there off screen counts as out of range.
int cGameObj::IsOutOfRange(const cStageSub& r) const {
  if (bOnScreen) return 0;
  const cScroll& sx = ObjScrollX();
  const cScroll& sy = ObjScrollY();
  const double x = sx.dPos, y = sy.dPos;
  // Ranges count cells beyond the screen edge: with the scroll at 1000 and nLeft = 2, the object
  // is out once dRight is 936 or less.
  if (r.bLeft && T(x - 32.0 * r.nLeft) >= dRight) return 1;
  if (r.bRight && T(x + 32.0 * r.nRight + 640) <= dX) return 1;
  if (r.bBottom && T(y + 32.0 * r.nBottom + 480) <= dY) return 1;
  if (r.bTop && T(y - 32.0 * r.nTop) >= dBottom) return 1;
  // Leaving the outer area ends any object, whatever the switches say.
  if (dX <= 0 || dRight >= sx.nObjLimit - 1 || dY <= 0 || dBottom >= sy.nObjLimit - 1) return 1;
  return 0;
}

int cGameObj::TouchesBlock() const {
  if (!lpPlayScene) return 0;
  const int shift = lpPlayScene->ScrollX.nPitchShift;
  const int corners[4][2] = {
      {nCellTop, nCellLeft}, {nCellBottom, nCellLeft}, {nCellTop, nCellRight}, {nCellBottom, nCellRight}};
  for (const auto& c : corners) {
    // Cells lie row by row, each row 2^shift long, hence the shift from the horizontal scroll:
    // with shift 6, row 3 and column 4 give index 196.
    const cBlockCell& cell = VecAt(lpPlayScene->vecBlockCell, (c[0] << shift) + c[1]);
    if (cell.HitKind(nForce)) return 1;
  }
  return 0;
}
