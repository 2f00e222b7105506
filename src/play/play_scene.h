// The play scene, game mode 4: the screen in which a stage is played. It owns the scroll windows, the
// objects of the running stage and the wait request, and runs eight states: fade-in, start banner,
// play, pause menu, stage clear, miss menu, game over and fade-out. Its play state runs m ticks of
// every object per displayed frame and then draws the field.
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "play/scene.h"
#include "records/small_records.h"
#include "stage/stage_host.h"

class cInput;
class cSaveData;
class cStage;
class cStageSub;

enum ePlayState {
  kPlayFadeIn = 0,
  kPlayReady = 1,
  kPlayPlaying = 2,
  kPlayPause = 3,
  kPlayClear = 4,
  kPlayMissMenu = 5,
  kPlayGameOver = 6,
  kPlayFadeOut = 7,
};

constexpr int kForces = 8;
constexpr int kGroupSwitches = 60;
constexpr int kRankValues = 5;

// The play scene is the host of the stage objects (stage/stage_host.h): the members they share
// are the host's, and its operations forward to the scene's own.
class cPlayScene final : public cScene, public cStageHost {
 public:
  cPlayScene();
  ~cPlayScene() override;

  void Update() override;
  void Init() override;
  void FadeIn() override;
  void FadeOut() override;

  // ---- the states (play scene and its states) ----
  void StateReady();
  void StatePlay();
  void StatePause();
  void StateClear();
  void StateMissMenu();
  void StateGameOver();
  // Entry into play from another game mode, before the life is taken.
  void BeginPlay();
  // Takes a life: 1 when one could be taken (or none need be), 0 when none is left.
  int LoseLife(cSaveData& save);
  // Draws the protagonist and resolves a miss once its death has been shown.
  void DrawPlayer(int frozen);
  // After the protagonist's death: the replay again, game over, the miss menu or the stage again.
  void ResolveMiss();
  // Acts on a step result of 1 or 2 (stage clear, protagonist defeated); true when the frame ends.
  bool HandleStepResult(int result);
  // The protagonist is defeated: sound 8 and its death, or the clear when its death flows clear.
  void DefeatPlayer();
  // A character's frame step reported it defeated: DefeatChara and what follows by the system
  // data's switch; moves `it` on; true when the frame ends.
  bool StepDefeat(std::list<cStageChara>::iterator& it);
  // After a character's moves: its defeat (before a vanish), its removal or the push decay; moves `it`
  // on; false when the frame ends.
  bool MovedCharaOutcome(std::list<cStageChara>::iterator& it, bool defeated, bool vanish);
  // Removes a character: releases its links, unlinks it from its force list and destroys it.
  std::list<cStageChara>::iterator RemoveChara(std::list<cStageChara>::iterator it);
  // A character kept at the end of lstChara: a block character joins vecBlockChara.
  void IndexBlockChara(cStageChara& chara);

  // ---- the host's operations that forward to the scene's own functions ----
  int PickUpItem(cItem* item, cPlayer& player) override;
  void RunPauseLoop() override;
  std::int32_t GameType() override;
  std::int32_t FrameRate() override;

  // ---- stage set-up ----
  void SetStage(int bLoadStage, int bFirst);

  // ---- drawing of the field and the heads-up display ----
  void Draw(int advance, int frozen, int tick, int hint);
  int DrawChara(cStageChara& chara, int frozen);
  void ScrollBgLayers();
  void DrawBgLayers(DDSURFACEDATA* dst, int pass);
  void DrawBlocks(DDSURFACEDATA* dst, int layer);
  void DrawPictures(DDSURFACEDATA* dst, int pass, int frozen);
  void DrawHud(DDSURFACEDATA* dst);
  void DrawTime(DDSURFACEDATA* dst, int tick);
  void DrawScreenColor(int frozen);
  void BuildShotSheets();
  void LoadCharaBitmaps();
  void LoadSwordBitmaps();
  void LoadEffectBitmaps();
  void ClearPictures() override;
  void ClearMsgSurfaces();

  // ---- screen effects ----
  // Runs the running screen effect over the finished field for one frame.
  void PlayScrEffect(int frozen);
  // The handlers by effect kind 0..13: 1 when the effect has ended.
  int ScrFxNone(int frozen);
  int ScrFxMove(int frozen);
  int ScrFxShakeX(int frozen);
  int ScrFxShakeY(int frozen);
  int ScrFxSplitX(int frozen);
  int ScrFxSplitY(int frozen);
  int ScrFxWaveX(int frozen);
  int ScrFxWaveY(int frozen);
  int ScrFxBlink(int frozen);
  int ScrFxRotate(int frozen);
  int ScrFxCircle(int frozen);
  int ScrFxZoom(int frozen);
  int ScrFxLens(int frozen);
  int ScrFxMosaic(int frozen);

  // ---- waits and the stage clear ----
  void BeginStageClear();
  void TallyClear();
  void RegisterRanking();
  int StageClearResult();
  // The path of the next stage file of the series (1), or an empty name (0).
  int NextStageName(std::string& name, int number);
  // 1 when the series has no next stage file for that number.
  int IsLastStage(int number);

  // ---- play helpers ----
  int CheckPauseKey();
  void UpdateActivity();
  int CountTimeLimit(int change);
  void CountElapsedTime();
  int CheckCharaCond(cChara& chara);
  int CheckItemCond(cItem& item);
  int CheckObjCond(cFlowRun& run, cChara& chara) override;

  // ---- block hit tests ----
  int HitBlocksX(cChara& obj);
  int HitBlocksY(cChara& obj);
  int RecheckBlocksX(cChara& obj);
  int RecheckBlocksY(cChara& obj);
  int ClampToViewX(cPlayer& player);
  int ClampToViewY(cPlayer& player);
  int ApplyGroundEffect(cPlayer& player);
  int TakeGroundItem(cPlayer& player);
  // Cell indices into vecBlockCell: along one edge (vertical when x1 = x2, horizontal when y1 = y2),
  // under the feet of a player-controlled object, and the strongest corner of a cell span.
  int EdgeCell(const cChara& obj, int x1, int y1, int x2, int y2);
  int GroundCell(const cChara& obj);
  int CornerCell(int left, int top, int right, int bottom, int force);
  int HitBlockLeft(cChara& obj);
  int HitBlockRight(cChara& obj);
  int HitBlockUp(cChara& obj);
  int HitBlockDown(cChara& obj);
  // 1 when a corner of the box is in a blocking cell or the box overlaps a block character.
  int CheckBlockHit(cChara& obj) override;
  int TouchesBlockChara(const cChara& obj, const std::list<cStageChara>& charas);
  // Pulls a walker that just left a floor effect or changed floor blocks down onto the floor.
  void SnapToGround(cChara& obj);

  // ---- summons (spawning objects): (x, y) is the top-left corner of the target cell ----
  void SummonChara(std::list<cStageChara>& charas, double x, double y, std::int8_t force, std::int8_t direction,
                   const cEdShot& params, const cEdChara& def, std::int32_t& counter, cChara* summoner) override;
  void SummonItem(std::list<cItem>& items, double x, double y, const cEdShot& params, cEdItem& def,
                  std::int32_t& counter) override;
  void SummonBlock(double x, double y, const cEdShot& params, const cEdBlock& def) override;

  // ---- combat hits, block characters, riding and pick-up ----
  int CombatHits(std::list<cStageChara>& charas);
  int KillChara(cChara& chara);
  int DefeatChara(cChara& chara);
  int DefeatCheck();
  int HitBlockCharas(cChara& obj, std::list<cStageChara>& charas);
  void PushOut(cChara& obj, std::list<cStageChara>& charas, int axis);
  int TouchesOtherBlockChara(cChara& obj, std::list<cStageChara>& charas, int excludedId);
  int IsOnRideChara(cChara& obj);
  cStageChara* FindBlockCharaUnder(cChara& obj);
  int IsSqueezed(cChara& obj, const cRectD& entryBox);
  int RideFollow(cChara& rider, std::list<cStageChara>& charas);
  int ItemContact(cPlayer& player);

  // ---- spawning objects ----
  // The characters and items placed on the map (the ID counters start from where they stand).
  void SpawnFromMap();
  // A placed character entry and its clones at a map cell, carrying a copy of `carried` if given.
  void SpawnMapChara(std::list<cStageChara>& list, int cx, int cy, std::int32_t& counter, const cEdChara& entry,
                     const cItem* carried);
  void SpawnMapItem(std::list<cItem>& list, int cx, int cy, std::int32_t& counter, const cEdItem& entry);
  // Gives the objects a new block covers a crush grace; 1 when the placement must be undone.
  int CheckSummonOverlap(int cell, int cx, int cy, const cEdShot& params);

  // Members, in the order the scene declares them (those the stage objects share are the host's).
  std::int32_t nResumeState = 0;  // where the pause menu returns to
  std::int32_t nResumeSubState = 0;
  std::int32_t nPlayerCount = 0;
  std::int32_t nStepTotal = 0;
  std::vector<std::int32_t> vecStepPattern;  // per tick: shots are tested against characters
  std::int32_t nElapsedFrames = 0;
  std::int32_t nElapsedTime = 0;  // 1/100 s, at most 599999
  std::int32_t nBannerTimer = 0;
  std::int32_t nBanner2Timer = 0;
  std::int32_t nRandSeed = 0;
  std::int32_t bWaitRelease = 0;  // buttons read as 0 until all are released
  std::vector<std::uint8_t> vecGroupSwitch;
  std::int32_t nFpsCopy = 0;
  std::int32_t bCullChara = 0;
  std::int32_t bCullBlockChara = 0;
  std::int32_t bCullItem = 0;
  std::int32_t bRankIn = 0;
  std::vector<std::int32_t> vecRank;  // rank reached in each table, -1 none
  std::vector<std::int32_t> vecRankValue;
  std::int32_t bRegistered = 0;
  std::int32_t bShowHud = 0;
  std::vector<cCmdEntry> vecPauseMenu;

  // Members of the stage clear, the spawning, the combat pass and the item commands.
  std::string sRegName;  // registration name for the rankings
  // The block characters of lstChara in its order: the block-character tests of every other
  // character walk only these.
  std::vector<cStageChara*> vecBlockChara;

 private:
  // ---- the phases of a frame of play, in their order; true when the frame ends there ----
  // The window's close, the pause key or a replay to save leave the play state.
  bool LeavePlayOnRequest();
  // The first player's input of the frame: from the replay (true when it has ended and the stage
  // starts again) or from the devices, recorded for a replay.
  bool ReadFrameInput(cPlayer& player);
  bool ReadReplayInput(cInput& in);
  void ReadLiveInput(cPlayer& player, cInput& in);
  // The elapsed time and the time limit, whose end defeats the protagonist.
  bool CountPlayTime(cPlayer& player);
  // The flow flags and the screen-fixing flags that hold for one frame.
  void ResetFrameFlags(cPlayer& player);
  // One tick of every object, `tick` counted from 1.
  bool RunTick(cPlayer& player, int tick);
  // Characters and items whose life runs out are removed.
  void ExpireLifetimes();
  // Invincibility counts down, the touch flags clear and the last tick's positions are kept.
  void BeginObjectsTick(cPlayer& player);
  bool StepBlockCharas();
  // The protagonist's flows, its pending results, the floor's effect and its ride, then its moves.
  bool StepProtagonist(cPlayer& player);
  // The moves against the view and the blocks; every crush defeats the protagonist.
  bool MoveProtagonist(cPlayer& player);
  bool StepOtherCharas();
  void StepShots(int tick);
  // Characters and items that left their allowed area are removed.
  void CullOutOfRange();
  // Items on the floor, the combat hits and the items touched.
  bool TakeContacts(cPlayer& player);

  // ---- the phases of the stage set-up, in their order ----
  void ClearLastAttempt();
  void SeedStageRandom();
  void SetUpScrolls(const cStage& stage);
  void BuildBlockMap(const cStage& stage);
  void SetUpProtagonist(cStage& stage);
  void CentreViewOn(cPlayer& player);
  void JoinForceLists(cPlayer& player);
  // Culling is on for the kinds whose allowed area has a side set.
  void DecideCulling(const cStage& stage);
  // Texts, effects, the screen effect and colour, the wait and the pictures of the last attempt go.
  void ClearScreenState();
  void ResetStageTimers(const cStage& stage);
  void ResetStageProgress();
  void ClearSummoners(cPlayer& player);
  void RunStageStartFlows(cPlayer& player);
};

// The protagonist takes an item (from the item list, a shot, a floor block or a defeated carrier):
// its icon, its sound and its commands; the result of the commands (1 clears the stage).
int PickUpItem(cItem* item, cPlayer& player);

// Zeroes the five values a stage offers to the rankings.
void ResetStageCounters(cSaveData& save);
// The main window's close request while a wait runs: sets bClose of the play scene.
void InstallPlayServices();
