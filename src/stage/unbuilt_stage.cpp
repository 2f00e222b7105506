// Stage-object operations that the play scene and the character already call but that are not
// written yet. Each keeps the game running (does nothing, answers 0) until it is written; whoever
// writes one deletes it here.
#include "play/play_scene.h"
#include "stage/chara_object.h"
#include "stage/compare_op.h"
#include "stage/effect_object.h"
#include "stage/item_object.h"
#include "stage/msg_text.h"
#include "stage/param_info.h"
#include "stage/player.h"
#include "stage/shot_object.h"
#include "stage/stage_chara.h"

// ---- Contacts, pushes and flow triggers ----
// Rebinds the copied flow instances to this character's own flow and key-condition records.
void cChara::RelinkFlows() {}
// Clears the per-frame flags of every flow instance.
void cChara::ResetFlowFlags() {}
// Starts the flows of a trigger whose conditions and keys hold.
void cChara::StartFlowsByTrigger(std::int8_t, cGameObj*, std::int8_t) {}
// Clears the four block-contact flags.
void cChara::ClearLRUD() {}
// Keeps the box before the tick's motion in rcPrevBox.
void cChara::SavePrevPos() {}
// Puts the box back to rcPrevBox.
void cChara::RestorePrevPos() {}
// Gravity of a character (not while floating, riding, move-disabled or pushed upwards).
void cChara::ApplyGravity() {}
// Lets the push speeds decay by 1/m per tick.
void cChara::DecayPushX() {}
void cChara::DecayPushY() {}
// Ends a ride on a block character.
void cChara::LeaveRide(int) {}
// Pushes started by a body hit and by a shot hit.
void cChara::StartBodyPush(const cChara&) {}
void cChara::StartShotPush(const cShot&) {}
// Standing on a block that stops the character, or riding.
int cChara::IsStanding() const { return 0; }
// The block tests found a floor / a ceiling.
void cChara::LandOnBlock() {}
void cChara::HitCeiling() {}
// The vertical push of this tick.
void cChara::ApplyPushY() {}
// Starts the command animations whose time has come.
void cChara::StartScheduledAnimes() {}
// Removes a flow instance with its flow.
void cChara::RemoveFlow(int) {}
// Builds flow instances from flows.
int cChara::BuildFlows(const std::vector<cEdFlow>& flows, int, int) { return static_cast<int>(flows.size()); }

// ---- Flow runner ----
// One tick of a flow; 1 when it has finished.
int cFlowRun::Step() { return 0; }
// Stops a running flow.
void cFlowRun::Stop(cChara&) { bRunning = 0; }

// ---- Character conditions and key conditions ----
// A key condition against the current input.
int cChara::TestKeyCondNow(const cEdKeyCond&, const cInput&) { return 0; }

// ---- Character drawing and character effects ----
// The character's picture.
void cChara::Draw(DDSURFACEDATA*, int) {}
// Draws a defeated character; 1 when its death display has ended.
int cChara::DrawDying(DDSURFACEDATA*, int) { return 0; }
// The HP and SP gauges over the character.
void cChara::DrawHpBar(DDSURFACEDATA*) {}
void cChara::DrawSpBar(DDSURFACEDATA*) {}

// ---- Status conditions and status operations ----
// The comparison operators 0..7.
int CompareByOp(int, int, int) { return 0; }

// ---- Message and picture objects ----
// The character with this nId: protagonists first, then the stage characters.
cChara* FindObjectById(int id) {
  if (!lpPlayScene) return nullptr;
  for (cPlayer& p : lpPlayScene->vecPlayer)
    if (p.nId == id) return &p;
  for (cStageChara& c : lpPlayScene->lstChara)
    if (c.nId == id) return &c;
  return nullptr;
}

// ---- Effect objects and effect states ----
// Starts a running character effect from its template.
void cCharaFxState::Start(std::int16_t, int, int) {}
// Places an effect at the overlap of two boxes.
void cEffectObj::SetupAtHit(int, const cRectD&, const cRectD&, int) {}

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

// ---- Message and picture objects ----
// Fills a message text.
void cMsgText::Setup(int, const char*, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int,
                     int, int, int, int, int, int) {}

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

// Keeps the item's feet in place when its scale changes.
void cItem::AdjustYForScale(int, int) {}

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
void CmdFlowOperation(cChara&, cActionElem&) {}
void CmdStageClear(cChara&, cActionElem&) {}
void CmdGameWait(cChara&, cActionElem&) {}
void CmdMessage(cChara&, cActionElem&) {}
void CmdWarp(cChara&, cActionElem&) {}
void CmdSetTarget(cChara&, cActionElem&) {}
void CmdStatus(cChara&, cActionElem&) {}
void CmdStatus2(cChara&, cActionElem&) {}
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
