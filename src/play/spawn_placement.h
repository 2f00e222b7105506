// How spawned and summoned objects are placed: the offset an item definition gives its item, moving
// a placed box and placing one member of a character group.
#pragma once

#include "records/chara.h"
#include "records/item.h"
#include "stage/game_obj.h"
#include "stage/stage_chara.h"

// An item's offset from its cell in pixels, which the item record keeps as its values A and B.
inline int ItemOffsetX(const cEdItem& d) { return d.nValueA; }
inline int ItemOffsetY(const cEdItem& d) { return d.nValueB; }

// Moves the box by (dx, dy), its four edges alike.
inline void ShiftBox(cGameObj& o, double dx, double dy) {
  o.dX += dx;
  o.dRight += dx;
  o.dY += dy;
  o.dBottom += dy;
}

// Member `member` of a character group, its box already at the group's place: moved by the member's
// offset (its start point too, unless the older rule keeps that), then clamped with its screen
// rectangle. False, with nothing clamped, when the member would stand outside the stage.
bool PlaceGroupMember(cStageChara& c, const cEdChara& def, int member);
