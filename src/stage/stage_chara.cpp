#include "stage/stage_chara.h"

cStageChara& cStageChara::operator=(const cStageChara& o) {
  if (this != &o) {
    Assign(o);
    CopyOwnFields(o);
  }
  return *this;
}

void cStageChara::CopyOwnFields(const cStageChara& o) {
  bInRange = o.bInRange;
  bAwake = o.bAwake;
  item = o.item;
  nIconTimer = o.nIconTimer;
  bIgnoreRangeX = o.bIgnoreRangeX;
  bIgnoreRangeY = o.bIgnoreRangeY;
  bWokenOnce = o.bWokenOnce;
}
