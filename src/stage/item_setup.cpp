// Setting up an item: its own copy of the definition, its box at the stage's item hit size, its
// place on the map and the scale it is drawn at.
#include "records/stage.h"
#include "stage/flow_limits.h"
#include "stage/flow_run.h"
#include "stage/item_object.h"
#include "stage/scroll.h"

int cItem::Setup(int id, cEdItem& def, int carried) {
  // A size factor of 0 is written back into the definition as 1.
  if (def.nSize == 0) def.nSize = 1;
  item = def;
  const int w = LoadedStage.anItemBox[0];
  const int h = LoadedStage.anItemBox[1];
  Init(id, 0, 0, 0, item.nGraphic, ItemAnimeTable, 0, 16 - (w >> 1), 16 - (h >> 1), w, h, 32, 32, 0, 1, 0);
  bScrollLock = 0;
  bCarried = carried;
  if (carried)
    bActive = 1;  // carried items keep scale 1: their carrier draws their icon
  else
    SetScale(item.nSize, 1);
  // The list built anew replaces what the item held; the stage's other objects keep theirs.
  heldCmds.Set(0);
  std::int64_t room = kStageCmdBudget - HeldCmdWeight();
  const std::int64_t roomBefore = room;
  const int expanded = UnrollLoops(item.Cmds, room);
  heldCmds.Set(roomBefore - room);
  return expanded;
}

void cItem::SetCellPos(int cx, int cy) {
  dX = (cx + ObjScrollX().nMargin) * 32 + nBaseDispOffX + 0.5;
  dY = (cy + ObjScrollY().nMargin) * 32 + nBaseDispOffY;
  AdjustForScale(item.nSize, 1);
  ClampStageX(2);
  ClampStageY(2);
}

void cItem::AdjustYForScale(int newScale, int oldScale) {
  if (newScale == oldScale) return;
  dY -= (newScale - oldScale) * (nBaseHitH + nBaseDispOffY);
  ClampStageY(2);
}
