/*
 * Holds the motion settings of a command: their defaults, their layout by file version and the
 * values given to settings an older file does not have. Commands hold the record through a shared
 * pointer, so copying one goes through CloneEdMove.
 */
#include "records/movement.h"

cEdMove::cEdMove() { SetDefaults(); }

void cEdMove::SetDefaults() {
  Clear();
  bMirrorAngle = 1;
  bMoveX = 1;
  bMoveY = 1;
  bStopAtTarget = 1;
  bMirrorTargetX = 1;
  bFollowFacing = 1;
  nSpeed = 10;
  dTurnFactor = 1.0;
}

// The order of the calls is the file's layout, so a new field needs its own version test at its
// place.
void cEdMove::BuildFields(int version) {
  ClearFieldList();
  AddField1(&nPosMode);
  AddField1(&nDirection);
  AddField2(&nAngle);
  AddField2(&nAngleStep);
  if (version >= 158) AddField1(&bMirrorAngle);
  AddField1(&bMoveX);
  AddField1(&bMoveY);
  AddField2(&nTargetXBl);
  AddField2(&nTargetYBl);
  AddField2(&nTargetXDot);
  AddField2(&nTargetYDot);
  AddField1(&nCoordMode);
  AddField1(&bStopAtTarget);
  AddField1(&bFixX);
  AddField1(&bFixY);
  AddField1(&bMirrorTargetX);
  AddField1(&bMirrorTargetY);
  AddField1(&bFollowFacing);
  AddField1(&bArriveExactly);
  if (version >= 162) AddField1(&bKeepFacing);
  AddField1(&nSpeedMode);
  AddField2(&nSpeed);
  AddField2(&nSpeedStep);
  AddField2(&nDistance);
  AddField2(&nDistanceStep);
  if (version >= 159) AddField1(&nDistanceUnit);
  AddField2(&nRadius);
  AddField2(&nRadiusStep);
  AddField1(&bInertia);
  AddField2(&nInertiaLimit);
  AddField8(&dTurnFactor);
  if (version >= 162) AddField1(&bAnimeLength);
  if (version >= 767) AddField1(&nTargetSlot);
}

void cEdMove::Read(cDataFile* f) {
  cDataRecord::Read(f);
  if (f->Failed()) return;
  if (nLoadVersion >= 819) return;
  // The default is 1, but a file from before this setting gets 0.
  if (nLoadVersion < 158) bMirrorAngle = 0;
  if (nLoadVersion < 159) nDistanceUnit = 0;
  if (nLoadVersion < 162) {
    bKeepFacing = 0;
    bAnimeLength = 0;
  }
}

std::shared_ptr<cEdMove> NewEdMove() { return std::make_shared<cEdMove>(); }

void CloneEdMove(std::shared_ptr<cEdMove>& target, const std::shared_ptr<cEdMove>& source) {
  if (!source) {
    target.reset();
    return;
  }
  if (target == source) return;
  // Makes a new record instead of overwriting the old one, so another holder of the target's
  // former record sees no change.
  target = std::make_shared<cEdMove>(*source);
}
