// What the stage objects and their commands use of the play scene that runs them: the state they
// read and change (the protagonist, the object lists, the scroll windows, the wait request, the
// current flow) and the few operations of the scene they call. The play scene is this host: it
// holds these members itself and implements the operations by forwarding to its own, so the stage
// objects reach it without knowing the scene, as the code language reaches the game through its
// code host.
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "stage/block_cell.h"
#include "stage/chara_object.h"
#include "stage/effect_object.h"
#include "stage/game_wait.h"
#include "stage/item_object.h"
#include "stage/msg_text.h"
#include "stage/player.h"
#include "stage/scr_fx_state.h"
#include "stage/screen_color.h"
#include "stage/scroll.h"
#include "stage/shot_object.h"
#include "stage/stage_chara.h"

class cEdBlock;
class cEdChara;
class cEdItem;
class cEdShot;

// What a routine run on behalf of the play frame reports: go on, the stage is cleared, the
// protagonist is defeated.
enum eStepResult { kStepGoOn = 0, kStepClear = 1, kStepDefeat = 2 };

constexpr int kUnlimitedLives = 999999;

class cStageHost {
 public:
  virtual ~cStageHost() = default;

  // Protagonist 0 (through the guarded accessor).
  cPlayer& Player();

  // ---- operations of the scene ----
  // 1 when a corner of the box is in a blocking cell or the box overlaps a block character.
  virtual int CheckBlockHit(cChara& obj) = 0;
  // Whether a flow's conditions let it run for the character (latched once held, as the flow says).
  virtual int CheckObjCond(cFlowRun& run, cChara& chara) = 0;
  // Releases the pictures shown by commands.
  virtual void ClearPictures() = 0;
  // Summons at (x, y), the top-left corner of the target cell.
  virtual void SummonChara(std::list<cStageChara>& charas, double x, double y, std::int8_t force, std::int8_t direction,
                           const cEdShot& params, const cEdChara& def, std::int32_t& counter, cChara* summoner) = 0;
  virtual void SummonItem(std::list<cItem>& items, double x, double y, const cEdShot& params, cEdItem& def,
                          std::int32_t& counter) = 0;
  virtual void SummonBlock(double x, double y, const cEdShot& params, const cEdBlock& def) = 0;
  // The protagonist takes an item (its commands run at once): 0, or the commands' result (1 clears
  // the stage).
  virtual int PickUpItem(cItem* item, cPlayer& player) = 0;
  // Runs GameWait as a nested frame loop on the pause thread and returns when it has ended.
  virtual void RunPauseLoop() = 0;
  // The mode manager's game type (4 a replay) and frame rate, which some objects follow.
  virtual std::int32_t GameType() = 0;
  virtual std::int32_t FrameRate() = 0;

  // ---- members of the scene ----
  std::int32_t nPendingResult = 0;  // asked by a command: 1 clear the stage, 2 defeat the protagonist
  cScroll ScrollX;
  cScroll ScrollY;
  std::list<cShot> lstShot;
  std::vector<std::list<cChara*>> vecForceList;     // 8 lists: the characters of each force
  std::vector<std::list<cShot*>> vecShotForceList;  // 8 lists: the shots of each force
  std::list<cMsgText> lstMsgText;
  std::list<cEffectObj> lstEffect;
  std::list<cPictureObj> lstPicture;
  cScrFxState ScrFx;
  cScreenColor ScreenColor;
  cGameWait GameWait;
  std::int32_t bClose = 0;          // the window was closed while a wait ran on the pause thread
  cChara* pCurObj = nullptr;        // the object whose step or triggers run
  cFlowRun* pCurFlowRun = nullptr;  // the flow instance being executed
  cActionElem* pCurElem = nullptr;  // the element being executed
  std::int32_t nStep = 0;           // 1-based tick of this frame
  std::int32_t nTimeLeft = 0;       // seconds, 0..999
  std::int32_t bNoTimeLimit = 0;
  std::int32_t bDefeatCheck = 0;
  std::vector<std::int32_t> vecStageVar;
  std::int32_t nNextCharaId = 0;
  std::int32_t nNextItemId = 0;
  std::int32_t nNextShotId = 0;
  std::int32_t nPlayFrames = 0;
  std::int32_t nNextStageNo = 0;
  std::string sNextStageName;                 // the next stage given by name
  std::int32_t bCombatPass = 0;               // shots are only flagged for erasing while it runs
  std::int32_t nItemMsgChain = 0;             // message chain of an item's command list
  std::vector<cPlayer> vecPlayer;             // the protagonists (one)
  std::list<cStageChara> lstChara;            // characters in creation order
  std::list<cItem> lstItem;                   // items in creation order
  std::vector<cBlockCell> vecBlockCell;       // (rows + 20) x pitch cells, index x + (y << pitch shift)
  std::vector<std::int32_t> vecToggledCells;  // cells the block group fired in mode 2 has toggled
};

// The play scene while game mode 4 is current (null otherwise): the stage objects and commands
// reach the scene through it.
extern cStageHost* lpPlayScene;
