// The commands of an item's list, run on the protagonist when it takes the item: each item-command
// kind runs the same implementation as the flow command it stands for, and "フローの変更" changes
// the protagonist's flows (at the end of its tick when its own flows are running).
#include <cstdint>
#include <vector>

#include "stage/chara_object.h"
#include "stage/cmd_param.h"
#include "stage/command_impl.h"
#include "stage/flow_limits.h"
#include "stage/item_object.h"
#include "stage/player.h"
#include "stage/stage_host.h"
#include "stage/status_ops.h"

void FlowChangeCmd(cChara& obj, const cEdCmd& cmd, int now) {
  cStageHost* scene = lpPlayScene;
  const int op = ParamOr0(cmd, 0);
  // Also while one of its flows runs inside its start (restarted by another character's flow).
  const bool wait = !now && scene && !scene->vecPlayer.empty() &&
                    (scene->pCurObj == &scene->vecPlayer[0] || scene->vecPlayer[0].HasFlowInStart());
  // Copying the command with the flows it carries is the frame's work, and so is going through the
  // object's flows to remove a group or to relink them (once for all the changes that waited): an
  // item taken again and again, or a flow that adds itself, changes nothing more once the frame's
  // budget is spent.
  const bool passes = !wait && (op == 1 || op == 2 || (op == 0 && !obj.bRelinkHeld));
  const std::int64_t moved = passes ? static_cast<std::int64_t>(obj.vecFlowRun.size()) : 0;
  if (!TakeFrameCmds(moved + CmdWeightUpTo(cmd, FrameCmdsLeft() - moved))) return;
  if (wait) {
    scene->vecPlayer[0].QueuedFlowCmds.push_back(cmd);
    return;
  }
  switch (op) {
    case 0: obj.BuildFlows(cmd.Flows, 1, -1); break;
    case 1: {
      const int at = obj.RemoveFlowsByGroup(static_cast<std::int8_t>(ParamOr0(cmd, 1)));
      obj.BuildFlows(cmd.Flows, 1, at);
      break;
    }
    case 2: obj.RemoveFlowsByGroup(static_cast<std::int8_t>(ParamOr0(cmd, 1))); break;
    default: break;
  }
}

namespace {

int ItemNothing(cChara&, cEdCmd&) { return 0; }
int ItemFlowChange(cChara& o, cEdCmd& c) {
  FlowChangeCmd(o, c, 0);
  return 0;
}
int ItemStageClear(cChara& o, cEdCmd& c) { return CmdChangeStage(o, c); }
// Only the first message of an item's list starts a new message chain.
int ItemMessage(cChara& o, cEdCmd& c) {
  const int chained = lpPlayScene ? lpPlayScene->nItemMsgChain : 0;
  CmdMessageRun(o, c, chained);
  if (lpPlayScene) lpPlayScene->nItemMsgChain = 1;
  return 0;
}
// The flow command's implementation, its result not asked for.
template <auto Run>
int ItemRun(cChara& o, cEdCmd& c) {
  Run(o, c);
  return 0;
}
int ItemSound(cChara& o, cEdCmd& c) {
  CmdSoundRun(c, o);
  return 0;
}
int ItemBgm(cChara&, cEdCmd& c) {
  CmdBgmRun(c);
  return 0;
}

}  // namespace

const std::vector<ItemCmdHandler> ItemCmdHandlers = {
    ItemNothing,                    // 0
    ItemFlowChange,                 // 1 "フローの変更"
    ItemStageClear,                 // 2 "ステージクリア"
    ItemRun<CmdGameWaitRun>,        // 3 "ゲームウエイト"
    ItemMessage,                    // 4 "メッセージ"
    ItemRun<CmdWarpRun>,            // 5 "ワープ"
    ItemRun<CmdSetTargetRun>,       // 6 "ターゲットの設定"
    ItemRun<StatusOperate>,         // 7 "ステータスの操作"
    ItemRun<CmdStatusFlag>,         // 8 "ステータスの操作2"
    ItemRun<CmdVanishRun>,          // 9 "消滅"
    ItemRun<CmdTakeItemRun>,        // 10 "アイテムの取得"
    ItemRun<CmdChangeGraphicRun>,   // 11 "グラフィックの変更"
    ItemRun<CmdChangeAnimeSetRun>,  // 12 "基本アニメセットの変更"
    ItemRun<CmdPlayAnimeRun>,       // 13 "アニメの実行"
    ItemRun<CmdEffectRun>,          // 14 "エフェクトの実行"
    ItemRun<CmdCharaEffectRun>,     // 15 "キャラエフェクトの実行"
    ItemRun<CmdScreenEffectRun>,    // 16 "画面エフェクトの実行"
    ItemRun<CmdPictureRun>,         // 17 "ピクチャーの表示"
    ItemRun<CmdScreenColorRun>,     // 18 "画面の色を変更"
    ItemRun<CmdBackgroundRun>,      // 19 "背景の変更"
    ItemSound,                      // 20 "効果音の再生"
    ItemBgm,                        // 21 "BGMの再生"
    ItemRun<CmdRunCodeRun>,         // 22 "コードの実行"
    ItemRun<CmdArrangeRun>,         // 23 "アレンジ"
    ItemNothing,                    // 24 "ループ"
};
