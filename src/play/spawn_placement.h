// How spawned and summoned objects are placed: the offset an item definition gives its item, and
// moving a placed box.
#pragma once

#include "records/item.h"
#include "stage/game_obj.h"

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
