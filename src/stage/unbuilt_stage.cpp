// Stage-object operations that the play scene and the character already call but that are not
// written yet. Each keeps the game running (does nothing, answers 0) until it is written; whoever
// writes one deletes it here.
#include "play/play_scene.h"
#include "stage/chara_object.h"
#include "stage/item_object.h"
#include "stage/msg_text.h"
#include "stage/param_info.h"
#include "stage/player.h"
#include "stage/shot_object.h"
#include "stage/stage_chara.h"

// ---- Placed character ----
// Both areas follow the scale.
void cStageChara::OnScale(int) {}
// The areas follow the box.
void cStageChara::UpdateBoxX() {}
void cStageChara::UpdateBoxY() {}
// ClampStageX (2) / ClampStageY (2).
int cStageChara::ClampX() { return 0; }
int cStageChara::ClampY() { return 0; }
// One tick of motion with its side code.
int cStageChara::MoveX() { return 0; }
int cStageChara::MoveY() { return 0; }
// One tick of the character's flows; 1 when it is to end.
int cStageChara::FrameStep(int) { return 0; }
// The jump command's hook.
void cStageChara::Jump(cActionElem&) {}
// The carried item's icon over the character.
void cStageChara::DrawBlinkMark(DDSURFACEDATA*) {}

// ---- Item object and item commands ----
// Set-up from a definition.
int cItem::Setup(int, const cEdItem& def, int carried) {
  item = def;
  nGraphic = def.nGraphic;
  bCarried = carried;
  return 0;
}
// Item commands: nothing yet.
static int NoItemCmd(cChara&, cEdCmd&) { return 0; }
const std::vector<ItemCmdHandler> ItemCmdHandlers(kItemCmdCount, NoItemCmd);
// The flow change of an item.
void FlowChangeCmd(cChara&, const cEdCmd&, int) {}

// ---- Action-parameter descriptors ----
// The protagonist's pending parameter changes.
void ApplyPlayerPendingChanges(cEdCmd&, cPlayer&) {}
// The pending changes of a flow applied to a command that starts.
void ApplyPendingChanges(cEdCmd&, cChara&, cFlowRun*) {}

// ---- Target commands ----
// Sets a target slot and keeps the link lists.
void cChara::SetTarget(int, cChara*, int) {}

// Keeps the item's feet in place when its scale changes.
void cItem::AdjustYForScale(int, int) {}
// Draws the item.
void cItem::Draw(DDSURFACEDATA*, int) {}

// ---- Command executors: each does nothing until its command kind is written ----
#include "stage/action_executors.h"
void CmdStraightMove(cChara&, cActionElem&) {}
void CmdGroundTurnMove(cChara&, cActionElem&) {}
void CmdCircleMove(cChara&, cActionElem&) {}
void CmdChargeMove(cChara&, cActionElem&) {}
void CmdGuidedMove(cChara&, cActionElem&) {}
void CmdAvoidMove(cChara&, cActionElem&) {}
void CmdStopMove(cChara&, cActionElem&) {}
void CmdTurn(cChara&, cActionElem&) {}
void CmdJump(cChara&, cActionElem&) {}
void CmdSummonBlock(cChara&, cActionElem&) {}
void CmdSummonChara(cChara&, cActionElem&) {}
void CmdSummonItem(cChara&, cActionElem&) {}
void CmdStageClear(cChara&, cActionElem&) {}
void CmdGameWait(cChara&, cActionElem&) {}
void CmdMessage(cChara&, cActionElem&) {}
void CmdWarp(cChara&, cActionElem&) {}
void CmdSetTarget(cChara&, cActionElem&) {}
void CmdVanish(cChara&, cActionElem&) {}
void CmdGetItem(cChara&, cActionElem&) {}
void CmdGraphic(cChara&, cActionElem&) {}
void CmdAnimeSet(cChara&, cActionElem&) {}
void CmdAnime(cChara&, cActionElem&) {}
void CmdEffect(cChara&, cActionElem&) {}
void CmdCharaEffect(cChara&, cActionElem&) {}
void CmdScreenEffect(cChara&, cActionElem&) {}
void CmdPicture(cChara&, cActionElem&) {}
void CmdScreenColor(cChara&, cActionElem&) {}
void CmdBackground(cChara&, cActionElem&) {}
void CmdSound(cChara&, cActionElem&) {}
void CmdBgm(cChara&, cActionElem&) {}
void CmdCode(cChara&, cActionElem&) {}
void CmdArrange(cChara&, cActionElem&) {}
