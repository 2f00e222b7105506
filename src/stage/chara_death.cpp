// The defeat of a character (its death flows, its score, its carried item, its death effect) and
// the release of every reference between it and other objects.
#include <algorithm>
#include <cstdint>

#include "records/save_data.h"
#include "shell/guarded_access.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/item_object.h"
#include "stage/shot_object.h"
#include "stage/stage_host.h"

namespace {

constexpr int kTrigDeath = 3;
constexpr int kDeathFlowsOnly = 1;
constexpr std::int32_t kScoreMax = 999999;

}  // namespace

int cChara::Die() {
  // The flows of the defeat act before the character goes.
  StartFlows(kTrigDeath);
  FrameStep(kDeathFlowsOnly);

  const std::int64_t score = static_cast<std::int64_t>(SaveData.nScore) + charDef.nScore;
  SaveData.nScore = static_cast<std::int32_t>(std::clamp<std::int64_t>(score, 0, kScoreMax));

  int taken = 0;
  cItem* carried = GetCarriedItem();
  if (carried && carried->bCarried && lpPlayScene && !lpPlayScene->vecPlayer.empty())
    taken = lpPlayScene->PickUpItem(carried, lpPlayScene->Player());

  if ((lpPlayScene && lpPlayScene->nPendingResult == kStepClear) || taken == kStepClear) return 1;

  ReleaseLinks();
  bDying = 1;
  // Effect 0 is none: the death display then ends at once, without a template to copy.
  if (DefDefeatFx(charDef))
    fx.Start(DefDefeatFx(charDef), DefDefeatFxMode(charDef), 0);
  else
    ClearSmallState(fx);
  return 0;
}

void cChara::ReleaseLinks() {
  // Characters that target this one or were summoned by it.
  for (const cLinkEntry& link : vecLinkedBy) {
    cChara* other = link.pChara;
    if (!other) continue;
    if (link.nSlot == kSummonerSlot) {
      if (other->pSummoner == this) other->pSummoner = nullptr;
    } else if (link.nSlot >= 0 && link.nSlot < static_cast<int>(other->vecTarget.size())) {
      if (other->vecTarget[link.nSlot] == this) other->vecTarget[link.nSlot] = nullptr;
    }
  }
  vecLinkedBy.clear();

  auto unlinkFrom = [this](cChara* other, int slot) {
    auto& links = other->vecLinkedBy;
    links.erase(std::remove(links.begin(), links.end(), cLinkEntry{this, slot}), links.end());
  };
  for (std::size_t j = 0; j < vecTarget.size(); ++j) {
    if (!vecTarget[j]) continue;
    unlinkFrom(vecTarget[j], static_cast<int>(j));
    vecTarget[j] = nullptr;
  }
  if (pSummoner) {
    unlinkFrom(pSummoner, kSummonerSlot);
    pSummoner = nullptr;
  }

  // Shots aiming at this character or fired by it.
  for (const cShotLink& link : vecShotLinks) {
    auto* shot = static_cast<cShot*>(link.pObj);
    if (!shot) continue;
    if (link.nKind == 0 && shot->pTarget == this) shot->pTarget = nullptr;
    if (link.nKind == kSummonerSlot && shot->pShooter == this) shot->pShooter = nullptr;
  }
  vecShotLinks.clear();
}
