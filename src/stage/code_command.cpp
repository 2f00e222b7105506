// The command "コードの実行" and the game it works on: the language gets the characters' fields and
// the play scene's values by reference from cPlayCodeHost.
#include "draw/standard_surfaces.h"
#include "records/stage.h"
#include "stage/action_executors.h"
#include "stage/chara_object.h"
#include "stage/command_impl.h"
#include "stage/play_code_host.h"
#include "stage/rand_range.h"
#include "stage/run_code.h"
#include "stage/sight_mask.h"
#include "stage/stage_host.h"

namespace {

// Values the language may be handed when no play scene is there (code run outside play); what is
// written to them is dropped.
struct cNoScene {
  std::int32_t nTimeLeft = 0;
  std::vector<std::int32_t> vecStageVar;
};
// The static object outlives the call, so references handed out from it stay valid.
cNoScene& NoScene() {
  static cNoScene none;
  return none;
}

}  // namespace

// Gives null for a missing character or a slot outside the list, so a caller can tell that there
// is no target.
cChara* cPlayCodeHost::Target(cChara* chara, int slot) {
  if (!chara || slot < 0 || static_cast<std::size_t>(slot) >= chara->vecTarget.size()) return nullptr;
  return chara->vecTarget[static_cast<std::size_t>(slot)];
}
cChara* cPlayCodeHost::Protagonist() {
  if (!lpPlayScene || lpPlayScene->vecPlayer.empty()) return nullptr;
  return &lpPlayScene->vecPlayer[0];
}
// This and the accessors below hand out the field itself and need a character that is not null. A
// write through them is neither limited nor followed up; CodeAssign does both.
std::vector<std::int32_t>& cPlayCodeHost::CharaVars(cChara* chara) { return chara->vecVar; }
std::int32_t& cPlayCodeHost::Hp(cChara* chara) { return chara->nHP; }
std::int32_t& cPlayCodeHost::Sp(cChara* chara) { return chara->nSP; }
// charDef is the character's own copy, so a new maximum changes this character alone.
std::int32_t& cPlayCodeHost::MaxHp(cChara* chara) { return chara->charDef.nMaxHp; }
std::int32_t& cPlayCodeHost::MaxSp(cChara* chara) { return chara->charDef.nMaxSp; }
std::int8_t& cPlayCodeHost::CharaId(cChara* chara) { return chara->charDef.nCid; }
std::int8_t& cPlayCodeHost::Layer(cChara* chara) { return chara->charDef.nZ; }
std::int16_t& cPlayCodeHost::Mark(cChara* chara) { return chara->charDef.nMark; }
std::int8_t& cPlayCodeHost::Sight(cChara* chara) { return chara->charDef.nSight; }
std::int32_t& cPlayCodeHost::Power(cChara* chara) { return chara->charDef.nPower; }
std::int8_t& cPlayCodeHost::Impact(cChara* chara) { return chara->charDef.nImpact; }
std::int32_t& cPlayCodeHost::Defence(cChara* chara) { return chara->charDef.nDefence; }
std::int8_t& cPlayCodeHost::ImpactResist(cChara* chara) { return chara->charDef.nImpactResist; }
std::int16_t& cPlayCodeHost::StopEase(cChara* chara) { return chara->charDef.nStop; }
std::int32_t& cPlayCodeHost::DefeatScore(cChara* chara) { return chara->charDef.nScore; }
// Returned by value, so the code can read it but not change it.
std::int32_t cPlayCodeHost::Control(cChara* chara) { return chara->nControl; }

std::int32_t& cPlayCodeHost::TimeLeft() { return lpPlayScene ? lpPlayScene->nTimeLeft : NoScene().nTimeLeft; }
std::vector<std::int32_t>& cPlayCodeHost::StageVars() {
  return lpPlayScene ? lpPlayScene->vecStageVar : NoScene().vecStageVar;
}
// Changes only the stage's value; the running scroll gets it through ApplyScrollSpeed. Any axis
// other than 0 means Y.
std::int32_t& cPlayCodeHost::AutoScrollSpeed(int axis) {
  return axis == 0 ? LoadedStage.nAutoSpeedX : LoadedStage.nAutoSpeedY;
}

void cPlayCodeHost::StartHpTrail(cChara* chara, std::int32_t delta) { chara->StartHpTrail(delta); }
void cPlayCodeHost::StartSpTrail(cChara* chara, std::int32_t delta) { chara->StartSpTrail(delta); }
// nSightPx is worked out from nSight and would keep its old radius after a write to the status, so
// it is renewed before the mask is built.
void cPlayCodeHost::ApplySight(cChara* chara) {
  chara->nSightPx = cChara::SightRadius(chara->charDef.nSight);
  BuildSightMask(&StdSurface[65], &StdSurface[66]);
}
// Only raises a flag, so no character is removed while the code is still running.
void cPlayCodeHost::SetDefeatCheck() {
  if (lpPlayScene) lpPlayScene->bDefeatCheck = 1;
}
void cPlayCodeHost::ApplyScrollSpeed(int axis) {
  if (!lpPlayScene) return;
  if (axis == 0)
    lpPlayScene->ScrollX.SetSpeed(LoadedStage.nScrollModeX, LoadedStage.nAutoSpeedX);
  else
    lpPlayScene->ScrollY.SetSpeed(LoadedStage.nScrollModeY, LoadedStage.nAutoSpeedY);
}
// The leading :: picks the free function; without it this method would call itself without end.
std::int32_t cPlayCodeHost::RandRange(std::int32_t lo, std::int32_t hi) { return ::RandRange(lo, hi); }

// The host holds nothing of the run itself, so a fresh one for each command is enough. The code
// runs with chara as its running character, and the result of RunCode is passed on.
int CmdRunCodeRun(cChara& chara, cEdCmd& cmd) {
  cPlayCodeHost host;
  return RunCode(cmd.strText, &chara, host);
}

// An element without a command does nothing, and the result of the code is dropped here.
void CmdCode(cChara& chara, cActionElem& elem) {
  if (elem.pCmd) CmdRunCodeRun(chara, *elem.pCmd);
}
