/*
 * Copies a protagonist in two steps, the base part through Assign and then the fields cPlayer
 * adds.
 */
#include "stage/player.h"

cPlayer& cPlayer::operator=(const cPlayer& o) {
  if (this != &o) {
    Assign(o);
    CopyOwnFields(o);
  }
  return *this;
}

// The copy constructor and the assignment both rely on this list, so a new cPlayer field must be
// added here. The lpInput pointer is shared, not duplicated.
void cPlayer::CopyOwnFields(const cPlayer& o) {
  lpInput = o.lpInput;
  nJumpHold = o.nJumpHold;
  bJumpArmed = o.bJumpArmed;
  bJumpLock = o.bJumpLock;
  dFloorAccel = o.dFloorAccel;
  bJumpTicked = o.bJumpTicked;
  nPrevFacing = o.nPrevFacing;
  ContactList = o.ContactList;
  nFloorKind = o.nFloorKind;
  dFloorValue = o.dFloorValue;
  nFloorTicks = o.nFloorTicks;
  nFloorItemWait = o.nFloorItemWait;
  areaItem = o.areaItem;
  BoxViews = o.BoxViews;
  QueuedFlowCmds = o.QueuedFlowCmds;
  PendingChanges = o.PendingChanges;
  bInputLock = o.bInputLock;
  bButtonLock = o.bButtonLock;
}
