// The attack commands: "ショット" fires its shot group every tenth of a second while it runs,
// "ソード" draws one sword on its first tick.
#include "records/command.h"
#include "records/database.h"
#include "shell/guarded_access.h"
#include "shell/window_requests.h"
#include "stage/action_executors.h"
#include "stage/chara_object.h"
#include "stage/object_limits.h"
#include "stage/shot_group.h"
#include "stage/stage_host.h"
#include "stage/tick_values.h"

namespace {

constexpr int kSwordKind = 12;

// The command's sound, unless it is to be heard only from characters on screen.
void CommandSound(const cChara& chara, const cEdCmd& cmd) {
  if (cmd.bSoundFilter && !chara.bOnScreen) return;
  PlaySeEx(cmd.nSound);
}

}  // namespace

void CmdShot(cChara& chara, cActionElem& elem) {
  cEdCmd* cmd = elem.pCmd;
  if (cmd && cmd->pShot && lpPlayScene && elem.nCounter == 0) {
    CommandSound(chara, *cmd);
    FireShotGroup(lpPlayScene->lstShot, chara, elem, *cmd->pShot);
  }
  if (++elem.nCounter >= TicksPerTenth()) elem.nCounter = 0;
}

void CmdSword(cChara& chara, cActionElem& elem) {
  cEdCmd* cmd = elem.pCmd;
  const bool first = elem.nCounter == 0;
  ++elem.nCounter;
  if (!first || !cmd || !cmd->pShot || !lpPlayScene) return;
  CommandSound(chara, *cmd);
  cEdShot& def = *cmd->pShot;
  const cDbSwordType& type = VecAt(Database.m_SwordType, def.nGuidance);
  // A sword type without frames has nothing to draw.
  if (type.Parts.empty()) return;
  ShotLaunch launch;
  launch.nW = type.Parts.front().anValue[7];
  launch.nH = type.Parts.front().anValue[8];
  if (!ShotRoom(lpPlayScene->lstShot)) return;
  // Set up where it is kept: a new shot is in nobody's links yet.
  cShot* sword = StoreShot(lpPlayScene->lstShot);
  sword->Setup(lpPlayScene->nNextShotId, &chara, kSwordKind, def, launch);
  FileShotForce(*sword);
  ++lpPlayScene->nNextShotId;
  sword->pTarget = nullptr;
  LinkShot(sword->pShooter, sword, 4);
}
