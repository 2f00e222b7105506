// The small presentation commands: screen colour, background layers, sound effects and music, and
// "アイテムの取得", which runs an item definition's commands on the protagonist.
#include <cstdint>
#include <vector>

#include "records/item.h"
#include "records/stage.h"
#include "shell/window_requests.h"
#include "stage/action_executors.h"
#include "stage/chara_object.h"
#include "stage/cmd_param.h"
#include "stage/command_impl.h"
#include "stage/flow_limits.h"
#include "stage/player.h"
#include "stage/stage_host.h"
#include "stage/stage_music.h"

void CmdScreenColorRun(cChara& /*chara*/, cEdCmd& cmd) {
  if (!lpPlayScene) return;
  auto p = [&cmd](int i) { return ParamOr0(cmd, i); };
  lpPlayScene->ScreenColor.Set(p(0), p(1), p(2), p(3), p(4), p(5), p(6), p(7));
}

void CmdBackgroundRun(cChara& /*chara*/, cEdCmd& cmd) {
  const int n = ParamOr0(cmd, 0);
  if (n < 1 || static_cast<std::size_t>(n) > LoadedStage.vecBgLayer.size()) return;
  std::int32_t& shown = LoadedStage.vecBgLayer[static_cast<std::size_t>(n - 1)].bVisible;
  // clang-format off
  switch (ParamOr0(cmd, 1)) {
    case 0: shown = 1; break;             // "表示"
    case 1: shown = 0; break;             // "非表示"
    case 2: shown = shown ? 0 : 1; break; // "反転(表示⇔非表示)"
    default: break;
  }
  // clang-format on
}

void CmdSoundRun(cEdCmd& cmd, cChara& chara) {
  if (cmd.bSoundFilter && !chara.bOnScreen) return;
  PlaySeEx(static_cast<std::int16_t>(ParamOr0(cmd, 0)));
}

void CmdBgmRun(cEdCmd& cmd) { PlayStageBgm(ParamOr0(cmd, 0), ParamOr0(cmd, 1)); }

void CmdTakeItemRun(cChara& /*chara*/, cEdCmd& cmd) {
  cStageHost* scene = lpPlayScene;
  if (!scene || scene->vecPlayer.empty()) return;
  const cEdItem* def = nullptr;
  // clang-format off
  switch (ParamOr0(cmd, 0)) {
    case 0: def = GetEdItem(kPaletteCommon, ParamOr0(cmd, 1)); break;  // "コモンパレット"
    case 1: def = GetEdItem(kPaletteStage, ParamOr0(cmd, 1)); break;   // "ステージパレット"
    default: break;
  }
  // clang-format on
  if (!def) return;
  // An item that takes itself, or items that take one another, would nest without end; and a list
  // that takes items many times over would multiply its work. Beyond a depth no project uses (item
  // lists and the starts they run in, counted together), and once the frame's work is spent, the
  // item's list does not run.
  if (!MayNestFlows()) {
    NoteItemTooDeep();
    return;
  }
  if (!TakeFrameCmds(1 + CmdListWeightUpTo(def->Cmds, FrameCmdsLeft()))) return;
  // No item object takes part, so no item keeps what an "アレンジ" changes: the definition is shared
  // by every stage (the common palette), every summoned item and every replay, and runs as a copy.
  std::vector<cEdCmd> cmds = def->Cmds;
  const cFlowNesting deeper;
  scene->nPendingResult = scene->vecPlayer[0].RunItemCommands(cmds);
}

void CmdScreenColor(cChara& chara, cActionElem& elem) {
  if (elem.pCmd) CmdScreenColorRun(chara, *elem.pCmd);
}
void CmdBackground(cChara& chara, cActionElem& elem) {
  if (elem.pCmd) CmdBackgroundRun(chara, *elem.pCmd);
}
void CmdSound(cChara& chara, cActionElem& elem) {
  if (elem.pCmd) CmdSoundRun(*elem.pCmd, chara);
}
void CmdBgm(cChara& /*chara*/, cActionElem& elem) {
  if (elem.pCmd) CmdBgmRun(*elem.pCmd);
}
void CmdGetItem(cChara& chara, cActionElem& elem) {
  if (elem.pCmd) CmdTakeItemRun(chara, *elem.pCmd);
}
