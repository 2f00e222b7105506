// The summon commands "ブロック召喚", "キャラ召喚" and "アイテム召喚": every tenth of a second while
// they run they place one group of blocks, characters or items by their shot part.
#include "records/command.h"
#include "shell/window_requests.h"
#include "stage/action_executors.h"
#include "stage/chara_object.h"
#include "stage/shot_group.h"
#include "stage/tick_values.h"

namespace {

using GroupFire = void (*)(cChara& shooter, cActionElem& elem, cEdShot& def);

void Summon(cChara& chara, cActionElem& elem, GroupFire fire) {
  const cEdCmd* cmd = elem.pCmd;
  if (!cmd || !cmd->pShot) return;
  if (elem.nCounter == 0) {
    if (!cmd->bSoundFilter || chara.bOnScreen) PlaySeEx(cmd->nSound);
    fire(chara, elem, *cmd->pShot);
  }
  if (++elem.nCounter >= TicksPerTenth()) elem.nCounter = 0;
}

}  // namespace

void CmdSummonBlock(cChara& chara, cActionElem& elem) { Summon(chara, elem, FireBlockGroup); }
void CmdSummonChara(cChara& chara, cActionElem& elem) { Summon(chara, elem, FireCharaGroup); }
void CmdSummonItem(cChara& chara, cActionElem& elem) { Summon(chara, elem, FireItemGroup); }
