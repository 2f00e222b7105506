// The character: every stage object with statuses, hit points, flows of commands and hit areas. It
// carries a live copy of its definition (the statuses that commands and expressions change are its
// fields) and around it its targets, flow instances, HP and SP with their gauges, pushes, block
// contacts and jump state, variables, invincibility, timed animations, a character effect and two
// hit areas. Base of the placed character (cStageChara) and the protagonist (cPlayer).
#pragma once
#include <cstdint>
#include <list>
#include <vector>

#include "records/chara.h"
#include "stage/chara_fx_state.h"
#include "stage/flow_limits.h"
#include "stage/flow_run.h"
#include "stage/game_obj.h"
#include "stage/timed_anime.h"

class cBlockCell;
class cEdCond;
class cDrawSrc;
class cInput;
struct INPUTRUN;
struct KeyCursor;
class cItem;
class cShot;
struct DDSURFACEDATA;

constexpr int kTargetSlots = 4;
constexpr int kFlowLetters = 27;  // 0 no letter, 1..26 "A".."Z"
constexpr int kCharaVars = 9;     // 1..8 are "v1".."v8"
constexpr int kSummonerSlot = 4;  // back-link slot of a summoned character

// A character that refers to this one: its target slot 0..3, or 4 as the one this one summoned.
struct cLinkEntry {
  class cChara* pChara = nullptr;
  std::int32_t nSlot = 0;
  bool operator==(const cLinkEntry& o) const { return pChara == o.pChara && nSlot == o.nSlot; }
};

// An object that refers to this character: kind 0 as its target, 4 as its owner.
struct cShotLink {
  cGameObj* pObj = nullptr;
  std::int32_t nKind = 0;
  bool operator==(const cShotLink& o) const { return pObj == o.pObj && nKind == o.nKind; }
};

// An attacker that cannot hit the character again yet.
struct cImmunity {
  std::int32_t nAttackerId = 0;
  std::int32_t nTicks = 0;
};

class cChara : public cGameObj {
 public:
  cChara();
  cChara(const cChara& o);
  cChara& operator=(const cChara& o);
  ~cChara() override;

  // Overrides of the root.
  void AdjustYForScale(int newScale, int oldScale) override;
  void SetScreenCenter(int cx, int cy) override;
  void SetScreenCenterStop(int cx, int cy, cActionElem* elem) override;
  void SetScreenCenterX(int cx) override;
  void SetScreenCenterXStop(int cx, cActionElem* elem) override;
  void SetScreenCenterY(int cy) override;
  void SetScreenCenterYStop(int cy, cActionElem* elem) override;
  // The eight operations characters add, in slot order.
  virtual void Assign(const cChara& o);
  virtual cItem* GetCarriedItem() { return nullptr; }
  virtual int ClampX() { return 0; }
  virtual int ClampY() { return 0; }
  virtual int MoveX() { return 0; }
  virtual int MoveY() { return 0; }
  virtual int FrameStep(int /*mode*/) { return 0; }
  virtual void Jump(cActionElem& /*elem*/) {}

  // ---- set-up, copying, links (character object) ----
  // The set-up the placed character and the protagonist share; cGameObj::Init follows.
  void Setup(const cEdChara* d, double startX, double startY, std::int16_t seriesNo, int extra = 0);
  // Loads the animation sequences of an animation set (unless it is current and force is 0).
  void SetAnimeSet(std::int16_t set, int force);
  // Slot 0 becomes the protagonist; the summoner link is set; back-links are kept unique.
  void SetSummoner(cChara* summoner);
  // HP change: 1 when HP is 0 afterwards. Damage modes other than 0 refuse unforced losses.
  int AddHp(int delta, int force, int showGauge);
  void StartHpTrail(int delta);
  // SP change: 1 when the character has no SP at all (maximum 0 or less).
  int AddSp(int delta, int showGauge);
  void StartSpTrail(int delta);
  // Places the character on a cell of the authored stage.
  void SetCellPos(int cx, int cy);
  void SetCellX(int cx);
  void SetCellY(int cy);
  // Places areaHit in the 32-pixel cell of the picture: centred, or standing on the cell's bottom.
  void SetHitArea(int bottomAlign, int w, int h);
  static int SightRadius(std::int8_t sight);
  static double DecelFromStop(std::int16_t stop);
  // Jump arithmetic: initial speed per tick for a height, rise time.
  double JumpSpeedForHeight(std::int8_t halfCells) const;
  double SpeedForHeight(double pixels) const;
  static int JumpRiseFrames(double speed);
  int JumpRiseTenths(std::int8_t halfCells) const;

  // ---- contacts, pushes and flows ----
  void ApplyGravity();
  int IsStanding() const;
  void LandOnBlock();
  void HitCeiling();
  void LeaveRide(int note);
  void ClearLRUD();
  void SavePrevPos();
  void RestorePrevPos();
  void ApplyImpact(std::int8_t impact, double dirX, double dirY);
  void StartBodyPush(const cChara& attacker);
  void StartShotPush(const cShot& shot);
  void ApplyPushY();
  void DecayPushX();
  void DecayPushY();
  int BuildFlows(const std::vector<cEdFlow>& flows, int insert, int at);
  void RelinkFlows();
  // After flows were added or removed: each instance's place and record again (the elements and key
  // conditions move with their records). Held, it waits until the hold ends: one relink for a
  // tick's flow changes, however many.
  void RelinkFlowPlaces();
  void FlowsMoved();
  void HoldFlowRelink();
  void ReleaseFlowRelink();
  void CopyFlows(const std::vector<cFlowRun>& flows);
  void RemoveFlow(int index);
  // Removes the flows marked in `gone` (by index), in one pass.
  void RemoveFlows(const std::vector<char>& gone);
  // A flow of the character runs its commands inside its start: until it ends, flows are neither
  // removed from nor added to the character's lists (they would move under it).
  bool HasFlowInStart() const;
  int RemoveFlowsByGroup(std::int8_t group);
  void ResetFlowFlags();
  void StartFlows(int trigger) { StartFlowsByTrigger(static_cast<std::int8_t>(trigger), nullptr, 0); }
  void StartFlowsByTrigger(std::int8_t trigger, cGameObj* partner, std::int8_t group);
  int TestFlowKeys(cFlowRun& run);
  // One key condition against the current input states only (no durations, no mirroring).
  static int TestKeyCondNow(const cEdKeyCond& cond, const cInput& input);
  static int FirstHeldDirection(const cInput& input);
  void StartScheduledAnimes();
  // The parts of a frame step that the protagonist and the placed characters share: the start
  // (current object, speeds left by the scroll when `followScroll`, per-tick flags), one step of
  // every running flow (1 when the character is to end at once) and the tidying after the flows.
  void BeginFrameStep(bool followScroll);
  int StepFlows(int dyingPass, bool endOnVanish);
  void EndFrameStep();
  void SetTarget(int slot, cChara* target, int clear);

  // ---- character conditions and key conditions ----
  int TestStatusCond2(const cEdCond& c);
  int TestStatusCond3(const cEdCond& c);
  int TestDistanceCond(const cEdCond& c);
  // Draws the area of a distance condition; 1 when drawn.
  int DrawDistanceCondArea(DDSURFACEDATA* dst, const cEdCond& c, int counter);
  // The key sequence of a flow against protagonist 0's input, with the flow's key slack.
  int MatchKeyConds(const cFlowRun& run, const std::vector<cEdKeyCond*>& keys, int slack);
  // One key condition at the cursor; matched gets the held count the sequence steps back by.
  int MatchKeyStep(const cEdKeyCond& key, KeyCursor& cursor, int& matched);
  static int KeyRunMatches(const INPUTRUN& run, int count, const cEdKeyCond& key, std::int8_t state);
  static int MoveKeyCursor(KeyCursor& cursor, const cInput& input, int frames);

  // ---- approaches and target points (motion helpers) ----
  // The element's velocity towards a point from the display centre; 1 on arrival.
  int ApproachPoint(cActionElem& e, const cChara* target, double toX, double toY, int moverLocked, int arrive);
  int ApproachX(cActionElem& e, const cChara* target, double toX, int moverLocked, int arrive);
  int ApproachY(cActionElem& e, const cChara* target, double toY, int moverLocked, int arrive);
  // Called on the target: its display centre moved by the element's target offsets.
  void TargetPoint(double& x, double& y, const cActionElem& e) const;

  // ---- movement commands: each tick's wanted velocity and facing request ----
  // The element's angle: its step per series number added, mirrored for a right-facing definition.
  void MoveAngle(cActionElem& e, const cEdMove& part) const;
  // The element's target offset in pixels, mirrored per axis for a right-facing definition.
  void MoveTargetOffset(cActionElem& e, const cEdMove& part) const;
  // A direction choice of a movement part as a direction code 2, 3, 6..11 (0 when unknown).
  int ResolveMoveDir(int code, int liveInput, int mapping, int keepDiagonals) const;
  void DirSpeed(cActionElem& e, double s, int code) const;
  void DirAngleSpeed(cActionElem& e, double s, int code, int angle) const;
  void TargetSpeed(cActionElem& e, double s, const cEdMove& part);
  void TurnBackSpeed(cActionElem& e, double s);
  void ApproachSpeed(cActionElem& e, const cChara* target, double toX, double toY, const cEdMove& part);
  void ScreenReturnSpeed(cActionElem& e, double s, int code) const;
  // Adds the tick's velocity (or acceleration under inertia) and takes the facing request; the
  // part's no-move-animation byte.
  std::int8_t ApplyMove(double vx, double vy, int request, cActionElem& e, const cEdMove& part, int force);

  // ---- damage, invincibility and death ----
  void StartInvincible();
  void AddHitImmunity(int attackerId);
  void TickInvincible();
  int IsInvincible() const { return nInvincible > 0; }
  int IsImmuneTo(int attackerId) const;
  int TakeBodyHit(cChara& attacker);
  void FireBodyHitTriggers(cChara& attacker);
  int TakeShotHit(cShot& shot);
  void FireShotHitTriggers(cShot& shot);
  // Defeat: 1 when the stage ends instead of the defeat effect.
  int Die();
  // Removes every reference between this character and other objects.
  void ReleaseLinks();

  // ---- drawing ----
  // The timed animations a flow started: removed; ended (kept, suspended, while they still have
  // frames to show); resumed.
  void RemoveTimedAnimes(int flowId);
  void EndTimedAnimes(int flowId);
  void ResumeTimedAnimes(int flowId);
  // Advances the animations (not while paused) and returns the frame to draw.
  int StepAnime(int paused);
  // The picture row before animation; sets the draw source's blend for the invincible colour.
  int GetBaseRow(cDrawSrc& src);
  // Advances the running character effect without drawing.
  void StepEffect(int paused);
  // The cell at (0, 0) of a work surface: at the character's screen size, or unscaled with the blend.
  void DrawCellToWork(DDSURFACEDATA* work, const cDrawSrc& src);
  void DrawCellToWorkBlend(DDSURFACEDATA* work, const cDrawSrc& src);
  // The HP (which 0) or SP (1) gauge over the character.
  void DrawGauge(DDSURFACEDATA* dst, cGauge& gauge, int which);
  void Draw(DDSURFACEDATA* dst, int paused);
  // Draws a defeated character; 1 when its death display has ended.
  int DrawDying(DDSURFACEDATA* dst, int paused);
  void DrawHpBar(DDSURFACEDATA* dst);
  void DrawSpBar(DDSURFACEDATA* dst);

  std::vector<cChara*> vecTarget;  // "ターゲット1".."ターゲット4"
  cChara* pSummoner = nullptr;     // "親キャラ"
  std::vector<cLinkEntry> vecLinkedBy;
  std::vector<cShotLink> vecShotLinks;
  std::int32_t bCreditSummoner = 0;  // this summoned character's hits count for its summoner
  std::int8_t nCreditGroup = 0;
  cEdChara charDef;  // the live definition: statuses and flows
  std::int32_t nNextFlowId = 0;
  std::vector<cFlowRun> vecFlowRun;
  std::vector<std::int8_t> vecLetterRunning;
  std::vector<std::int8_t> vecLetterStopped;
  std::vector<std::int8_t> vecLetterStarted;
  std::int32_t bLettersChanged = 0;
  std::int32_t bFlowsToDelete = 0;
  cHeldCmds heldCmds;            // the weight of the unrolled commands of charDef's flows
  std::int32_t bRelinkHeld = 0;  // flows added or removed leave the relink for later
  std::int32_t bRelinkDue = 0;   // and some were
  double dStartX = 0;            // position at set-up
  double dStartY = 0;
  std::int32_t bMovedThisFrame = 0;
  double dPushX = 0;  // push speeds in pixels per tick
  double dPushY = 0;
  std::int32_t bPushed = 0;
  double dPrevPushY = 0;
  std::int32_t bMoveDisabled = 0;  // "移動の無効化" until the next frame step
  std::int32_t nWallSide = -1;     // -1 none yet, 0 left, 1 right
  std::int32_t bAirborne = 0;
  std::int32_t bRiseEnded = 0;
  std::int32_t bJumping = 0;
  std::int32_t bCeilingStop = 0;
  std::int32_t nAirTicks = 0;
  cBlockCell* pFloorBlock = nullptr;
  cBlockCell* pFloorBlockNow = nullptr;
  cBlockCell* pFloorBlockPrev = nullptr;
  std::int32_t nCrushGrace = 0;
  std::int32_t bFixScreenX = 0;  // draw at a fixed screen position this frame
  std::int32_t bFixScreenY = 0;
  std::int32_t nFixScreenX = 0;
  std::int32_t nFixScreenY = 0;
  std::int32_t bDying = 0;
  std::int32_t nDyingFrames = 0;
  std::int32_t bTouchLeft = 0;  // block contacts of the current tick
  std::int32_t bTouchRight = 0;
  std::int32_t bTouchUp = 0;
  std::int32_t bTouchDown = 0;
  std::int32_t bRideLeft = 0;
  std::int32_t bRiding = 0;
  std::int32_t pRideChara = 0;  // nId of the block character ridden
  cRectD rcAux;                 // that block character's box
  cRectD rcPrevBox;             // box before the tick's motion
  std::int32_t nHP = 0;
  cGauge gaugeHP;
  std::int32_t nSP = 0;
  cGauge gaugeSP;
  std::vector<std::int32_t> vecVar;
  std::int32_t nInvincible = 0;  // ticks
  std::list<cImmunity> lstImmunity;
  std::list<cTimedAnime> lstTimedAnime;
  cCharaFxState fx;
  std::int32_t bVanish = 0;
  std::int32_t nSightPx = 0;
  cHitArea areaHit;  // body area, against other characters
  cHitArea areaAtk;  // second area, against shots

 private:
  void CopyCharaFields(const cChara& o);
};

// The distance-condition areas of the on-screen characters, when that display is on.
void DrawDistanceCondAreas(DDSURFACEDATA* dst);
