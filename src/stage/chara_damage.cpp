// What a hit does to a character: protection after a hit, the damage of a body or a shot, and the
// triggers the hit fires on both sides.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "records/stage.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/effect_object.h"
#include "stage/shot_hit_fields.h"
#include "stage/shot_object.h"
#include "stage/stage_host.h"
#include "stage/stage_settings.h"
#include "stage/tick_values.h"

namespace {

constexpr std::int8_t kTrigDamaged = 1;
constexpr std::int8_t kTrigImpact = 2;
constexpr std::int8_t kTrigDamageDealt = 18;
constexpr std::int8_t kTrigImpactDealt = 19;

// Frames of the stage times ticks, held within int32.
std::int32_t FramesToTicks(std::int32_t frames) {
  const std::int64_t t = static_cast<std::int64_t>(frames) * TicksPerFrame();
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(t, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The HP change of a hit of this power against this defence: a positive power loses the defence and
// stays within 0..999999; zero or a negative power (which heals) is used as it is.
int HpChangeOfHit(std::int32_t power, std::int32_t defence) {
  std::int64_t damage = power;
  if (damage > 0) damage = std::clamp<std::int64_t>(damage - defence, 0, 999999);
  // The most negative power cannot be negated within int.
  return static_cast<int>(std::min<std::int64_t>(-damage, std::numeric_limits<int>::max()));
}

void AddHitEffect(int number, const cRectD& a, const cRectD& b, int scale) {
  if (number == 0 || !lpPlayScene) return;
  cEffectObj e;
  e.SetupAtHit(number, a, b, scale);
  lpPlayScene->lstEffect.push_back(e);
}

}  // namespace

void cChara::StartInvincible() { nInvincible = FramesToTicks(StageInvincibleFrames(LoadedStage, nControl)); }

void cChara::AddHitImmunity(int attackerId) {
  StartInvincible();
  lstImmunity.push_back({attackerId, FramesToTicks(StageImmunityFrames(LoadedStage, nControl))});
}

void cChara::TickInvincible() {
  if (nInvincible > 0) --nInvincible;
  for (auto it = lstImmunity.begin(); it != lstImmunity.end();) {
    if (--it->nTicks <= 0)
      it = lstImmunity.erase(it);
    else
      ++it;
  }
}

int cChara::IsImmuneTo(int attackerId) const {
  if (nInvincible > 0) return 1;
  for (const cImmunity& e : lstImmunity)
    if (e.nAttackerId == attackerId) return 1;
  return 0;
}

int cChara::TakeBodyHit(cChara& attacker) {
  const int result = AddHp(HpChangeOfHit(attacker.charDef.nPower, charDef.nDefence), 0, 1);
  AddHitEffect(DefBodyHitFx(attacker.charDef), areaHit.rc, attacker.areaHit.rc, DefScale(attacker.charDef));
  StartBodyPush(attacker);
  return result;
}

int cChara::TakeShotHit(cShot& shot) {
  const int result = AddHp(HpChangeOfHit(ShotPower(shot.shot), charDef.nDefence), 0, 1);
  AddHitEffect(ShotHitFx(shot.shot), areaAtk.rc, shot.rcHitArea.rc, ShotSizeFactor(shot.shot));
  StartShotPush(shot);
  return result;
}

void cChara::FireBodyHitTriggers(cChara& attacker) {
  // A summoned character may hit on its summoner's account.
  cChara* credited = attacker.pSummoner && attacker.bCreditSummoner ? attacker.pSummoner : nullptr;
  auto fire = [&](std::int8_t taken, std::int8_t dealt) {
    if (credited) {
      StartFlowsByTrigger(taken, credited, 0);
      credited->StartFlowsByTrigger(dealt, this, attacker.nCreditGroup);
    } else {
      StartFlowsByTrigger(taken, &attacker, 0);
    }
  };
  if (attacker.charDef.nPower != 0) fire(kTrigDamaged, kTrigDamageDealt);
  if (attacker.charDef.nImpact != 0) fire(kTrigImpact, kTrigImpactDealt);
}

void cChara::FireShotHitTriggers(cShot& shot) {
  auto fire = [&](std::int8_t taken, std::int8_t dealt) {
    StartFlowsByTrigger(taken, shot.pShooter, 0);
    if (shot.pShooter && shot.nHitTrig) shot.pShooter->StartFlowsByTrigger(dealt, this, shot.nHitArg);
  };
  if (ShotPower(shot.shot) != 0) fire(kTrigDamaged, kTrigDamageDealt);
  if (ShotImpact(shot.shot) != 0) fire(kTrigImpact, kTrigImpactDealt);
}
