// The changes queued by "アレンジ": the operand comes from the variables of the character that runs
// the change; a flow's queue goes to its next command, the protagonist's queue (from items) to its
// next item command.
#include <cstdint>
#include <vector>

#include "records/save_data.h"
#include "stage/action_executors.h"
#include "stage/chara_object.h"
#include "stage/command_impl.h"
#include "stage/param_info.h"
#include "stage/player.h"
#include "stage/stage_host.h"

namespace {

// The variables a change may read: the save record's common variables, the play scene's stage
// variables (none without a scene) and the character's own.
class cCharaOperands : public cParamOperands {
 public:
  explicit cCharaOperands(cChara& chara) : chara_(chara) {}
  int CommonVarCount() override { return static_cast<int>(SaveData.Vars.size()); }
  std::int32_t CommonVar(int n) override { return SaveData.Vars[static_cast<std::size_t>(n)]; }
  int StageVarCount() override { return lpPlayScene ? static_cast<int>(lpPlayScene->vecStageVar.size()) : 0; }
  std::int32_t StageVar(int n) override { return lpPlayScene->vecStageVar[static_cast<std::size_t>(n)]; }
  int CharaVarCount() override { return static_cast<int>(chara_.vecVar.size()); }
  std::int32_t CharaVar(int n) override { return chara_.vecVar[static_cast<std::size_t>(n)]; }

 private:
  cChara& chara_;
};

}  // namespace

void ApplyParamChange(cEdCmd& cmd, const std::vector<std::int32_t>& change, cChara& chara) {
  cCharaOperands operands(chara);
  ApplyParamChange(cmd, change, operands);
}

void ApplyPendingChanges(cEdCmd& cmd, cChara& chara, cFlowRun* flow) {
  if (!flow) return;
  for (const auto& change : flow->lstPendingChanges) ApplyParamChange(cmd, change, chara);
}

void ApplyPlayerPendingChanges(cEdCmd& cmd, cPlayer& player) {
  for (const auto& change : player.PendingChanges) ApplyParamChange(cmd, change, player);
}

void CmdArrangeRun(cChara& /*chara*/, cEdCmd& cmd) {
  if (!lpPlayScene) return;
  if (cmd.bItem) {
    if (!lpPlayScene->vecPlayer.empty()) lpPlayScene->vecPlayer[0].PendingChanges.push_back(cmd.Params);
    return;
  }
  if (lpPlayScene->pCurFlowRun) lpPlayScene->pCurFlowRun->lstPendingChanges.push_back(cmd.Params);
}

void CmdArrange(cChara& chara, cActionElem& elem) {
  if (elem.pCmd) CmdArrangeRun(chara, *elem.pCmd);
}
