// A character against the blocks of the stage: gravity, landing, ceilings, riding and the box of
// the previous tick.
#include <cmath>

#include "records/system_data.h"
#include "stage/block_cell.h"
#include "stage/chara_object.h"
#include "stage/tick_values.h"

namespace {

constexpr int kTriggerBlock = 9;
constexpr int kTriggerBlockUpDown = 13;
constexpr int kTriggerBlockAbove = 14;
constexpr int kTriggerBlockBelow = 15;

// The pixel row of a coordinate within its 32-pixel cell.
int CellOffset(double v) { return static_cast<int>(static_cast<long long>(std::trunc(v)) % 32); }

}  // namespace

void cChara::ApplyGravity() {
  if (bFloat || bRiding || bMoveDisabled || dPushY < 0) return;
  dSpeedY += GravityPerTick();
}

int cChara::IsStanding() const {
  if (pFloorBlock && pFloorBlock->HitKind(nForce) != 0) return 1;
  return bRiding ? 1 : 0;
}

void cChara::LandOnBlock() {
  dSpeedY = dAccelY = 0;
  bTouchDown = 1;
  nAirTicks = 0;
  bAirborne = bJumping = bRiseEnded = bPushed = 0;
  if (nControl != 0) bCeilingStop = 0;
  // The bottom edge goes to the last pixel above the cell boundary.
  dY -= CellOffset(dBottom) + 1;
  ClampY();
  StartFlows(kTriggerBlock);
  StartFlows(kTriggerBlockUpDown);
  StartFlows(kTriggerBlockBelow);
}

void cChara::HitCeiling() {
  bRiseEnded = bJumping = bTouchUp = bCeilingStop = 1;
  dSpeedY = dAccelY = 0;
  if (!SystemData.bKeepPushAtCeiling) dPushY = 0;
  // The top edge goes to the next cell boundary, also from a boundary.
  dY += 32 - CellOffset(dY);
  ClampY();
  StartFlows(kTriggerBlock);
  StartFlows(kTriggerBlockUpDown);
  StartFlows(kTriggerBlockAbove);
}

void cChara::LeaveRide(int note) {
  bRiding = 0;
  if (dPushY == 0) dSpeedY = 0;
  if (note) bRideLeft = 1;
}

void cChara::ClearLRUD() { bTouchLeft = bTouchRight = bTouchUp = bTouchDown = 0; }

void cChara::SavePrevPos() { rcPrevBox = {dX, dY, dRight, dBottom}; }

void cChara::RestorePrevPos() {
  dX = rcPrevBox.left;
  dY = rcPrevBox.top;
  dRight = rcPrevBox.right;
  dBottom = rcPrevBox.bottom;
}
