// The command "消滅": characters of a force, shots of a force, or what the acting character summoned
// and fired leave play. Characters are only flagged (their frame step or the defeat check ends
// them); shots are erased at once, or flagged while the combat pass walks the shot lists.
#include <algorithm>
#include <iterator>

#include "shell/guarded_access.h"
#include "stage/action_executors.h"
#include "stage/chara_object.h"
#include "stage/cmd_param.h"
#include "stage/command_impl.h"
#include "stage/shot_object.h"
#include "stage/stage_host.h"

namespace {

constexpr int kVanishDepthLimit = 1000;

void VanishChara(cChara& c, const cChara& actor) {
  if (c.nControl == 1)
    c.bVanish = 1;
  else if (c.nControl == 0)
    c.nHP = 0;
  if (&c != &actor && lpPlayScene) lpPlayScene->bDefeatCheck = 1;
}

// Erases a shot from the list of its force and from the shot list (which destroys it); during the
// combat pass it is only flagged for the pass to erase.
void RemoveShot(cShot& shot) {
  cStageHost* scene = lpPlayScene;
  if (!scene) return;
  if (scene->bCombatPass) {
    shot.nHitFlag = 1;
    return;
  }
  if (!LeaveShotForceList(shot) && shot.nForce >= 0 &&
      static_cast<std::size_t>(shot.nForce) < scene->vecShotForceList.size()) {
    auto& force = scene->vecShotForceList[static_cast<std::size_t>(shot.nForce)];
    auto f = std::find(force.begin(), force.end(), &shot);
    if (f != force.end()) force.erase(f);
  }
  auto node = ShotNode(scene->lstShot, shot);
  if (node != scene->lstShot.end()) scene->lstShot.erase(node);
}

void VanishTree(cChara& c, int depth, int withShots, const cChara& actor) {
  if (depth > kVanishDepthLimit) return;
  // Vanishing only sets flags, so the back-links stay as they are while they are walked.
  for (std::size_t i = 0; i < c.vecLinkedBy.size(); ++i) {
    const cLinkEntry entry = c.vecLinkedBy[i];
    if (entry.nSlot != kSummonerSlot || !entry.pChara || !entry.pChara->bActive) continue;
    if (withShots) RemoveOwnShots(*entry.pChara);
    VanishTree(*entry.pChara, depth + 1, withShots, actor);
    VanishChara(*entry.pChara, actor);
  }
}

}  // namespace

void VanishChildren(cChara& chara, int depth, int withShots) { VanishTree(chara, depth, withShots, chara); }

void RemoveOwnShots(cChara& chara) {
  auto& links = chara.vecShotLinks;
  std::size_t i = 0;
  while (i < links.size()) {
    cShot* shot = links[i].nKind == kSummonerSlot ? dynamic_cast<cShot*>(links[i].pObj) : nullptr;
    if (!shot || !shot->bActive) {
      ++i;
      continue;
    }
    if (lpPlayScene && lpPlayScene->bCombatPass) {
      shot->nHitFlag = 1;
      ++i;
      continue;
    }
    // The entry goes here (the last one takes its place), so the shot's end has none to look for.
    EraseShotLinkAt(links, i);
    if (lpPlayScene && shot->pShooter == &chara) shot->pShooter = nullptr;
    const std::size_t before = links.size();
    RemoveShot(*shot);
    // The shot was also linked to this character as its target: the walk starts again.
    if (links.size() != before) i = 0;
  }
}

void CmdVanishRun(cChara& chara, cEdCmd& cmd) {
  cStageHost* scene = lpPlayScene;
  if (!scene) return;
  const int force = ParamOr0(cmd, 1);
  const bool onScreenOnly = ParamOr0(cmd, 2) == 0;
  switch (ParamOr0(cmd, 0)) {
    case 0:  // "キャラ"
      for (cChara* c : VecAt(scene->vecForceList, force)) {
        if (c && c->bActive && (!onScreenOnly || c->bOnScreen)) VanishChara(*c, chara);
      }
      break;
    case 1: {  // "ショット"
      auto& list = VecAt(scene->vecShotForceList, force);
      for (auto it = list.begin(); it != list.end();) {
        cShot* shot = *it;
        auto next = std::next(it);
        if (shot && shot->bActive && (!onScreenOnly || shot->bOnScreen)) RemoveShot(*shot);
        it = next;
      }
      break;
    }
    case 2:  // "子以下のキャラ"
      VanishChildren(chara, 0, 0);
      break;
    case 3:  // "子のショット"
      RemoveOwnShots(chara);
      break;
    case 4:  // "子以下のキャラと子以下のショット"
      RemoveOwnShots(chara);
      VanishChildren(chara, 0, 1);
      break;
    case 5:  // "子以下のキャラと孫以下のショット"
      VanishChildren(chara, 0, 1);
      break;
    default: break;
  }
}

void CmdVanish(cChara& chara, cActionElem& elem) {
  if (elem.pCmd) CmdVanishRun(chara, *elem.pCmd);
}
