// The combat pass of a tick: shots against characters of other forces, bodies against bodies of
// other forces, and shots against shots of other forces.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "play/combat_grid.h"
#include "play/play_scene.h"
#include "records/item.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "shell/window_requests.h"
#include "stage/chara_def.h"
#include "stage/item_object.h"
#include "stage/shot_hit_fields.h"
#include "stage/stage_settings.h"

namespace {

constexpr int kSeHit = 7;
constexpr int kSeDefeatChara = 9;
constexpr std::int8_t kTrigCharaContact = 4;
constexpr std::int8_t kTrigShotContact = 7;
constexpr std::int8_t kTrigAttackHit = 20;
constexpr int kUntouchable = 2;

// bCombatPass holds while the pass walks the lists, on every way out of it: a command run after the
// pass may erase shots at once again.
class CombatPassFlag {
 public:
  explicit CombatPassFlag(std::int32_t& flag) : flag_(flag) { flag_ = 1; }
  ~CombatPassFlag() { flag_ = 0; }
  CombatPassFlag(const CombatPassFlag&) = delete;
  CombatPassFlag& operator=(const CombatPassFlag&) = delete;

 private:
  std::int32_t& flag_;
};

bool IsDefeatResult(int r) { return r == kStepClear || r == kStepDefeat; }

// Shorter lists are walked whole; from about here on a grid pays.
constexpr std::size_t kGridFrom = 8;

const cRectD& BodyArea(const cChara& c) { return c.areaHit.rc; }
const cRectD& ShotArea(const cChara& c) { return c.areaAtk.rc; }

// A force list filed by the grid: its characters in list order and the grid of their boxes.
struct FiledForce {
  std::vector<cChara*> members;
  cBoxGrid grid;
  unsigned made = 0;  // CombatGrids' change count + 1 when made, 0 before

  void Build(const std::list<cChara*>& list, const cRectD& (*area)(const cChara&)) {
    members.assign(list.begin(), list.end());
    std::vector<cRectD> boxes;
    boxes.reserve(members.size());
    for (const cChara* c : members) boxes.push_back(area(*c));
    grid.Build(boxes);
  }
  int PositionOf(const cChara* c) const {
    const auto it = std::find(members.begin(), members.end(), c);
    return it == members.end() ? -1 : static_cast<int>(it - members.begin());
  }
};

// The filed force lists for one combat pass, each made when first asked for. A defeat or an item
// runs commands (death flows, item commands) that may move or add characters: after one, every
// list is filed again before it is used.
class CombatGrids {
 public:
  explicit CombatGrids(cPlayScene& sc) : sc_(sc) {}
  // Force j filed by body or shot area; null when its list is short enough to walk whole.
  FiledForce* Get(std::size_t j, bool bodies) {
    if (j >= kForces || sc_.vecForceList[j].size() < kGridFrom) return nullptr;
    FiledForce& f = (bodies ? body_ : shot_)[j];
    if (f.made != changes_ + 1) {
      f.Build(sc_.vecForceList[j], bodies ? BodyArea : ShotArea);
      f.made = changes_ + 1;
    }
    return &f;
  }
  void CommandsMayRun() { ++changes_; }
  unsigned Changes() const { return changes_; }
  std::vector<int>& Buffer() { return buffer_; }

 private:
  cPlayScene& sc_;
  FiledForce body_[kForces];
  FiledForce shot_[kForces];
  unsigned changes_ = 0;
  std::vector<int> buffer_;
};

// Walks force list j as the whole walk does, but only over the characters whose grid cells `box()`
// shares (the others are skipped by the whole walk without effect): `visit` meets them in list
// order and answers non-zero to end the walk. After a visit that may have run commands the grid is
// made again and the walk goes on behind the character just visited.
template <class BoxOf, class Visit>
int WalkNear(cPlayScene& sc, CombatGrids& grids, std::size_t j, bool bodies, BoxOf box, Visit visit) {
  std::list<cChara*>& list = sc.vecForceList[j];
  FiledForce* filed = grids.Get(j, bodies);
  if (!filed) {
    for (cChara* c : list)
      if (const int r = visit(*c)) return r;
    return 0;
  }
  std::vector<int>& near = grids.Buffer();
  filed->grid.Candidates(box(), near);
  for (std::size_t k = 0; k < near.size(); ++k) {
    cChara* c = filed->members[static_cast<std::size_t>(near[k])];
    const unsigned before = grids.Changes();
    if (const int r = visit(*c)) return r;
    if (grids.Changes() == before) continue;
    filed = grids.Get(j, bodies);
    const int at = filed ? filed->PositionOf(c) : -1;
    if (at < 0) {
      // Not filed any more: the rest of the list behind it, walked whole.
      auto it = std::find(list.begin(), list.end(), c);
      if (it == list.end()) return 0;
      for (++it; it != list.end(); ++it)
        if (const int r = visit(**it)) return r;
      return 0;
    }
    filed->grid.Candidates(box(), near);
    near.erase(near.begin(), std::upper_bound(near.begin(), near.end(), at));
    k = static_cast<std::size_t>(-1);
  }
  return 0;
}

// Unlinks a shot from the force lists and destroys it. A walk over a force list takes the next
// position before the call.
void EraseShot(cPlayScene& sc, cShot* shot) {
  if (!LeaveShotForceList(*shot))
    for (auto& force : sc.vecShotForceList) force.remove(shot);
  auto node = ShotNode(sc.lstShot, *shot);
  if (node != sc.lstShot.end()) EraseShotNode(sc.lstShot, node);
}

bool ShotsTestedThisStep(const cPlayScene& sc) {
  if (StageShotCheckRate(LoadedStage) == 0) return true;
  const int k = sc.nStep - 1;
  if (k < 0 || k >= static_cast<int>(sc.vecStepPattern.size())) return true;
  return sc.vecStepPattern[k] != 0;
}

// The item a shot hands to the protagonist on a hit: the result of its commands.
int HandShotItem(cPlayScene& sc, const cShot& s) {
  if (ShotItemPalette(s.shot) == 0) return 0;
  cEdItem* def = GetEdItem(ShotItemPalette(s.shot), ShotItemIndex(s.shot));
  if (!def) return 0;
  cItem item;
  item.Setup(0, *def, 0);
  // It goes straight to the protagonist: the activity pass never sees it.
  item.bActive = 1;
  return PickUpItem(&item, sc.Player());
}

// One shot against the characters of force j; `usedUp` when it is to go. Non-zero: a result that
// ends the pass.
int ShotAgainstForce(cPlayScene& sc, CombatGrids& grids, cShot& s, std::size_t j, bool onScreenOnly, bool& usedUp) {
  auto visit = [&](cChara& c) -> int {
    if ((onScreenOnly && !c.bOnScreen) || !c.bActive || c.bDying || DefDamageMode(c.charDef) == kUntouchable) return 0;
    if (!c.areaAtk.rc.Overlaps(s.rcHitArea.rc)) return 0;
    if (std::find(s.HitList.begin(), s.HitList.end(), &c) != s.HitList.end()) return 0;
    const bool harmful = ShotHarmful(s.shot);
    if (harmful && c.IsInvincible()) return 0;
    const bool damage = harmful || !SystemData.bCompat763b;

    c.StartFlowsByTrigger(kTrigShotContact, s.pShooter, 0);
    if (s.pShooter && s.nHitTrig) s.pShooter->StartFlowsByTrigger(kTrigAttackHit, &c, s.nHitArg);
    // A harmless shot only touches: it stays and remembers nothing.
    if (!damage) return 0;

    const int defeated = c.TakeShotHit(s);
    c.FireShotHitTriggers(s);
    if (defeated) {
      if (c.nControl != 0) PlaySe(kSeDefeatChara);
      grids.CommandsMayRun();
      const int r = sc.KillChara(c);
      if (IsDefeatResult(r)) return r;
    } else {
      PlaySe(kSeHit);
      if (harmful) c.StartInvincible();
    }

    // A sword hits each character once per swing; a shot goes on only where it pierces.
    const bool pierces = DefBlockChara(c.charDef) ? ShotPiercesBlockCharas(s.shot) : ShotPiercesCharas(s.shot);
    if (!s.bShot || pierces)
      s.HitList.push_back(&c);
    else
      usedUp = true;

    if (ShotItemPalette(s.shot) != 0) grids.CommandsMayRun();
    return HandShotItem(sc, s);
  };
  return WalkNear(
      sc, grids, j, false, [&s]() -> const cRectD& { return s.rcHitArea.rc; }, visit);
}

int ShotsAgainstCharas(cPlayScene& sc, CombatGrids& grids, bool onScreenOnly) {
  const std::size_t forces = std::min(sc.vecShotForceList.size(), sc.vecForceList.size());
  for (std::size_t i = 0; i < forces; ++i) {
    auto& shots = sc.vecShotForceList[i];
    for (std::size_t j = 0; j < forces; ++j) {
      auto& charas = sc.vecForceList[j];
      if (j == i || shots.empty() || charas.empty()) continue;
      for (auto it = shots.begin(); it != shots.end();) {
        cShot& s = **it;
        if (s.nHitFlag || (onScreenOnly && !s.bOnScreen)) {
          ++it;
          continue;
        }
        bool usedUp = false;
        if (const int r = ShotAgainstForce(sc, grids, s, j, onScreenOnly, usedUp)) return r;
        auto next = std::next(it);
        // A shot a command asked to erase meanwhile goes with the sweep.
        if (usedUp && !s.nHitFlag) EraseShot(sc, &s);
        it = next;
      }
    }
  }
  return 0;
}

void SweepErasedShots(cPlayScene& sc) {
  for (auto it = sc.lstShot.begin(); it != sc.lstShot.end();) {
    if (it->nHitFlag) {
      if (!LeaveShotForceList(*it))
        for (auto& force : sc.vecShotForceList) force.remove(&*it);
      it = EraseShotNode(sc.lstShot, it);
    } else {
      ++it;
    }
  }
}

// Trigger 4 on `hit` for touching `other`, or on the summoner's account when `other` hits for it.
void FireContact(cChara& hit, cChara& other) {
  if (other.pSummoner && other.bCreditSummoner) {
    cChara& summoner = *other.pSummoner;
    hit.StartFlowsByTrigger(kTrigCharaContact, &summoner, 0);
    summoner.StartFlowsByTrigger(kTrigAttackHit, &hit, other.nCreditGroup);
  } else {
    hit.StartFlowsByTrigger(kTrigCharaContact, &other, 0);
  }
}

bool HurtsByBody(const cChara& c) { return c.charDef.nPower != 0 || c.charDef.nImpact != 0; }

// The outcome for one side of a body contact: defeat, or immunity against the other side.
int SettleBodyHit(cPlayScene& sc, CombatGrids& grids, cChara& hit, const cChara& other, bool defeated) {
  if (!defeated) {
    hit.AddHitImmunity(other.nId);
    return 0;
  }
  if (hit.nControl != 0) PlaySe(kSeDefeatChara);
  grids.CommandsMayRun();
  const int r = sc.KillChara(hit);
  return IsDefeatResult(r) ? r : 0;
}

int BodyContact(cPlayScene& sc, CombatGrids& grids, cChara& a, cChara& b) {
  const bool hitA = !a.IsImmuneTo(b.nId);
  const bool hitB = !b.IsImmuneTo(a.nId);
  if (hitA) FireContact(a, b);
  if (hitB) FireContact(b, a);

  const bool early = SystemData.bCompat763a != 0;
  const bool damagedA = hitA && HurtsByBody(b);
  int defeatedA = 0, defeatedB = 0;
  if (damagedA) {
    defeatedA = a.TakeBodyHit(b);
    if (early) a.FireBodyHitTriggers(b);
  }
  const bool damagedB = hitB && HurtsByBody(a);
  if (damagedB) {
    defeatedB = b.TakeBodyHit(a);
    if (early) b.FireBodyHitTriggers(a);
  }
  if (!early) {
    if (damagedA) a.FireBodyHitTriggers(b);
    if (damagedB) b.FireBodyHitTriggers(a);
  }
  if (damagedA || damagedB) PlaySe(kSeHit);
  if (damagedA)
    if (const int r = SettleBodyHit(sc, grids, a, b, defeatedA)) return r;
  if (damagedB)
    if (const int r = SettleBodyHit(sc, grids, b, a, defeatedB)) return r;
  return 0;
}

int BodiesAgainstBodies(cPlayScene& sc, CombatGrids& grids, bool onScreenOnly) {
  auto takesNoPart = [onScreenOnly](const cChara& c) {
    return DefBlockChara(c.charDef) || !c.bActive || c.bDying || (onScreenOnly && !c.bOnScreen);
  };
  const std::size_t forces = sc.vecForceList.size();
  for (std::size_t i = 0; i < forces; ++i) {
    for (std::size_t j = i + 1; j < forces; ++j) {
      auto& listA = sc.vecForceList[i];
      auto& listB = sc.vecForceList[j];
      if (listA.empty() || listB.empty()) continue;
      for (cChara* pa : listA) {
        // Tested once: a character defeated during its walk finishes the walk.
        if (takesNoPart(*pa)) continue;
        auto visit = [&](cChara& b) -> int {
          if (takesNoPart(b) || !pa->areaHit.rc.Overlaps(b.areaHit.rc)) return 0;
          return BodyContact(sc, grids, *pa, b);
        };
        if (const int r = WalkNear(
                sc, grids, j, true, [pa]() -> const cRectD& { return pa->areaHit.rc; }, visit))
          return r;
      }
    }
  }
  return 0;
}

// One shot of a pair of forces against one shot of the other: whether the second is destroyed, and
// the first flagged lost.
bool ShotMeetsShot(cShot& s1, bool d1, cShot& s2, bool onScreenOnly, bool& lost) {
  const bool d2 = ShotDestructible(s2.shot) != 0;
  if ((!d1 && !d2) || (onScreenOnly && !s2.bOnScreen) || !s1.Box().Overlaps(s2.Box())) return false;
  if (d1 && d2) {
    const int st1 = ShotStrength(s1.shot), st2 = ShotStrength(s2.shot);
    if (st2 >= st1) lost = true;
    return st2 <= st1;
  }
  if (d1) {
    lost = true;
    return false;
  }
  return true;
}

// The second force's shots of a pair filed by the grid, with the ones destroyed so far; nothing in
// this phase runs commands, so the filing holds for the whole pair.
struct FiledShots {
  std::vector<cShot*> members;
  std::vector<char> gone;
  cBoxGrid grid;
  std::vector<int> near;

  void Build(const std::list<cShot*>& list) {
    members.assign(list.begin(), list.end());
    gone.assign(members.size(), 0);
    std::vector<cRectD> boxes;
    boxes.reserve(members.size());
    for (const cShot* s : members) boxes.push_back(s->Box());
    grid.Build(boxes);
  }
};

void ShotsAgainstShots(cPlayScene& sc, bool onScreenOnly) {
  const std::size_t forces = sc.vecShotForceList.size();
  FiledShots filed;
  for (std::size_t i = 0; i < forces; ++i) {
    for (std::size_t j = i + 1; j < forces; ++j) {
      auto& list1 = sc.vecShotForceList[i];
      auto& list2 = sc.vecShotForceList[j];
      if (list1.empty() || list2.empty()) continue;
      const bool useGrid = list2.size() >= kGridFrom;
      if (useGrid) filed.Build(list2);
      for (auto it1 = list1.begin(); it1 != list1.end();) {
        cShot& s1 = **it1;
        bool lost = false;
        if (!(onScreenOnly && !s1.bOnScreen)) {
          const bool d1 = ShotDestructible(s1.shot) != 0;
          if (useGrid) {
            filed.grid.Candidates(s1.Box(), filed.near);
            for (int k : filed.near) {
              const std::size_t m = static_cast<std::size_t>(k);
              if (filed.gone[m]) continue;
              if (ShotMeetsShot(s1, d1, *filed.members[m], onScreenOnly, lost)) {
                filed.gone[m] = 1;
                EraseShot(sc, filed.members[m]);
              }
            }
          } else {
            for (auto it2 = list2.begin(); it2 != list2.end();) {
              cShot& s2 = **it2;
              auto next2 = std::next(it2);
              if (ShotMeetsShot(s1, d1, s2, onScreenOnly, lost)) EraseShot(sc, &s2);
              it2 = next2;
            }
          }
        }
        // A lost shot may still destroy the rest of the other force's shots; it goes afterwards.
        auto next1 = std::next(it1);
        if (lost) EraseShot(sc, &s1);
        it1 = next1;
      }
    }
  }
}

}  // namespace

int cPlayScene::CombatHits(std::list<cStageChara>& /*charas*/) {
  CombatPassFlag pass(bCombatPass);
  const bool onScreenOnly = StageOnScreenHits(LoadedStage) != 0;
  CombatGrids grids(*this);
  if (ShotsTestedThisStep(*this))
    if (const int r = ShotsAgainstCharas(*this, grids, onScreenOnly)) return r;
  SweepErasedShots(*this);
  if (const int r = BodiesAgainstBodies(*this, grids, onScreenOnly)) return r;
  ShotsAgainstShots(*this, onScreenOnly);
  return kStepGoOn;
}
