// What a movement command wants of its character in one tick: the velocity of each movement kind,
// the facing it asks for, and how that is added to the character's speeds for the physics step.
#include <cmath>
#include <cstdint>

#include "records/shot.h"
#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "shell/input.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/stage_chara.h"
#include "stage/stage_host.h"
#include "stage/tick_values.h"

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// The direction table's entries that depend on the facing (1 right).
int ByFacing(int code, int facing) {
  // Codes 2 and 3 are left and right, 6 and 7 up and down. The forward and backward Y codes also
  // go by the facing: forward is down when facing right and up when facing left.
  const bool right = facing == 1;
  switch (code) {
    case 0: return right ? 3 : 2;  // "前"
    case 1: return right ? 2 : 3;  // "後"
    case 4: return right ? 7 : 6;  // "前Y"
    case 5: return right ? 6 : 7;  // "後Y"
    default: return code;
  }
}

int CurrentFlowStartInput() {
  if (lpPlayScene && lpPlayScene->pCurFlowRun) return lpPlayScene->pCurFlowRun->nStartInput;
  return 0;
}

}  // namespace

void cChara::MoveAngle(cActionElem& e, const cEdMove& part) const {
  // Characters of a series fan out by their number: step 30, number 2 and angle 10 give 70, or 290
  // when mirrored. Only values of 360 and more are wrapped; a negative angle stays negative.
  int angle = part.nAngleStep * nSeriesNo + part.nAngle;
  if (part.bMirrorAngle && DefFacing(charDef) == 1) angle = 360 - angle;
  while (angle >= 360) angle -= 360;
  e.nAngle = angle;
}

void cChara::MoveTargetOffset(cActionElem& e, const cEdMove& part) const {
  // Blocks are 32 pixels: 2 blocks and 5 dots give 69, or -69 when mirrored. Mirroring goes by the
  // definition's facing, not by nFacing.
  int tx = part.nTargetXBl * 32 + part.nTargetXDot;
  int ty = part.nTargetYBl * 32 + part.nTargetYDot;
  if (DefFacing(charDef) == 1) {
    if (part.bMirrorTargetX) tx = -tx;
    if (part.bMirrorTargetY) ty = -ty;
  }
  e.nTargetX = tx;
  e.nTargetY = ty;
}

int cChara::ResolveMoveDir(int code, int liveInput, int mapping, int keepDiagonals) const {
  // Only code 12 reads input, either what is held now or what started the current flow. Every
  // other code skips the mapping and the folding of diagonals.
  if (code != 12) return ByFacing(code, nFacing);
  int input = CurrentFlowStartInput();
  if (liveInput) input = InputList.empty() ? 0 : FirstHeldDirection(VecAt(InputList, 0));
  int resolved = ResolveDirection(input, mapping, nFacing);
  if (!keepDiagonals) {
    // Without diagonals, the left ones become plain left and the right ones plain right, so a
    // walker moves sideways at full speed.
    if (resolved == 8 || resolved == 9) resolved = 2;
    if (resolved == 10 || resolved == 11) resolved = 3;
  }
  return resolved;
}

void cChara::DirSpeed(cActionElem& e, double s, int code) const {
  // Facing requests are 1 for left, 2 for right and 0 for no change. Without flight the vertical
  // part is multiplied by 0, so up and down give no motion and a directly given diagonal keeps
  // only its sideways share. An unresolved direction leaves the speeds at 0 and the earlier
  // request in place.
  e.dVx = e.dVy = 0;
  const double k = g_dSqrt2Half;
  const double fly = bFloat ? 1.0 : 0.0;
  // clang-format off
  switch (ResolveMoveDir(code, 0, 1, bFloat)) {
    case 2: e.dVx = -s; e.nFacingReq = 1; break;
    case 3: e.dVx = s; e.nFacingReq = 2; break;
    case 6: e.dVy = -s * fly; e.nFacingReq = 0; break;
    case 7: e.dVy = s * fly; e.nFacingReq = 0; break;
    case 8: e.dVx -= s * k; e.dVy -= s * k * fly; e.nFacingReq = 1; break;
    case 9: e.dVx -= s * k; e.dVy += s * k * fly; e.nFacingReq = 1; break;
    case 10: e.dVx += s * k; e.dVy -= s * k * fly; e.nFacingReq = 2; break;
    case 11: e.dVx += s * k; e.dVy += s * k * fly; e.nFacingReq = 2; break;
    default: break;
  }
  // clang-format on
}

void cChara::DirAngleSpeed(cActionElem& e, double s, int code, int angle) const {
  int base = 0;
  // clang-format off
  switch (ResolveMoveDir(code, 0, 1, bFloat)) {
    case 2: base = 0; e.nFacingReq = 1; break;
    case 3: base = 180; e.nFacingReq = 2; break;
    case 6: base = 90; e.nFacingReq = 0; break;
    case 7: base = 270; e.nFacingReq = 0; break;
    case 8: base = 45; e.nFacingReq = 1; break;
    case 9: base = 315; e.nFacingReq = 1; break;
    case 10: base = 135; e.nFacingReq = 2; break;
    case 11: base = 225; e.nFacingReq = 2; break;
    default: break;
  }
  // clang-format on
  const std::int16_t theta = static_cast<std::int16_t>(angle + base);
  // Angles count from left (0) through up (90) and right (180) to down (270), hence both minus
  // signs with y growing downwards. Up with an angle of 30 gives 120: half of s to the right and
  // about 0.87 of s upwards.
  e.dVx = -std::cos(theta * kDegToRad) * s;
  e.dVy = bFloat ? -std::sin(theta * kDegToRad) * s : 0.0;
}

void cChara::TargetSpeed(cActionElem& e, double s, const cEdMove& part) {
  const cScroll& sx = ObjScrollX();
  const cScroll& sy = ObjScrollY();
  // The centre is turned from screen into stage coordinates by adding the scroll position, so the
  // targets below must be in stage coordinates too.
  const double cx = rcScreen[0] + nDispW / 2 + sx.dPos;
  const double cy = rcScreen[1] + nDispH / 2 + sy.dPos;
  double dx = 0, dy = 0;
  switch (part.nCoordMode) {
    case 0:  // from the placement
      dx = (e.nTargetX + dStartX) - cx;
      dy = (e.nTargetY + dStartY) - cy;
      break;
    case 1:  // relative
      dx = e.nTargetX;
      dy = e.nTargetY;
      break;
    case 2:  // stage cells
      // The 16 aims at the middle of a 32-pixel cell.
      dx = (sx.nMargin * 32 + e.nTargetX + 16) - cx;
      dy = (sy.nMargin * 32 + e.nTargetY + 16) - cy;
      break;
    case 3:  // screen
      dx = (e.nTargetX + sx.dPos + 16) - cx;
      dy = (e.nTargetY + sy.dPos + 16) - cy;
      break;
    default:  // no such mode in editor data: no motion
      break;
  }
  // An axis switched off here drops out before the distance is taken, so the other gets the full
  // speed; a fixed axis is zeroed only after the split. With an offset of (30, 40) and s = 5 the
  // result is (3, 4), (0, 5) with bMoveX off, and (0, 4) with bFixX set.
  if (!part.bMoveX) dx = 0;
  if (!part.bMoveY) dy = 0;
  const double d = std::sqrt(dx * dx + dy * dy);
  e.dVx = e.dVy = 0;
  if (d != 0) {
    e.dVx = part.bFixX ? 0.0 : dx / d * s;
    e.dVy = part.bFixY ? 0.0 : dy / d * s;
  }
  e.nFacingReq = e.dVx < -1e-8 ? 1 : (e.dVx > 1e-8 ? 2 : 0);
  if (part.bStopAtTarget && s != 0) {
    // Whole ticks only: 50 pixels at speed 8 give 6 ticks, ending 2 pixels short. The cap is
    // needed because converting a double beyond the int32 range is undefined.
    const double ticks = std::floor(std::fabs(d) / std::fabs(s));
    e.nRemain = ticks >= 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(ticks);
    // Less than one tick's travel is left, so a full step would overshoot; the moving axes stop
    // instead.
    if (e.nRemain <= 0 && part.bArriveExactly) {
      if (part.bMoveX) {
        e.dVx = 0;
        e.nFacingReq = 0;
      }
      if (part.bMoveY) e.dVy = 0;
    }
  }
}

void cChara::TurnBackSpeed(cActionElem& e, double s) {
  e.dVy = 0;
  e.nFacingReq = 0;
  e.dVx = FacingSign() * s;
  // After leaving a ride, the character heads back and asks for the facing opposite to its present
  // one.
  if (bRideLeft) {
    e.nFacingReq = nFacing == 1 ? 1 : 2;
    e.dVx = -e.dVx;
    const cStageChara* ridden = nullptr;
    if (lpPlayScene) {
      for (const cStageChara& c : lpPlayScene->lstChara) {
        if (c.nId == pRideChara && DefBlockChara(c.charDef)) {
          ridden = &c;
          break;
        }
      }
    }
    // Cleared even when the ridden character is not found, so this branch runs once per departure;
    // the plain reversed speed then stands.
    bRideLeft = 0;
    if (!ridden) return;
    // The offset to the ridden character is added to the reversed speed, and counts twice when it
    // points against the facing: facing right with d = -6 adds -12.
    const double d = ridden->dX - rcAux.left;
    if ((nFacing == 1 && d < 0) || (nFacing != 1 && d > 0))
      e.dVx = 2 * d + e.dVx;
    else
      e.dVx = d + e.dVx;
    return;
  }
  if (!lpPlayScene) return;
  const cStageHost& scene = *lpPlayScene;
  const int pitchShift = scene.ScrollX.nPitchShift;
  const int pitch = 1 << pitchShift;
  // Cells lie row after row, each row 1 << nPitchShift cells long, so the shift gives the number
  // of rows stored.
  const int rows = static_cast<int>(scene.vecBlockCell.size() >> pitchShift);
  if (rows <= 0) return;
  // The row just under the feet: a bottom of 95 gives 96 and row 3. Below the stage the last row
  // is used; above it there is no edge to look for.
  int row = static_cast<int>(std::floor(dBottom + 1.1)) / 32;
  int lastRow = scene.ScrollY.nCells - 1;
  if (lastRow >= rows || lastRow < 0) lastRow = rows - 1;
  if (row > lastRow) row = lastRow;
  if (row < 0) return;
  auto floorAt = [&](int cell) {
    if (cell < 0 || cell >= pitch) return false;
    const std::size_t i = static_cast<std::size_t>(cell) + (static_cast<std::size_t>(row) << pitchShift);
    return i < scene.vecBlockCell.size() && scene.vecBlockCell[i].HitKind(nForce) != 0;
  };
  const bool left = floorAt(nCellLeft);
  const bool right = floorAt(nCellRight);
  // Floor under both sides or neither is not an edge. Otherwise the request is to face the side
  // that has floor, swapped for a negative s unless bCompat805 is set. dVx is left as it is.
  if (left == right) return;
  if (SystemData.bCompat805)
    e.nFacingReq = left ? 1 : 2;
  else if (left)
    e.nFacingReq = s >= 0 ? 1 : 2;
  else
    e.nFacingReq = s >= 0 ? 2 : 1;
}

void cChara::ApproachSpeed(cActionElem& e, const cChara* target, double toX, double toY, const cEdMove& part) {
  // A fixed axis is left out of the approach altogether, so the helper for the other axis works
  // with that distance alone.
  if (!part.bFixX && !part.bFixY) {
    ApproachPoint(e, target, toX, toY, bScrollLock, part.bArriveExactly);
  } else if (!part.bFixX) {
    ApproachX(e, target, toX, bScrollLock, part.bArriveExactly);
  } else if (!part.bFixY) {
    ApproachY(e, target, toY, bScrollLock, part.bArriveExactly);
  } else {
    e.dVx = e.dVy = 0;
    e.nFacingReq = 0;
  }
}

void cChara::ScreenReturnSpeed(cActionElem& e, double s, int code) const {
  // Input is not resolved here: code 12 matches none of the four sides and gives no motion. The
  // facing request is not touched.
  const int dir = ByFacing(code, nFacing);
  const bool left = dir == 2 || dir == 8 || dir == 9;
  const bool right = dir == 3 || dir == 10 || dir == 11;
  const bool up = dir == 6 || dir == 8 || dir == 10;
  const bool down = dir == 7 || dir == 9 || dir == 11;
  // Whether the view scrolls by itself is the horizontal window's, for both axes.
  const cScroll& sx = ObjScrollX();
  const bool still = sx.dSpeed == 0 || sx.bAtEdge;
  // One axis: back from within 32 pixels of the far side or the near side of a view of `view`
  // pixels; a scrolling view adds its own speed while it can still move that way.
  auto back = [s, still](const cScroll& sc, int view, bool toLow, bool toHigh, int lowEdge, int highEdge) {
    double speed = 0;
    if (still) {
      if (toLow && lowEdge > view - 32) speed = -s;
      if (toHigh && highEdge < 32) speed = s;
    } else {
      // The edge band widens with the scroll speed, and v is included so that the character moves
      // by s relative to the view. With v = 2, s = 3 and a view of 640, a left edge beyond 605
      // gives -1 in the stage, which is -3 on screen.
      const double v = sc.dSpeed, p = sc.dPos, far = sc.nObjLimit - view;
      if (toLow && lowEdge > view - 32 - std::fabs(v + 1) && p > 0 && v + p <= far) speed = v - s;
      if (toHigh && highEdge < std::fabs(v + 1) + 32 && v + p > 0 && p < far) speed = v + s;
    }
    return speed;
  };
  e.dVx = back(sx, 640, left, right, rcScreen[0], rcScreen[2]);
  e.dVy = back(ObjScrollY(), 480, up, down, rcScreen[1], rcScreen[3]);
}

std::int8_t cChara::ApplyMove(double vx, double vy, int request, cActionElem& e, const cEdMove& part, int force) {
  // Force overrides a fixed facing in the definition, but not the command's own bKeepFacing.
  // Requests 1 and 2 become nFacing 0 and 1.
  if (!part.bKeepFacing && (DefFixedFacing(charDef) == 0 || force)) {
    if (request == 1) nFacing = 0;
    if (request == 2) nFacing = 1;
  }
  if (!part.bInertia) {
    // Added, not assigned, so the scroll's motion and several commands in one tick sum up.
    dSpeedX += vx;
    dSpeedY += vy;
  } else {
    const double m = TicksPerFrameD() > 0 ? TicksPerFrameD() : 1.0;
    auto axis = [&](double v, double& accel, std::int32_t& decel) {
      // With inertia the command changes the acceleration instead of the speed. For v = 120 and m
      // = 2, a is 1; against an acceleration of -3 with a turn factor of 0.5 the result is -2.5.
      // Only a push that does not oppose the present acceleration clears the deceleration flag,
      // which BeginFrameStep sets again.
      double a = v / m * (1.0 / 60);
      if ((accel < 0 && v > 0) || (accel > 0 && v < 0))
        a *= part.dTurnFactor;
      else
        decel = 0;
      accel += a;
      if (accel > e.dInertiaLimit) accel = e.dInertiaLimit;
      if (accel < -e.dInertiaLimit) accel = -e.dInertiaLimit;
    };
    axis(vx, dAccelX, bDecelX);
    axis(vy, dAccelY, bDecelY);
  }
  // A command that shows its own animation keeps it instead of the walking one. Every frame of a
  // basic animation is locked, so the switch is forced, as the idle switch of the frame step is;
  // a walk already under way keeps its place.
  if (!part.bAnimeLength) {
    // Keeps EndFrameStep from switching back to the idle pictures in this frame.
    bMovedThisFrame = 1;
    anime.Change(bFloat ? 3 : 1, 1);
  }
  return part.bAnimeLength;
}
