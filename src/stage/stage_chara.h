// The placed character: a character spawned from the stage map or summoned, with the item it
// carries and its activity-range and wake state.
#pragma once
#include <cstdint>
#include <list>
#include <vector>

#include "stage/chara_object.h"
#include "stage/item_object.h"

class cStageChara : public cChara {
 public:
  cStageChara() = default;
  cStageChara(const cStageChara& o) : cChara(o) { CopyOwnFields(o); }
  cStageChara& operator=(const cStageChara& o);
  ~cStageChara() override = default;

  void OnScale(int newScale) override;
  void UpdateBoxX() override;
  void UpdateBoxY() override;
  cItem* GetCarriedItem() override { return &item; }
  int ClampX() override;
  int ClampY() override;
  // One tick of motion: side code 0, 1, 2 or 4 (4: vanish).
  int MoveX() override;
  // One tick of motion: side code; 7 defeated, 8 vanish.
  int MoveY() override;
  // One tick of the flows: 1 when the character is to end.
  int FrameStep(int dyingPass) override;
  void Jump(cActionElem& elem) override;

  void Setup(int id, cEdChara& def, const cItem* carried, double startX, double startY, std::int16_t seriesNo,
             int extra = 0);
  void SetCellPos(int cx, int cy);
  int TestActiveRange(std::vector<std::uint8_t>& switches);
  int TestWake(std::vector<std::uint8_t>& switches);
  void DrawBlinkMark(struct DDSURFACEDATA* dst);

  std::int32_t bInRange = 0;
  std::int32_t bAwake = 0;      // woken in this tick
  cItem item;                   // the carried item; bCarried only when one was given at set-up
  std::int32_t nIconTimer = 0;  // carried-item icon, 0..96
  std::int32_t bIgnoreRangeX = 0;
  std::int32_t bIgnoreRangeY = 0;
  std::int32_t bWokenOnce = 0;

 private:
  void CopyOwnFields(const cStageChara& o);
};

// Removes a placed character from the play scene's lists and destroys it; the node that followed.
std::list<cStageChara>::iterator EraseCharaNode(std::list<cStageChara>& list, std::list<cStageChara>::iterator node);
