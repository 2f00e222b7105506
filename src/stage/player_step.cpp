// The protagonist's tick of flows, the commands of an item it takes and the icon that rises when it
// takes one.
#include <utility>

#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "stage/item_object.h"
#include "stage/param_info.h"
#include "stage/player.h"
#include "stage/stage_host.h"

namespace {

constexpr int kItemCmdArrange = 23;

}  // namespace

int cPlayer::FrameStep(int deathOnly) {
  // With the older rule a flier always drifts with the scroll and a walker never does.
  BeginFrameStep(SystemData.bCompat214 ? bFloat != 0 : bScrollLock != 0);
  bJumpTicked = 0;
  if (StepFlows(deathOnly, false)) return 1;

  // Flow changes of the items taken while the flows ran take effect now, outside the flows, and the
  // flows they moved are relinked once for all of them.
  std::vector<cEdCmd> queued = std::move(QueuedFlowCmds);
  QueuedFlowCmds.clear();
  struct cHeld {
    explicit cHeld(cPlayer& p) : player(p) { player.HoldFlowRelink(); }
    ~cHeld() { player.ReleaseFlowRelink(); }
    cPlayer& player;
  };
  {
    const cHeld held(*this);
    for (const cEdCmd& cmd : queued) FlowChangeCmd(*this, cmd, 1);
  }

  EndFrameStep();
  if (!bJumpTicked) {
    nJumpHold = 0;
    bJumpArmed = 1;
    bCeilingStop = 0;
  }
  return nHP <= 0 ? 1 : 0;
}

int cPlayer::RunItemCommands(std::vector<cEdCmd>& cmds) {
  if (lpPlayScene) lpPlayScene->nItemMsgChain = 0;
  for (cEdCmd& cmd : cmds) {
    // The changes go into the list's own command and stay there, so that an item taken again (a
    // touch item on its next contact) starts from the changed value, as a flow's command does.
    if (cmd.nKind != kItemCmdArrange) {
      ApplyPlayerPendingChanges(cmd, *this);
      PendingChanges.clear();
    }
    const int r = VecAt(ItemCmdHandlers, cmd.nKind)(*this, cmd);
    if (nHP <= 0) return 2;
    if (r) return r;
  }
  return nHP <= 0 ? 2 : 0;
}

void cPlayer::PopupIcon(int kind, int number, int sub) {
  if (!lpPlayScene) return;
  cMsgText icon;
  icon.Setup(2, "", kind, number, sub, 4, 0, 0, 0, 0, 0, 1, 2, 30, 0, nId, 0, 0, 0, 0, 0, 0, 0, 0);
  lpPlayScene->lstMsgText.push_back(icon);
}
