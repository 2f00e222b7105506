// Stage-object operations that the play scene and the character already call but that are not
// written yet. Each keeps the game running (does nothing, answers 0) until it is written; whoever
// writes one deletes it here.
#include "stage/chara_object.h"
#include "stage/effect_object.h"
#include "stage/item_object.h"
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

// ---- Character drawing and character effects ----
// Draws a defeated character; 1 when its death display has ended.
int cChara::DrawDying(DDSURFACEDATA*, int) { return 0; }
// The HP and SP gauges over the character.
void cChara::DrawHpBar(DDSURFACEDATA*) {}
void cChara::DrawSpBar(DDSURFACEDATA*) {}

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

// ---- Protagonist ----
// The four areas follow the scale.
void cPlayer::OnScale(int) {}
// The areas follow the box.
void cPlayer::UpdateBoxX() {}
void cPlayer::UpdateBoxY() {}
// Scroll follow and stage clamp.
int cPlayer::ClampX() { return 0; }
int cPlayer::ClampY() { return 0; }
// One tick of motion.
int cPlayer::MoveX() { return 0; }
int cPlayer::MoveY() { return 0; }
// One tick of the protagonist's flows; 1 when HP <= 0.
int cPlayer::FrameStep(int) { return 0; }
// One tick of a jump command.
void cPlayer::Jump(cActionElem&) {}
// rcScreen of the sprite.
void cPlayer::CalcScreenRect() { ScreenRect(); }
// The protagonist and its hit-area displays.
void cPlayer::Draw(DDSURFACEDATA*, int) {}

// ---- Item object ----
// Keeps the item's feet in place when its scale changes.
void cItem::AdjustYForScale(int, int) {}
// Set-up from a definition.
int cItem::Setup(int, const cEdItem&, int) { return 0; }

// ---- Shot object and shot groups ----
// Definition defaults of a new shot.
cShot::cShot() = default;
// Unlinks the shot from its target and shooter.
cShot::~cShot() = default;
// The hit area follows the box.
void cShot::UpdateBoxX() {}
void cShot::UpdateBoxY() {}
// Removes a shot from its force list and the shot list.
std::list<cShot>::iterator EraseShotNode(std::list<cShot>& list, std::list<cShot>::iterator node) {
  return list.erase(node);
}

// ---- Shot guidance, aiming and movement ----
// The hit area follows the scale; the shot keeps its vertical centre.
void cShot::OnScale(int) {}
void cShot::AdjustYForScale(int, int) {}
// One tick of guidance, acceleration, range and time; 1 when the shot ends.
int cShot::Step() { return 0; }
// One tick of motion.
int cShot::MoveX() { return 0; }
int cShot::MoveY() { return 0; }
// A block stops the shot.
int cShot::HitsBlock() { return 0; }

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
void CmdShot(cChara&, cActionElem&) {}
void CmdSword(cChara&, cActionElem&) {}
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
