// The item: a stage object the protagonist picks up, carrying its own copy of its definition with
// the command list that runs on pick-up.
#pragma once
#include <cstdint>

#include "records/item.h"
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
  // Set-up from a definition; the result of the loop expansion.
  int Setup(int id, const cEdItem& def, int carried);
  // Places the item at a map cell of the authored stage.
  void SetCellPos(int cx, int cy);
  void Draw(struct DDSURFACEDATA* dst, int frozen);

  cEdItem item;               // the item's own definition, command list included
  std::int32_t bCarried = 0;  // belongs to a stage character
};
