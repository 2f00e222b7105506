// Characters against the blocks of the stage map, one side at a time: which cell an edge meets,
// pushing out of solid cells, the contact flags and block triggers, landing and the fatal blocks.
#include <cstdlib>

#include "play/block_chara_partners.h"
#include "play/play_scene.h"
#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "stage/chara_def.h"
#include "stage/tick_values.h"

namespace {

int T(double v) { return static_cast<int>(v); }

enum { kTrigBlock = 9, kTrigSide = 10, kTrigLeft = 11, kTrigRight = 12 };

bool PlayerControlled(const cChara& obj) { return obj.nControl == 0; }
// A flyer that passes through blocks is never tested.
bool Untested(const cChara& obj) { return obj.bFloat && obj.nBlockHit == 0; }
// A flyer destroyed by blocks.
bool Fragile(const cChara& obj) { return obj.bFloat && obj.nBlockHit == 2; }
// A walker moving upward passes a floor from below (unless the old behaviour is asked for).
bool MayLand(const cChara& obj) { return obj.bFloat || SystemData.bCompat677 || obj.dSpeedY >= 0; }

// A side meeting a cell of this kind: 2 ends the character (a fatal cell under the player's
// control, or any block for a fragile flyer), 0 leaves it, kPushOut pushes it out of the block.
constexpr int kPushOut = 1;
int SideHit(const cChara& obj, int kind) {
  if (kind == 2 && PlayerControlled(obj)) return 2;
  if (kind != 1 && kind != 2) return 0;
  if (Fragile(obj)) return 2;
  return kPushOut;
}

// Pushed out of a wall: it stops, and its block triggers start.
void MeetWall(cChara& obj, int sideTrigger, int wallSide) {
  obj.dAccelX = 0;
  obj.ClampX();
  obj.StartFlows(kTrigBlock);
  obj.StartFlows(kTrigSide);
  obj.StartFlows(sideTrigger);
  obj.nWallSide = wallSide;
}

// Two side tests in order: 2 as soon as one ends the character.
using SideTest = int (cPlayScene::*)(cChara&);
int InOrder(cPlayScene& scene, cChara& obj, SideTest first, SideTest second) {
  if ((scene.*first)(obj) == 2) return 2;
  return (scene.*second)(obj) == 2 ? 2 : 0;
}

// The cell of the highest kind offered; among equals, the one offered nearest the middle.
struct cBestCell {
  int nBest = -1;
  int nDistance = 0;
  int nIndex = 0;
  void Offer(int index, int kind, int distance = 0) {
    if (kind > nBest || (kind == nBest && distance < nDistance)) {
      nBest = kind;
      nDistance = distance;
      nIndex = index;
    }
  }
};

}  // namespace

// ---- cells ----

static int CellIndex(const cPlayScene& scene, int cx, int cy) { return (cy << scene.ScrollX.nPitchShift) + cx; }

static int KindAt(cPlayScene& scene, int index, int force) { return VecAt(scene.vecBlockCell, index).HitKind(force); }

int cPlayScene::EdgeCell(const cChara& obj, int x1, int y1, int x2, int y2) {
  const int n = DefScale(obj.charDef) + 1;
  cBestCell best;
  if (n <= 0) return 0;
  if (x1 == x2) {
    int y = y1;
    for (int i = 0; i < n; ++i, y += obj.nBaseHitH - 1) {
      const int index = CellIndex(*this, x1 >> 5, y >> 5);
      best.Offer(index, KindAt(*this, index, obj.nForce));
    }
    return best.nIndex;
  }
  if (y1 == y2) {
    const int middle = (x1 + x2) >> 1;
    int x = x1;
    for (int i = 0; i < n; ++i, x += obj.nBaseHitW - 1) {
      const int index = CellIndex(*this, x >> 5, y1 >> 5);
      best.Offer(index, KindAt(*this, index, obj.nForce), std::abs(x - middle));
    }
    return best.nIndex;
  }
  return 0;
}

int cPlayScene::GroundCell(const cChara& obj) {
  const int factor = DefScale(obj.charDef);
  int count = (factor & 1) ? factor + 2 : factor + 1;
  // A size factor of 0 or below would leave fewer than the two end probes (and divide by zero).
  if (count < 2) count = 2;
  const int step = obj.nHitW / (count - 1);
  const int left = T(obj.dX), right = T(obj.dRight);
  const int row = T(obj.dBottom) >> 5;
  const int middle = (left + right) >> 1;
  cBestCell best;
  int x = left;
  for (int i = 0; i < count; ++i) {
    if (i == count - 1) x = right;
    const int index = CellIndex(*this, x >> 5, row);
    best.Offer(index, KindAt(*this, index, obj.nForce), std::abs(x - middle));
    x += step;
  }
  return best.nIndex;
}

int cPlayScene::CornerCell(int left, int top, int right, int bottom, int force) {
  const int corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
  cBestCell best;
  for (const auto& c : corners) {
    const int index = CellIndex(*this, c[0], c[1]);
    best.Offer(index, KindAt(*this, index, force));
  }
  return best.nIndex;
}

// ---- the four sides ----

int cPlayScene::HitBlockLeft(cChara& obj) {
  if (Untested(obj)) return 0;
  const int x = T(obj.dX);
  const int hit = SideHit(obj, KindAt(*this, EdgeCell(obj, x, T(obj.dY), x, T(obj.dBottom)), obj.nForce));
  if (hit != kPushOut) return hit;
  obj.bTouchLeft = 1;
  obj.dX += 32 - (T(obj.dX) & 31);
  MeetWall(obj, kTrigLeft, 0);
  return 0;
}

int cPlayScene::HitBlockRight(cChara& obj) {
  if (Untested(obj)) return 0;
  const int x = T(obj.dRight);
  const int hit = SideHit(obj, KindAt(*this, EdgeCell(obj, x, T(obj.dY), x, T(obj.dBottom)), obj.nForce));
  if (hit != kPushOut) return hit;
  obj.bTouchRight = 1;
  obj.dX -= (T(obj.dRight) & 31) + 1;
  MeetWall(obj, kTrigRight, 1);
  return 0;
}

int cPlayScene::HitBlockUp(cChara& obj) {
  if (Untested(obj)) return 0;
  const int y = T(obj.dY);
  const int hit = SideHit(obj, KindAt(*this, EdgeCell(obj, T(obj.dX), y, T(obj.dRight), y), obj.nForce));
  if (hit != kPushOut) return hit;
  obj.HitCeiling();
  return 0;
}

int cPlayScene::HitBlockDown(cChara& obj) {
  if (Untested(obj)) return 0;
  const int y = T(obj.dBottom);
  const int index = EdgeCell(obj, T(obj.dX), y, T(obj.dRight), y);
  obj.pFloorBlock = &VecAt(vecBlockCell, index);
  const int kind = obj.pFloorBlock->HitKind(obj.nForce);
  if (kind == 0) {
    obj.pFloorBlock = nullptr;
    if (++obj.nAirTicks >= TicksPerFrame8()) {
      if (!PlayerControlled(obj)) {
        obj.bAirborne = 1;
      } else if (!obj.bRiding) {
        obj.bAirborne = 1;
        if (!vecPlayer.empty()) Player().bJumpArmed = 1;
      }
    }
    return 0;
  }
  if (kind == 2 && PlayerControlled(obj)) {
    obj.pFloorBlockNow = obj.pFloorBlock;
    return 2;
  }
  if (kind != 1 && kind != 2) return 0;
  if (Fragile(obj)) return 2;
  if (!MayLand(obj)) return 0;
  if (kind == 1 && PlayerControlled(obj)) obj.pFloorBlock = &VecAt(vecBlockCell, GroundCell(obj));
  obj.pFloorBlockNow = obj.pFloorBlock;
  obj.LandOnBlock();
  return 0;
}

// ---- both sides of an axis ----

int cPlayScene::HitBlocksX(cChara& obj) {
  if (Untested(obj)) return 0;
  const bool rightFirst = (obj.bFloat && obj.nBlockHit == 1) || obj.dSpeedX > 0;
  if (rightFirst) return InOrder(*this, obj, &cPlayScene::HitBlockRight, &cPlayScene::HitBlockLeft);
  return InOrder(*this, obj, &cPlayScene::HitBlockLeft, &cPlayScene::HitBlockRight);
}

int cPlayScene::RecheckBlocksX(cChara& obj) {
  return InOrder(*this, obj, &cPlayScene::HitBlockRight, &cPlayScene::HitBlockLeft);
}

int cPlayScene::HitBlocksY(cChara& obj) {
  obj.pFloorBlock = nullptr;
  if (Untested(obj)) return 0;
  const bool downFirst = (obj.bFloat && obj.nBlockHit == 1) || obj.dSpeedY > 0;
  if (downFirst) return InOrder(*this, obj, &cPlayScene::HitBlockDown, &cPlayScene::HitBlockUp);
  return InOrder(*this, obj, &cPlayScene::HitBlockUp, &cPlayScene::HitBlockDown);
}

int cPlayScene::RecheckBlocksY(cChara& obj) {
  if (Untested(obj)) return 0;
  // The floor once more, without counting time in the air: a push may have put the feet in a block.
  const int y = T(obj.dBottom);
  const int index = EdgeCell(obj, T(obj.dX), y, T(obj.dRight), y);
  const int kind = KindAt(*this, index, obj.nForce);
  if (kind == 1 || kind == 2) {
    obj.pFloorBlock = &VecAt(vecBlockCell, PlayerControlled(obj) ? GroundCell(obj) : index);
    if (kind == 2 && PlayerControlled(obj)) {
      obj.pFloorBlockNow = obj.pFloorBlock;
      return 2;
    }
    if (Fragile(obj)) return 2;
    if (!MayLand(obj)) return 0;
    obj.pFloorBlockNow = obj.pFloorBlock;
    obj.LandOnBlock();
  }
  return HitBlockUp(obj);
}

// ---- questions about a box ----

int cPlayScene::CheckBlockHit(cChara& obj) {
  if (Untested(obj)) return 0;
  if (KindAt(*this, CornerCell(obj.nCellLeft, obj.nCellTop, obj.nCellRight, obj.nCellBottom, obj.nForce), obj.nForce))
    return 1;
  return TouchesBlockChara(obj, lstChara);
}

int cPlayScene::TouchesBlockChara(const cChara& obj, const std::list<cStageChara>& charas) {
  if (Untested(obj)) return 0;
  return FindBlockPartner(*this, charas, obj, [&obj](const cStageChara& c) {
           return c.dX <= obj.dRight && c.dRight >= obj.dX && c.dY <= obj.dBottom && c.dBottom >= obj.dY;
         }) != nullptr;
}
