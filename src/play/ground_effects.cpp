// What the block under the protagonist's feet does: springs, no-jump floors, speed floors and
// conveyors, and blocks that hand out an item.
#include <algorithm>

#include "play/play_scene.h"
#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "shell/window_requests.h"
#include "stage/item_object.h"
#include "stage/tick_values.h"

namespace {

int T(double v) { return static_cast<int>(v); }

enum { kFloorSpring = 1, kFloorNoJump = 2, kFloorRate = 3, kFloorLeft = 4, kFloorRight = 5 };
constexpr int kSeSpring = 10;

}  // namespace

void cPlayScene::SnapToGround(cChara& obj) {
  if (SystemData.bCompat793) {
    if (obj.dSpeedY >= 0) obj.dSpeedY += 1.0;
    return;
  }
  const double m = TicksPerFrameD();
  if (obj.dSpeedY < 0 || obj.dSpeedY > 1 / m || obj.bRiding || obj.bAirborne) return;
  // A floor within four pixels below where the feet go next: pull the walker down onto it.
  const int y = T(obj.dBottom) + 4;
  const int index = EdgeCell(obj, T(obj.dX + obj.dSpeedX), y, T(obj.dRight + obj.dSpeedX), y);
  if (VecAt(vecBlockCell, index).HitKind(obj.nForce)) obj.dSpeedY = 7 / m;
}

int cPlayScene::ApplyGroundEffect(cPlayer& p) {
  if (p.bFloat) return kStepGoOn;
  const int m = TicksPerFrame();
  if (p.pFloorBlock && p.nFloorTicks == 0 && p.pFloorBlock->HitKind(p.nForce)) {
    const int kind = p.pFloorBlock->nStandKind;
    const int x = p.pFloorBlock->nStandParam;
    switch (kind) {
      case kFloorSpring:
        PlaySe(kSeSpring);
        // A negative height would take the root of a negative number; it springs no higher than 0.
        p.dSpeedY = p.SpeedForHeight(std::max(x, 0) * 16.0);
        p.bJumping = 1;
        p.bRiseEnded = 1;
        p.bJumpArmed = 0;
        p.nJumpHold = cChara::JumpRiseFrames(p.dSpeedY);
        break;
      case kFloorNoJump: p.bJumpLock = 1; break;
      case kFloorRate:
        p.nFloorKind = kFloorRate;
        p.dFloorValue = x * 0.01;
        p.nFloorTicks = m;
        break;
      case kFloorLeft:
      case kFloorRight:
        p.nFloorKind = kind;
        p.dFloorValue = x * 0.1 / m;
        p.nFloorTicks = m;
        break;
      default: break;
    }
    if (kind != kFloorNoJump) p.bJumpLock = 0;
  }
  if (p.nFloorTicks > 0) {
    switch (p.nFloorKind) {
      case kFloorRate: p.dSpeedX *= p.dFloorValue; break;
      case kFloorLeft:
        p.dSpeedX -= p.dFloorValue;
        if (p.dAccelX > 0) p.dAccelX = 0;
        break;
      case kFloorRight:
        p.dSpeedX += p.dFloorValue;
        if (p.dAccelX < 0) p.dAccelX = 0;
        break;
      default: break;
    }
    if (--p.nFloorTicks == 0) SnapToGround(p);
  }
  return kStepGoOn;
}

int cPlayScene::TakeGroundItem(cPlayer& p) {
  if (p.bFloat) return kStepGoOn;
  bool taken = false;
  if (p.pFloorBlock && p.nFloorItemWait == 0 && p.pFloorBlock->HitKind(p.nForce)) {
    if (cEdItem* def = GetEdItem(p.pFloorBlock->nItemSrc, p.pFloorBlock->nItemIdx)) {
      cItem floorItem;
      floorItem.Setup(0, *def, 0);
      // The block's item is under the feet now: it counts as active, or it could never be taken.
      floorItem.bActive = 1;
      const int r = PickUpItem(&floorItem, Player());
      if (r) return r;
      p.nFloorItemWait = 60 * TicksPerFrame();
      taken = true;
    }
  }
  if (p.nFloorItemWait > 0) {
    if (p.bAirborne) {
      p.nFloorItemWait = 0;
    } else {
      p.nFloorItemWait = std::max(0, p.nFloorItemWait - 1);
      if (p.pFloorBlock && p.pFloorBlockNow != p.pFloorBlockPrev && !taken) {
        p.nFloorItemWait = 0;
        SnapToGround(p);
      }
    }
  }
  return kStepGoOn;
}
