/*
 * Builds, copies and places stage characters, and keeps their links, HP, SP and jump arithmetic.
 * Setup fills a character from a definition, and from then on it works on its own copy in charDef.
 * Both ways of copying end in RelinkFlows, because the flow instances belong to that copy. Links
 * have two sides: a character names its partners and each partner lists it in vecLinkedBy, so a
 * change has to reach both.
 */
#include "stage/chara_object.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "records/database.h"
#include "records/frame_tables.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "stage/chara_def.h"
#include "stage/scroll.h"
#include "stage/stage_chara.h"
#include "stage/stage_host.h"
#include "stage/tick_values.h"

namespace {

// Adds to a counter held within 0..maximum without overflowing on the way.
std::int32_t ClampedAdd(std::int32_t value, std::int32_t delta, std::int32_t maximum) {
  std::int64_t v = static_cast<std::int64_t>(value) + delta;
  // The lower bound comes last, so a negative maximum gives 0.
  if (v > maximum) v = maximum;
  if (v < 0) v = 0;
  return static_cast<std::int32_t>(v);
}

// Expects value to be the new one and counts widths in 50ths of the maximum. With value 30, delta
// -20 and maximum 100, nWidth is 15, dTrail -10 and dTrailStep -1/6. A delta of 0 leaves a running
// trail as it is.
void StartTrail(cGauge& g, int value, int delta, int maximum) {
  if (delta == 0) return;
  g.nFrames = 120;
  // A character without a maximum has no bar to show a change on.
  if (maximum <= 0) {
    g.nWidth = 0;
    g.dTrail = 0;
    g.dTrailStep = 0;
    return;
  }
  g.nWidth = static_cast<std::int32_t>(static_cast<std::int64_t>(value) * 50 / maximum);
  g.dTrail = delta * 50.0 / maximum;
  g.dTrailStep = g.dTrail / 60;
}

}  // namespace

cChara::cChara()
    : vecLetterRunning(kFlowLetters, 0), vecLetterStopped(kFlowLetters, 0), vecLetterStarted(kFlowLetters, 0) {}

cChara::cChara(const cChara& o) : cGameObj(o) {
  CopyCharaFields(o);
  RelinkFlows();
}

cChara& cChara::operator=(const cChara& o) {
  if (this != &o) Assign(o);
  return *this;
}

// Others hold plain pointers to this character, which would dangle if they were not withdrawn
// here.
cChara::~cChara() { ReleaseLinks(); }

void cChara::Assign(const cChara& o) {
  if (this == &o) return;
  cGameObj::CopyFrom(o);
  CopyCharaFields(o);
  RelinkFlows();
}

// A field left out here gets its default in a copy-constructed character but keeps its old value
// in an assigned one, as bMoveDisabled, bRelinkHeld and bRelinkDue do. Targets and links are
// copied as pointers to the same objects.
void cChara::CopyCharaFields(const cChara& o) {
  vecTarget = o.vecTarget;
  pSummoner = o.pSummoner;
  vecLinkedBy = o.vecLinkedBy;
  vecShotLinks = o.vecShotLinks;
  bCreditSummoner = o.bCreditSummoner;
  nCreditGroup = o.nCreditGroup;
  charDef = o.charDef;
  nNextFlowId = o.nNextFlowId;
  vecFlowRun = o.vecFlowRun;
  vecLetterRunning = o.vecLetterRunning;
  vecLetterStopped = o.vecLetterStopped;
  vecLetterStarted = o.vecLetterStarted;
  bLettersChanged = o.bLettersChanged;
  bFlowsToDelete = o.bFlowsToDelete;
  heldCmds = o.heldCmds;
  dStartX = o.dStartX;
  dStartY = o.dStartY;
  bMovedThisFrame = o.bMovedThisFrame;
  dPushX = o.dPushX;
  dPushY = o.dPushY;
  bPushed = o.bPushed;
  dPrevPushY = o.dPrevPushY;
  // bMoveDisabled holds only for the frame step of the character that ran the command.
  nWallSide = o.nWallSide;
  bAirborne = o.bAirborne;
  bRiseEnded = o.bRiseEnded;
  bJumping = o.bJumping;
  bCeilingStop = o.bCeilingStop;
  nAirTicks = o.nAirTicks;
  pFloorBlock = o.pFloorBlock;
  pFloorBlockNow = o.pFloorBlockNow;
  pFloorBlockPrev = o.pFloorBlockPrev;
  nCrushGrace = o.nCrushGrace;
  bFixScreenX = o.bFixScreenX;
  bFixScreenY = o.bFixScreenY;
  nFixScreenX = o.nFixScreenX;
  nFixScreenY = o.nFixScreenY;
  bDying = o.bDying;
  nDyingFrames = o.nDyingFrames;
  bTouchLeft = o.bTouchLeft;
  bTouchRight = o.bTouchRight;
  bTouchUp = o.bTouchUp;
  bTouchDown = o.bTouchDown;
  bRideLeft = o.bRideLeft;
  bRiding = o.bRiding;
  pRideChara = o.pRideChara;
  rcAux = o.rcAux;
  rcPrevBox = o.rcPrevBox;
  nHP = o.nHP;
  gaugeHP = o.gaugeHP;
  nSP = o.nSP;
  gaugeSP = o.gaugeSP;
  vecVar = o.vecVar;
  nInvincible = o.nInvincible;
  lstImmunity = o.lstImmunity;
  lstTimedAnime = o.lstTimedAnime;
  fx = o.fx;
  bVanish = o.bVanish;
  nSightPx = o.nSightPx;
  areaHit = o.areaHit;
  areaAtk = o.areaAtk;
}

// Without a definition charDef stays as it was and HP and SP are 0. The link lists are emptied
// without visiting the partners, so a character still linked needs ReleaseLinks first.
void cChara::Setup(const cEdChara* d, double startX, double startY, std::int16_t seriesNo, int /*extra*/) {
  nSeriesNo = seriesNo;
  vecLinkedBy.clear();
  vecShotLinks.clear();
  vecTarget.assign(kTargetSlots, nullptr);
  pSummoner = nullptr;
  nNextFlowId = 0;
  vecLetterRunning.assign(kFlowLetters, 0);
  vecLetterStopped.assign(kFlowLetters, 0);
  vecLetterStarted.assign(kFlowLetters, 0);
  bLettersChanged = bFlowsToDelete = 0;

  dStartX = startX;
  dStartY = startY;
  dPushX = dPushY = 0;
  bPushed = 0;
  dPrevPushY = 0;
  bMoveDisabled = 0;
  nWallSide = -1;
  bAirborne = 1;
  bRiseEnded = bJumping = bCeilingStop = 0;
  nAirTicks = 0;
  pFloorBlock = pFloorBlockNow = pFloorBlockPrev = nullptr;
  nCrushGrace = 0;
  bFixScreenX = bFixScreenY = nFixScreenX = nFixScreenY = 0;
  bDying = nDyingFrames = 0;
  bTouchLeft = bTouchRight = bTouchUp = bTouchDown = 0;
  // pRideChara is an id, not a pointer, so it can share this chain of zeros.
  bRideLeft = bRiding = pRideChara = 0;
  rcAux.Clear();
  bMovedThisFrame = 0;
  nHP = nSP = 0;
  gaugeHP.Clear();
  gaugeSP.Clear();

  vecVar.assign(kCharaVars, 0);

  if (d) {
    charDef = *d;
    nHP = charDef.nMaxHp;
    nSP = charDef.nMaxSp;
  }

  bVanish = 0;
  bScrollLock = DefScrollSync(charDef);
  nSightPx = SightRadius(charDef.nSight);
  dDecel = DecelFromStop(charDef.nStop);

  ClearSmallState(fx);
  if (DefFxNumber(charDef)) fx.Start(DefFxNumber(charDef), DefFxMode(charDef), DefFxRepeat(charDef));

  nInvincible = 0;
  lstImmunity.clear();

  // charDef already holds this set number, so without force the call would return before loading
  // anything.
  SetAnimeSet(charDef.nAnimeSet, 1);

  lstTimedAnime.clear();
  bCreditSummoner = 0;
  nCreditGroup = 0;
}

void cChara::SetAnimeSet(std::int16_t set, int force) {
  if (!force && set == charDef.nAnimeSet) return;
  charDef.nAnimeSet = set;
  anime.Clear();
  const cDbAnimeSet& entry = VecAt(Database.m_AnimeSet, set);
  anime.Seqs.reserve(entry.Animes.size());
  for (const cDbAnime& a : entry.Animes) {
    std::vector<AnimeFrame> seq;
    seq.reserve(a.Frames.size() + 1);
    for (const cDbAnimeFrame& f : a.Frames) seq.push_back({f.nCell, TenthsToFrames(f.nTime), 1});
    seq.push_back({kAnimeLoop, 0, 1});
    anime.Seqs.push_back(std::move(seq));
  }
  anime.nFrame = 0;
  anime.nTimer = 0;
}

// Old back-links are removed before the pointers are overwritten, as the old partner could not be
// found afterwards. A protagonist who is also the summoner gets two entries, for slots 0 and 4.
void cChara::SetSummoner(cChara* summoner) {
  cChara* protagonist = nullptr;
  if (lpPlayScene && !lpPlayScene->vecPlayer.empty()) protagonist = &lpPlayScene->vecPlayer[0];
  cChara*& first = VecAt(vecTarget, 0);
  // The same for a first target that the protagonist replaces.
  if (first && first != protagonist) {
    auto& links = first->vecLinkedBy;
    links.erase(std::remove(links.begin(), links.end(), cLinkEntry{this, 0}), links.end());
  }
  first = protagonist;
  auto link = [this](cChara* partner, int slot) {
    const cLinkEntry entry{this, slot};
    if (std::find(partner->vecLinkedBy.begin(), partner->vecLinkedBy.end(), entry) == partner->vecLinkedBy.end())
      partner->vecLinkedBy.push_back(entry);
  };
  if (protagonist) link(protagonist, 0);
  // A summoner given up keeps no link to this character, which it would follow once this one is gone.
  if (pSummoner && pSummoner != summoner) {
    auto& links = pSummoner->vecLinkedBy;
    links.erase(std::remove(links.begin(), links.end(), cLinkEntry{this, kSummonerSlot}), links.end());
  }
  pSummoner = summoner;
  if (summoner) link(summoner, kSummonerSlot);
}

int cChara::AddHp(int delta, int force, int showGauge) {
  if (!force && delta <= 0 && DefDamageMode(charDef) != 0) return 0;
  const std::int32_t maximum = charDef.nMaxHp;
  // Cuts a gain to the room left, so that the trail shows the real change: 90 of 100 plus 30
  // becomes 10. HP above the maximum makes this negative and is brought down to the maximum.
  if (delta > 0) delta = static_cast<int>(std::min<std::int64_t>(delta, static_cast<std::int64_t>(maximum) - nHP));
  nHP = ClampedAdd(nHP, delta, maximum);
  if (nHP <= 0) {
    nHP = 0;
    return 1;
  }
  if (showGauge) StartHpTrail(delta);
  return 0;
}

void cChara::StartHpTrail(int delta) { StartTrail(gaugeHP, nHP, delta, charDef.nMaxHp); }

int cChara::AddSp(int delta, int showGauge) {
  const std::int32_t maximum = charDef.nMaxSp;
  if (delta > 0) delta = static_cast<int>(std::min<std::int64_t>(delta, static_cast<std::int64_t>(maximum) - nSP));
  nSP = ClampedAdd(nSP, delta, std::max<std::int32_t>(maximum, 0));
  // A character without SP answers 1; one whose SP has just run out still answers 0.
  if (maximum <= 0) return 1;
  if (showGauge) StartSpTrail(delta);
  return 0;
}

void cChara::StartSpTrail(int delta) { StartTrail(gaugeSP, nSP, delta, charDef.nMaxSp); }

// Half a 32-pixel cell per unit: a sight of 5 gives 80.
int cChara::SightRadius(std::int8_t sight) { return (sight * 32) / 2; }

double cChara::DecelFromStop(std::int16_t stop) { return stop * 0.01 / TicksPerFrameSq(); }

void cChara::SetCellPos(int cx, int cy) {
  SetCellX(cx);
  SetCellY(cy);
}

// Works out the place for scale 1, then shifts it for the real scale. Cell 3 with a margin of 2
// starts at pixel 160, before the display offset.
void cChara::SetCellX(int cx) {
  dX = (cx + ObjScrollX().nMargin) * 32 + nBaseDispOffX + 0.5;
  AdjustXForScale(DefScale(charDef), 1);
  ClampX();
}

void cChara::SetCellY(int cy) {
  dY = (cy + ObjScrollY().nMargin) * 32 + nBaseDispOffY;
  AdjustYForScale(DefScale(charDef), 1);
  // AdjustYForScale returns before its own clamp at scale 1, so this one is needed.
  ClampY();
}

// A growing character moves up and a shrinking one down: from scale 1 to 3 under bScaleByHitBox,
// with nBaseHitH 32, dY drops by 64.
void cChara::AdjustYForScale(int newScale, int oldScale) {
  if (newScale == oldScale) return;
  const int d = newScale - oldScale;
  if (SystemData.bScaleByHitBox)
    dY -= d * nBaseHitH;
  else
    dY = dY - d * nBaseDispH + d * nBaseDispOffY;
  ClampY();
}

void cChara::SetScreenCenter(int cx, int cy) {
  SetScreenCenterX(cx);
  SetScreenCenterY(cy);
}

void cChara::SetScreenCenterStop(int cx, int cy, cActionElem* elem) {
  SetScreenCenter(cx, cy);
  if (elem) elem->dVx = elem->dVy = 0;
}

// Shifts dX by the distance from the current centre, so rcScreen must match dX at the call. With a
// left edge of 100 and a width of 32 the centre is 116, and a cx of 200 adds 84.
void cChara::SetScreenCenterX(int cx) {
  const int c = rcScreen[0] + (nDispW >> 1);
  if (c < cx)
    dX += cx - c;
  else
    dX -= c - cx;
  ClampX();
}

void cChara::SetScreenCenterXStop(int cx, cActionElem* elem) {
  SetScreenCenterX(cx);
  if (elem) elem->dVx = elem->dVy = 0;
}

void cChara::SetScreenCenterY(int cy) {
  const int c = rcScreen[1] + (nDispH >> 1);
  if (c < cy)
    dY += cy - c;
  else
    dY -= c - cy;
  ClampY();
}

void cChara::SetScreenCenterYStop(int cy, cActionElem* elem) {
  SetScreenCenterY(cy);
  if (elem) elem->dVx = elem->dVy = 0;
}

// With display offsets of 0, a 20 by 24 area starts at x 6, and at y 8 when bottom-aligned or 4
// when centred.
void cChara::SetHitArea(int bottomAlign, int w, int h) {
  const int offX = 16 - nDispOffX - w / 2;
  const int offY = bottomAlign ? 32 - nDispOffY - h : 16 - nDispOffY - h / 2;
  areaHit.Set(offX, offY, w, h);
}

// Solves for the upward (negative) speed whose per-tick steps, each shortened by gravity first,
// add up to the height. With g 1 and 10 pixels the root is 9 and v is -5: the steps 4, 3, 2 and 1
// make 10. For nControl 0 the speed is then reduced, by a factor of 0.965 at a stage gravity of 1.
double cChara::SpeedForHeight(double pixels) const {
  const double g = GravityPerTick();
  double v = (-g - std::sqrt(g * (g + 8 * pixels))) * 0.5;
  if (nControl == 0) v *= 0.99 - LoadedStage.dGravity * 0.025;
  return v;
}

double cChara::JumpSpeedForHeight(std::int8_t halfCells) const { return SpeedForHeight(halfCells * 16.0); }

// Counts in ticks: a speed of -5 with g 1 and 4 ticks per frame gives 9. The result is capped
// before the cast, because converting a double beyond the int range is undefined.
int cChara::JumpRiseFrames(double speed) {
  const double g = GravityPerTick();
  const int m = TicksPerFrame();
  // Without gravity a jump never stops rising: count one frame's worth instead of dividing by 0.
  if (!(g > 0)) return m;
  const double t = m - speed / g;
  if (t >= 2147483647.0) return 2147483647;
  return static_cast<int>(t);
}

int cChara::JumpRiseTenths(std::int8_t halfCells) const {
  // Keeps the division below from dividing by 0. Six frames make a tenth, and the 1 added covers
  // the started one: 30 frames give 6.
  const int m = TicksPerFrame() > 0 ? TicksPerFrame() : 1;
  return (JumpRiseFrames(JumpSpeedForHeight(halfCells)) / m) / 6 + 1;
}

// The links and the force list point into the node, so both are cleared before it is destroyed.
// The force is read from the live definition, so the character must be listed under its current
// one. Returns the next node, so a loop can go on from there.
std::list<cStageChara>::iterator EraseCharaNode(std::list<cStageChara>& list, std::list<cStageChara>::iterator node) {
  node->ReleaseLinks();
  if (lpPlayScene) {
    auto& force = VecAt(lpPlayScene->vecForceList, DefForce(node->charDef));
    auto f = std::find(force.begin(), force.end(), static_cast<cChara*>(&*node));
    if (f != force.end()) force.erase(f);
  }
  return list.erase(node);
}
