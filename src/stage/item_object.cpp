/*
 * Copies an item member by member; assigning an item to itself changes nothing.
 */
#include "stage/item_object.h"

cItem::cItem() = default;

void cItem::Assign(const cItem& o) {
  if (this == &o) return;
  CopyFrom(o);
  item = o.item;
  bCarried = o.bCarried;
  heldCmds = o.heldCmds;
}
