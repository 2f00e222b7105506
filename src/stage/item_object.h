// The item: a stage object the protagonist picks up, carrying its own copy of its definition with
// the command list that runs on pick-up.
#pragma once
#include <cstdint>
#include <vector>

#include "records/item.h"
#include "stage/flow_limits.h"
#include "stage/game_obj.h"

class cItem : public cGameObj {
 public:
  cItem();
  cItem(const cItem& o) : cGameObj(o) { Assign(o); }
  cItem& operator=(const cItem& o) {
    if (this != &o) Assign(o);
    return *this;
  }
  ~cItem() override = default;

  void OnScale(int /*newScale*/) override {}
  void AdjustYForScale(int newScale, int oldScale) override;
  void UpdateBoxX() override {}
  void UpdateBoxY() override {}

  // Copies the root part and the item's fields, its definition included.
  void Assign(const cItem& o);
  // Set-up from a definition (a size factor of 0 becomes 1 in it); the result of the loop expansion.
  int Setup(int id, cEdItem& def, int carried);
  // Places the item at a map cell of the authored stage.
  void SetCellPos(int cx, int cy);
  void Draw(struct DDSURFACEDATA* dst, int frozen);

  cEdItem item;               // the item's own definition, command list included
  std::int32_t bCarried = 0;  // belongs to a stage character
  cHeldCmds heldCmds;         // the weight of the unrolled command list
};

class cChara;

// What an item's command runs as, by item-command kind 0..24: each acts on the object with the
// command and returns 0, or non-zero to stop the list (1 clears the stage).
using ItemCmdHandler = int (*)(cChara& obj, cEdCmd& cmd);
extern const std::vector<ItemCmdHandler> ItemCmdHandlers;
// The flow change of an item (and of the protagonist's queue at the end of its tick, now = 1).
void FlowChangeCmd(cChara& obj, const cEdCmd& cmd, int now);
