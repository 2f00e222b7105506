/*
 * Picks characters to aim at by walking a force list or a vector of links and testing each
 * candidate with one shared Filter. The nearest search compares display centres and may walk its
 * list twice, while the other two stop at the first match in their direction. The nearest search
 * also demands an active character, a test the others do not make. Null means that nobody
 * qualified.
 */
#include "stage/target_search.h"

#include <cstdlib>

#include "records/stage.h"
#include "shell/guarded_access.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/compare_op.h"

namespace {

// Built by position from the long argument lists below, so fields and arguments must stay in the
// same order. A value such as cid, varIndex or excludeId has no effect while its switch is 0.
struct Filter {
  int useCid;
  std::int8_t cid;
  int useVar;
  std::int16_t varIndex;
  int value;
  int op;
  int excludeIdOn;
  int excludeInvincible;
  int excludeUntouchable;
  int excludeBlock;
  int excludeId;

  // Every enabled condition must hold, and a dying character is refused whatever the switches say.
  bool Passes(cChara& c) const {
    if (useCid && c.charDef.nCid != cid) return false;
    if (c.bDying) return false;
    if (excludeIdOn && c.nId == excludeId) return false;
    if (excludeInvincible && DefDamageMode(c.charDef) == 1) return false;
    if (excludeUntouchable && DefDamageMode(c.charDef) == 2) return false;
    if (excludeBlock && DefBlockChara(c.charDef)) return false;
    if (useVar) {
      // An operator outside 0..7 rejects the character instead of dropping the variable test.
      if (op < 0 || op > 7) return false;
      // The character's variable is the left side of the comparison and the given value the right.
      if (!CompareByOp(VecAt(c.vecVar, varIndex), value, op)) return false;
    }
    return true;
  }
};

// Halves are cut down to whole pixels: a left edge of 100 and a width of 33 give a centre of 116.
int Distance(const cChara& c, int cx, int cy) {
  const int x = c.rcScreen[0] + (c.nDispW >> 1);
  const int y = c.rcScreen[1] + (c.nDispH >> 1);
  return std::abs(x - cx) + std::abs(y - cy);
}

// The nearest candidate that passes the filters and is active, on screen or off screen as asked
// (onScreen -1: either).
cChara* Nearest(int cx, int cy, const std::list<cChara*>& list, const Filter& f, int onScreen) {
  cChara* best = nullptr;
  int bestDistance = 0;
  for (cChara* c : list) {
    if (!c || !c->bActive || !f.Passes(*c)) continue;
    if (onScreen == 1 && !c->bOnScreen) continue;
    if (onScreen == 0 && c->bOnScreen) continue;
    const int d = Distance(*c, cx, cy);
    // The strict comparison keeps the earlier candidate on a tie.
    if (!best || d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

bool OnScreenHitsOnly() { return LoadedStage.nPlaySetting94 != 0; }

cChara* FindNearestTarget(int cx, int cy, const std::list<cChara*>& list, int mode, int useCid, std::int8_t cid,
                          int useVar, std::int16_t varIndex, int value, int op, int excludeIdOn, int excludeInvincible,
                          int excludeUntouchable, int excludeBlock, int excludeId) {
  const Filter f{
      useCid,       cid,      useVar, varIndex, value, op, excludeIdOn, excludeInvincible, excludeUntouchable,
      excludeBlock, excludeId};
  switch (mode) {
    case kSearchOnScreen: return Nearest(cx, cy, list, f, 1);
    case kSearchAll: return Nearest(cx, cy, list, f, -1);
    default: {
      // The second pass runs just when the first finds nobody, so a character on screen 500 pixels
      // away beats one off screen at 10.
      cChara* c = Nearest(cx, cy, list, f, 1);
      return c ? c : Nearest(cx, cy, list, f, 0);
    }
  }
}

cChara* FindNearestFrom(int cx, int cy, const std::list<cChara*>& list) {
  // The single 1 is excludeUntouchable; invincible characters can still be chosen, and nobody is
  // left out by ID.
  return FindNearestTarget(cx, cy, list, OnScreenHitsOnly() ? kSearchOnScreen : kSearchOnScreenFirst, 0, 0, 0, 0, 0, 0,
                           0, 0, 1, 0, 0);
}

cChara* cGameObj::FindNearestToCentre(const std::list<cChara*>& list) const {
  return FindNearestFrom(rcScreen[0] + (nDispW >> 1), rcScreen[1] + (nDispH >> 1), list);
}

cChara* FindFirstTarget(const std::list<cChara*>& list, int useCid, std::int8_t cid, int useVar, std::int16_t varIndex,
                        int value, int op, int excludeIdOn, int excludeInvincible, int excludeUntouchable,
                        int excludeBlock, int excludeId) {
  const Filter f{
      useCid,       cid,      useVar, varIndex, value, op, excludeIdOn, excludeInvincible, excludeUntouchable,
      excludeBlock, excludeId};
  for (cChara* c : list)
    if (c && f.Passes(*c)) return c;
  return nullptr;
}

cChara* FindLastLinkedTarget(const std::vector<cLinkEntry>& links, int kind, int force, int anyForce, int useCid,
                             std::int8_t cid, int useVar, std::int16_t varIndex, int value, int op, int excludeIdOn,
                             int excludeInvincible, int excludeUntouchable, int excludeBlock, int excludeId) {
  const Filter f{
      useCid,       cid,      useVar, varIndex, value, op, excludeIdOn, excludeInvincible, excludeUntouchable,
      excludeBlock, excludeId};
  // Walks from the end, where SetTarget appends its links, so the latest match wins.
  for (auto it = links.rbegin(); it != links.rend(); ++it) {
    cChara* c = it->pChara;
    if (it->nSlot != kind || !c) continue;
    // The force is ignored when anyForce is set.
    if (!anyForce && c->nForce != force) continue;
    if (f.Passes(*c)) return c;
  }
  return nullptr;
}
