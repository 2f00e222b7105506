// Stage-object operations that the play scene and the character already call but that are not
// written yet. Each keeps the game running (does nothing, answers 0) until it is written; whoever
// writes one deletes it here.
#include "play/play_scene.h"
#include "stage/chara_object.h"
#include "stage/compare_op.h"
#include "stage/item_object.h"
#include "stage/msg_text.h"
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

// ---- Damage, invincibility and death ----
// Counts the invincibility and the immunities down by one tick.
void cChara::TickInvincible() {}
// Defeat: starts the death, fires trigger 3; 1 when the stage ends instead.
int cChara::Die() { return 0; }
// Removes every reference between this character and other objects.
void cChara::ReleaseLinks() {}

// ---- Character drawing and character effects ----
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
// Fills a message text (kind, text, icon, position, show mode, owner values, ...).
void cMsgText::Setup(int, const char*, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int,
                     int, int, int, int, int, int) {}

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
