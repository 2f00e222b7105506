// The protagonist: the character the player steers, with its input record, jump and floor state,
// the item contact area and the displays of its hit areas.
#pragma once
#include <cstdint>
#include <list>
#include <vector>

#include "records/command.h"
#include "stage/chara_object.h"

class cInput;

// One display of a hit area of the protagonist.
struct BoxView {
  std::int32_t nType = 0;   // 0 hit box, 1 areaHit, 2 areaItem, 3 areaAtk
  std::int32_t nMode = 0;   // 0 hidden, 1 filled, 2 outline only
  std::int32_t nColor = 0;  // palette index
  std::int32_t nX = 0;      // screen position, recomputed at each draw
  std::int32_t nY = 0;
  std::int32_t nW = 0;
  std::int32_t nH = 0;
  std::int32_t nCycle = 0;  // colour cycle counter 0..31
};

class cPlayer : public cChara {
 public:
  cPlayer() = default;
  cPlayer(const cPlayer& o) : cChara(o) { CopyOwnFields(o); }
  cPlayer& operator=(const cPlayer& o);
  ~cPlayer() override = default;

  void OnScale(int newScale) override;
  void UpdateBoxX() override;
  void UpdateBoxY() override;
  // Scroll follow and stage clamp; the side code of the stage clamp.
  int ClampX() override;
  int ClampY() override;
  int MoveX() override;
  int MoveY() override;
  // One tick of the protagonist's flows: 1 when HP <= 0.
  int FrameStep(int deathOnly) override;
  void Jump(cActionElem& elem) override;

  // Set-up from the protagonist's definition; a size factor of 0 becomes 1 in it.
  void Setup(int id, cEdChara* def, double x, double y, int flag);
  void ApplyPhysicsMode(int mode, int scaled);
  void GetBodyBox(int& offX, int& offY, int& w, int& h) const;
  void BuildBoxViews();
  void CalcScreenRect();
  void SavePrevState() { pFloorBlockPrev = pFloorBlockNow; }
  void SavePrevFacing() { nPrevFacing = nFacing; }
  int NotInContactList(int id) const;
  void RemoveFromContactList(int id);
  // Runs an item's command list on the protagonist; pending changes are written into the list.
  int RunItemCommands(std::vector<cEdCmd>& cmds);
  void PopupIcon(int kind, int number, int sub);
  void Draw(struct DDSURFACEDATA* dst, int layer);
  void DrawSightMask(struct DDSURFACEDATA* dst);

  cInput* lpInput = nullptr;   // input record of the definition's player number
  std::int32_t nJumpHold = 0;  // ticks the jump input has been held in this press
  std::int32_t bJumpArmed = 0;
  std::int32_t bJumpLock = 0;  // standing on a no-jump floor
  double dFloorAccel = 0;      // acceleration unit of the rate floor: 4.0 / m
  std::int32_t bJumpTicked = 0;
  std::int32_t nPrevFacing = 0;
  std::list<std::int32_t> ContactList;  // nId of the touch items areaItem overlaps now
  std::int32_t nFloorKind = 0;          // 3 rate floor, 4 leftward, 5 rightward conveyor
  double dFloorValue = 0;
  std::int32_t nFloorTicks = 0;
  std::int32_t nFloorItemWait = 0;
  cHitArea areaItem;                                    // the item contact area
  std::vector<BoxView> BoxViews;                        // in drawing order
  std::vector<cEdCmd> QueuedFlowCmds;                   // flow changes of picked-up items, until the end of the tick
  std::list<std::vector<std::int32_t>> PendingChanges;  // arrange commands run from items
  // The play frame reads the input as neutral (input lock) or without buttons (button lock) while
  // these are set.
  std::int32_t bInputLock = 0;
  std::int32_t bButtonLock = 0;

 private:
  void CopyOwnFields(const cPlayer& o);
};

// Guarded element access to the hit-area displays.
BoxView& VecAtBoxView(std::vector<BoxView>& views, int i);
