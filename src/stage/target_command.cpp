// The target slots: setting one keeps the back-link lists of the characters involved consistent,
// and the command "ターゲットの設定" chooses what goes into a slot.
#include <algorithm>
#include <cstdlib>

#include "shell/guarded_access.h"
#include "stage/action_executors.h"
#include "stage/chara_object.h"
#include "stage/cmd_param.h"
#include "stage/command_impl.h"
#include "stage/stage_host.h"
#include "stage/target_search.h"

// Keeps both directions in step: for each filled slot the target's vecLinkedBy holds an entry
// {this, slot}. The old target's entry is removed before the new one is added, so setting the same
// target again moves its entry to the end of the list.
void cChara::SetTarget(int slot, cChara* target, int clear) {
  // A null target empties the slot when clear is set and otherwise leaves it as it was.
  if (!clear && !target) return;
  if (slot < 0 || slot >= kTargetSlots) return;
  // The resize has to come before the reference below is taken, since growing the vector would
  // leave that reference dangling.
  if (vecTarget.size() < static_cast<std::size_t>(kTargetSlots)) vecTarget.resize(kTargetSlots, nullptr);
  cChara*& held = vecTarget[static_cast<std::size_t>(slot)];
  if (held) {
    // The entry includes the slot, so if this character holds the same target in slots 0 and 2,
    // emptying slot 0 keeps the link of slot 2.
    const cLinkEntry entry{this, slot};
    auto& links = held->vecLinkedBy;
    links.erase(std::remove(links.begin(), links.end(), entry), links.end());
    held = nullptr;
  }
  if (!target) return;
  held = target;
  const cLinkEntry entry{this, slot};
  if (std::find(target->vecLinkedBy.begin(), target->vecLinkedBy.end(), entry) == target->vecLinkedBy.end())
    target->vecLinkedBy.push_back(entry);
}

namespace {

// Filled by position from the command's parameters in CmdSetTargetRun; reordering the fields would
// silently swap the conditions.
struct TargetFilter {
  int useCid, cid, useVar, varIndex, value, op, excludeSelf, excludeInvincible, excludeUntouchable, excludeBlock;
};

int CentreX(const cGameObj& o) { return o.rcScreen[0] + (o.nDispW >> 1); }
int CentreY(const cGameObj& o) { return o.rcScreen[1] + (o.nDispH >> 1); }

// The character ID is cut to 8 bits and the variable number to 16, the widths the search takes.
// The searcher's own nId goes along, but counts just when excludeSelf is set.
cChara* NearestOf(cChara& self, const std::list<cChara*>& list, int mode, const TargetFilter& f) {
  return FindNearestTarget(CentreX(self), CentreY(self), list, mode, f.useCid, static_cast<std::int8_t>(f.cid),
                           f.useVar, static_cast<std::int16_t>(f.varIndex), f.value, f.op, f.excludeSelf,
                           f.excludeInvincible, f.excludeUntouchable, f.excludeBlock, self.nId);
}

cChara* FirstOf(cChara& self, const std::list<cChara*>& list, const TargetFilter& f) {
  return FindFirstTarget(list, f.useCid, static_cast<std::int8_t>(f.cid), f.useVar,
                         static_cast<std::int16_t>(f.varIndex), f.value, f.op, f.excludeSelf, f.excludeInvincible,
                         f.excludeUntouchable, f.excludeBlock, self.nId);
}

}  // namespace

// Finds a candidate first and touches the slot afterwards, so a slot can be filled from another
// slot or from itself. The result is 1 when a candidate was found, even if the slot was not
// changed.
int CmdSetTargetRun(cChara& chara, cEdCmd& cmd) {
  auto p = [&cmd](int i) { return ParamOr0(cmd, i); };
  const int slot = p(0);
  const TargetFilter filter{p(9), p(10), p(11), p(12), p(13), p(14), p(5), p(6), p(7), p(8)};
  cChara* found = nullptr;
  switch (p(1)) {
    case 0:  // "主人公"
      if (lpPlayScene && !lpPlayScene->vecPlayer.empty()) found = &lpPlayScene->vecPlayer[0];
      break;
    case 1:  // "自分"
      found = &chara;
      break;
    case 2:  // "最も近いキャラ"
      if (!lpPlayScene) break;
      // With parameter 3 set the search covers the lists of all forces; otherwise parameter 2
      // picks one.
      if (p(3)) {
        int best = 0;
        for (const auto& list : lpPlayScene->vecForceList) {
          if (list.empty()) continue;
          cChara* c = NearestOf(chara, list, p(4), filter);
          if (!c) continue;
          // Same measure as in the search itself: a winner 30 pixels across and 40 down is 70
          // away. The search mode is applied within each force's list, and between the winners
          // this distance alone decides, the earlier force keeping a tie.
          const int d = std::abs(CentreX(*c) - CentreX(chara)) + std::abs(CentreY(*c) - CentreY(chara));
          if (!found || d < best) {
            found = c;
            best = d;
          }
        }
      } else {
        found = NearestOf(chara, VecAt(lpPlayScene->vecForceList, p(2)), p(4), filter);
      }
      break;
    case 3:  // "キャラ（キャラIDで指定）"
      if (!lpPlayScene) break;
      if (p(3)) {
        // The order of the forces decides here: the first list with a match ends the search.
        for (const auto& list : lpPlayScene->vecForceList) {
          found = FirstOf(chara, list, filter);
          if (found) break;
        }
      } else {
        found = FirstOf(chara, VecAt(lpPlayScene->vecForceList, p(2)), filter);
      }
      break;
    case 4:  // "親キャラ"
      found = chara.pSummoner;
      break;
    case 5:  // "子キャラ（最後に召喚したキャラ）"
      // A summoned character stands in its summoner's back-links under kSummonerSlot. New links
      // are appended, so walking from the end meets the latest first; no filter applies.
      for (auto it = chara.vecLinkedBy.rbegin(); it != chara.vecLinkedBy.rend(); ++it) {
        if (it->nSlot == kSummonerSlot && it->pChara) {
          found = it->pChara;
          break;
        }
      }
      break;
    case 6:  // "子キャラ（条件付き。後で召喚したキャラ優先)"
      found = FindLastLinkedTarget(
          chara.vecLinkedBy, kSummonerSlot, p(2), p(3), filter.useCid, static_cast<std::int8_t>(filter.cid),
          filter.useVar, static_cast<std::int16_t>(filter.varIndex), filter.value, filter.op, filter.excludeSelf,
          filter.excludeInvincible, filter.excludeUntouchable, filter.excludeBlock, chara.nId);
      break;
    case 7:
    case 8:
    case 9:
    case 10: {  // "ターゲット1" to "ターゲット4"
      // Choices 7..10 become indexes 0..3; a vector too short for the index counts as no target.
      const std::size_t i = static_cast<std::size_t>(p(1) - 7);
      if (i < chara.vecTarget.size()) found = chara.vecTarget[i];
      break;
    }
    default: break;
  }
  // The two cases differ just when nothing was found: 0 empties the slot, 1 keeps its present
  // target. Any other value leaves the slot alone even after a successful search.
  switch (p(15)) {
    case 0: chara.SetTarget(slot, found, 1); break;  // "ターゲット無し"
    case 1: chara.SetTarget(slot, found, 0); break;  // "ターゲットを変更しない"
    default: break;
  }
  return found ? 1 : 0;
}

void CmdSetTarget(cChara& chara, cActionElem& elem) {
  if (elem.pCmd) CmdSetTargetRun(chara, *elem.pCmd);
}
