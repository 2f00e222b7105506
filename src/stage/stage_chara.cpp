/*
 * Sets up a character placed on the stage from its definition and keeps its two collision areas in
 * step with its position and scale. Setup derives the body box and the unscaled areas, then
 * applies the scale; SetCellPos afterwards turns a map cell into a stage position. OnScale
 * recomputes the areas' offsets and sizes, and UpdateBoxX and UpdateBoxY turn those into stage
 * rectangles.
 */
#include "stage/stage_chara.h"

#include "records/stage.h"
#include "stage/chara_def.h"
#include "stage/game_obj.h"
#include "stage/scroll.h"
#include "stage/stage_boxes.h"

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

void cStageChara::Setup(int id, cEdChara& def, const cItem* carried, double startX, double startY,
                        std::int16_t seriesNo, int extra) {
  // A scale of 0 would multiply the areas down to nothing; the correction is written into the
  // caller's definition before it is handed on.
  if (DefScale(def) == 0) DefScale(def) = 1;
  cChara::Setup(&def, startX, startY, seriesNo, extra);

  // The body box: a block character fills its cell; the others take the stage's size for walking
  // or flying characters, centred in the cell or standing on its bottom.
  const bool block = DefBlockChara(def) != 0;
  // Offsets are measured inside a 32-pixel cell: a body 24 wide starts at 4, and one 20 high
  // starts at 12 when standing on the bottom or at 6 when centred.
  int w = 32, h = 32, offX = 0, offY = 0;
  if (!block) {
    const cBoxSize body = CharaBodyBox(LoadedStage, DefFlying(def) != 0);
    w = body.w;
    h = body.h;
    offX = (32 - w) >> 1;
    offY = body.bottom ? 32 - h : (32 - h) >> 1;
  }
  Init(id, DefControl(def), DefPlayerNo(def), DefForce(def), DefGraphic(def), nullptr, 0, offX, offY, w, h, 32, 32,
       DefFacing(def), DefFlying(def), seriesNo);

  if (block) {
    areaHit.Set(0, 0, 0, 0);
    areaAtk.Set(0, 0, 32, 32);
  } else {
    switch (DefHitArea(def)) {
      case 0: {
        const cBoxSize c = CharaContactBox(LoadedStage, bFloat);
        SetHitArea(c.bottom, c.w, c.h);
        break;
      }
      case 1: {
        const cBoxSize c = CharaShotBox(LoadedStage);
        SetHitArea(0, c.w, c.h);
        break;
      }
      case 2: {
        const cBoxSize c = ShotCharaBox(LoadedStage);
        SetHitArea(0, c.w, c.h);
        break;
      }
      case 3: SetHitArea(0, nDispW, nDispH); break;
      default: break;  // no editor writes another choice: the area stays as it was
    }
    const cBoxSize s = CharaShotBox(LoadedStage);
    // Centres the area on the cell, measured from the body's corner: width 20 and nDispOffX 4 give
    // 16 - 10 - 4 = 2.
    areaAtk.Set(16 - (s.w >> 1) - nDispOffX, 16 - (s.h >> 1) - nDispOffY, s.w, s.h);
  }
  // Scaling follows the areas' setup because OnScale multiplies their base values.
  SetScale(DefScale(def), 1);

  bAwake = 0;
  nIconTimer = 0;
  if (carried)
    item = *carried;
  else
    item.item.nGraphic = 0;
  // Choice 1 lifts the vertical range check, 2 the horizontal one and 3 both.
  const int range = DefActiveRange(def);
  bIgnoreRangeX = range == 2 || range == 3;
  bIgnoreRangeY = range == 1 || range == 3;
  bWokenOnce = 0;
  anime.Set(bFloat ? 0 : 1, 1);
  BuildFlows(charDef.Flows, 0, -1);
}

void cStageChara::SetCellPos(int cx, int cy) {
  // Cell numbers don't count the margin, so it is added first: cell 5 with margin 2 starts at
  // pixel 224.
  dX = (cx + ObjScrollX().nMargin) * 32 + nBaseDispOffX + 0.5;
  dY = (cy + ObjScrollY().nMargin) * 32 + nBaseDispOffY;
  AdjustForScale(DefScale(charDef), 1);
  ClampX();
  ClampY();
}

void cStageChara::OnScale(int newScale) {
  if (DefBlockChara(charDef)) {
    for (cHitArea* a : {&areaHit, &areaAtk}) {
      a->nOffX = a->nOffY = 0;
      a->nW = nHitW;
      a->nH = nHitH;
    }
    return;
  }
  for (cHitArea* a : {&areaHit, &areaAtk}) {
    // Working from the base values keeps repeated scale changes from compounding.
    a->nOffX = newScale * a->nBaseOffX;
    a->nOffY = newScale * a->nBaseOffY;
    a->nW = newScale * a->nBaseW;
    a->nH = newScale * a->nBaseH;
  }
}

void cStageChara::UpdateBoxX() {
  const int x = static_cast<int>(dX);
  for (cHitArea* a : {&areaHit, &areaAtk}) {
    a->rc.left = x + a->nOffX;
    // Edges are inclusive: left 104 and width 24 end at 127, and a width of 0 puts right before
    // left.
    a->rc.right = a->rc.left + a->nW - 1;
  }
}

void cStageChara::UpdateBoxY() {
  const int y = static_cast<int>(dY);
  for (cHitArea* a : {&areaHit, &areaAtk}) {
    a->rc.top = y + a->nOffY;
    a->rc.bottom = a->rc.top + a->nH - 1;
  }
}

int cStageChara::ClampX() { return ClampStageX(2); }
int cStageChara::ClampY() { return ClampStageY(2); }
