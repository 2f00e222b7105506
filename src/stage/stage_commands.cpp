// The commands that act on the stage as a whole: "ステージクリア" (which stage follows, where the
// world map and the next stage start) and "ゲームウエイト" (the game stops for a while).
#include <string>

#include "records/save_data.h"
#include "records/world_map.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "stage/action_executors.h"
#include "stage/chara_object.h"
#include "stage/cmd_param.h"
#include "stage/command_impl.h"
#include "stage/stage_host.h"

namespace {

int LimitTo(int v, int count) {
  if (v > count - 1) v = count - 1;
  return v < 0 ? 0 : v;
}

}  // namespace

int CmdChangeStage(cChara& /*chara*/, cEdCmd& cmd) {
  auto p = [&cmd](int i) { return ParamOr0(cmd, i); };
  cStageHost* scene = lpPlayScene;
  int next = -1;
  std::string name;
  switch (p(0)) {
    case 0:  // "次のステージへ"
      next = SaveData.nSeriesNo + 1;
      break;
    case 1:  // "番号で指定"
      next = p(1);
      break;
    case 2:  // "パスで指定"
      if (!cmd.strText.empty()) {
        StripExtensionStr(cmd.strText);
        cmd.strText += ".";
        name = cmd.strText;
      } else {
        ErrBoxPrintf("ステージファイル %s が不正です。\nステージファイルとして認識できません。", "");
      }
      next = SaveData.nSeriesNo;
      break;
    case 3:  // "ワールドクリア"
      next = 0;
      break;
    default: break;
  }
  if (scene && next >= 0) {
    scene->nNextStageNo = next;
    scene->sNextStageName = name;
  }
  if (p(2)) {
    SaveData.nMapX = LimitTo(p(3), WorldMap.nWidth);
    SaveData.nMapY = LimitTo(p(4), WorldMap.nHeight);
    SaveData.nMapFacing = 0;
  }
  if (p(5)) {
    SaveData.bStartPosSet = 1;
    SaveData.nStartPosX = p(6);
    SaveData.nStartPosY = p(7);
    SaveData.nStartDir = p(8);
    // "ステージクリア時の向きと同じ": the facing the protagonist has now.
    if (SaveData.nStartDir == 2 && scene && !scene->vecPlayer.empty()) SaveData.nStartDir = scene->vecPlayer[0].nFacing;
  } else {
    SaveData.bStartPosSet = 0;
  }
  return 1;
}

void CmdStageClear(cChara& chara, cActionElem& elem) {
  if (!elem.pCmd) return;
  const int result = CmdChangeStage(chara, *elem.pCmd);
  if (lpPlayScene) lpPlayScene->nPendingResult = result;
}

void CmdGameWaitRun(cChara& /*chara*/, cEdCmd& cmd) {
  cStageHost* scene = lpPlayScene;
  if (!scene) return;
  const int frames = ParamOr0(cmd, 0) * 6;
  // An invisible timer keeps the frozen field's message list running while the game waits.
  cMsgText& timer = scene->lstMsgText.emplace_back();
  timer.Setup(0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, frames, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  scene->GameWait.Set(0, 0, frames, 0);
  scene->RunPauseLoop();
  // The timer is taken out wherever it is (the frozen field ends timers that run out).
  for (auto it = scene->lstMsgText.begin(); it != scene->lstMsgText.end(); ++it) {
    if (&*it == &timer) {
      scene->lstMsgText.erase(it);
      break;
    }
  }
}

void CmdGameWait(cChara& chara, cActionElem& elem) {
  if (elem.pCmd) CmdGameWaitRun(chara, *elem.pCmd);
}
