// The command "ワープ": the character jumps by a distance in a direction (from itself or from a
// target) or to a target point; a place inside a block or outside the stage is refused.
#include "records/system_data.h"
#include "stage/action_executors.h"
#include "stage/chara_object.h"
#include "stage/command_impl.h"
#include "stage/stage_host.h"

namespace {

// Moves by d pixels in a direction code, clamping each axis after its move.
void MoveBy(cChara& c, int dir, double d) {
  const double k = d * g_dSqrt2Half;
  // clang-format off
  switch (dir) {
    case 2: c.dX -= d; c.ClampX(); break;
    case 3: c.dX += d; c.ClampX(); break;
    case 6: c.dY -= d; c.ClampY(); break;
    case 7: c.dY += d; c.ClampY(); break;
    case 8: c.dX -= k; c.ClampX(); c.dY -= k; c.ClampY(); break;
    case 9: c.dX -= k; c.ClampX(); c.dY += k; c.ClampY(); break;
    case 10: c.dX += k; c.ClampX(); c.dY -= k; c.ClampY(); break;
    case 11: c.dX += k; c.ClampX(); c.dY += k; c.ClampY(); break;
    default: break;
  }
  // clang-format on
}

// Display centre in stage pixels.
double CentreX(const cGameObj& o) { return o.dX - o.nDispOffX + (o.nDispW >> 1); }
double CentreY(const cGameObj& o) { return o.dY - o.nDispOffY + (o.nDispH >> 1); }

}  // namespace

void CmdWarpRun(cChara& chara, cEdCmd& cmd) {
  if (!cmd.pMove) return;
  const cEdMove& part = *cmd.pMove;
  const double dist = (part.nDistanceStep * chara.nSeriesNo + part.nDistance) * 16.0;
  const int mode = part.nPosMode;
  cChara* target = nullptr;
  if (mode >= 1 && mode <= 4) {
    const std::size_t slot = static_cast<std::size_t>(mode - 1);
    if (slot < chara.vecTarget.size()) target = chara.vecTarget[slot];
    if (!target) return;
  }
  const cRectD saved = chara.Box();
  chara.bFixScreenX = chara.bFixScreenY = 0;
  // Diagonals stay diagonal, except for walkers under the old rule.
  const int keepDiagonals = !(SystemData.bCompat721 && !chara.bFloat);
  if (mode == 0) {
    MoveBy(chara, chara.ResolveMoveDir(part.nDirection, 1, 0, keepDiagonals), dist);
  } else if (target) {
    const int dir = target->ResolveMoveDir(part.nDirection, 1, 0, keepDiagonals);
    chara.dX += CentreX(*target) - CentreX(chara);
    chara.dY += CentreY(*target) - CentreY(chara);
    chara.ClampX();
    chara.ClampY();
    MoveBy(chara, dir, dist);
  } else if (mode == 5) {
    int tx = part.nTargetXBl * 32 + part.nTargetXDot;
    int ty = part.nTargetYBl * 32 + part.nTargetYDot;
    if (chara.nFacing == 1) {
      if (part.bMirrorTargetX) tx = -tx;
      if (part.bMirrorTargetY) ty = -ty;
    }
    switch (part.nCoordMode) {
      case 0:  // "相対座標"
        chara.dX += tx;
        chara.ClampX();
        chara.dY += ty;
        chara.ClampY();
        break;
      case 1:  // "絶対座標"
        chara.SetCellX(part.nTargetXBl);
        chara.SetCellY(part.nTargetYBl);
        chara.dX += part.nTargetXDot;
        chara.ClampX();
        chara.dY += part.nTargetYDot;
        chara.ClampY();
        break;
      case 2:  // "画面座標"
        chara.dX = chara.nDispOffX + ObjScrollX().dPos + tx;
        chara.ClampX();
        chara.dY = chara.nDispOffY + ObjScrollY().dPos + ty;
        chara.ClampY();
        break;
      default: break;
    }
  }
  chara.ScreenRect();
  const bool blocked = lpPlayScene && lpPlayScene->CheckBlockHit(chara);
  if (!chara.IsInsideArea(0) || blocked) {
    chara.dX = saved.left;
    chara.dY = saved.top;
    chara.dRight = saved.right;
    chara.dBottom = saved.bottom;
    chara.ClampX();
    chara.ClampY();
    chara.ScreenRect();
  } else if (!chara.bFloat) {
    chara.dSpeedY = 0;
  }
  if (mode == 5 && part.nCoordMode == 2) {
    chara.bFixScreenX = chara.bFixScreenY = 1;
    chara.nFixScreenX = chara.rcScreen[0];
    chara.nFixScreenY = chara.rcScreen[1];
  }
}

void CmdWarp(cChara& chara, cActionElem& elem) {
  if (elem.pCmd) CmdWarpRun(chara, *elem.pCmd);
}
