// The executors of the 40 command kinds: the flow runner hands every running action element to the
// executor of its command kind once per tick. Kinds 0 and 1 (waits) and 39 (loops, unrolled when the
// flows are built) have none.
#pragma once

class cChara;
class cActionElem;

using ActionExecutor = void (*)(cChara& chara, cActionElem& elem);

// Movement and attack (kinds 2 to 12).
void CmdStraightMove(cChara& chara, cActionElem& elem);    // 2 "直線移動"
void CmdGroundTurnMove(cChara& chara, cActionElem& elem);  // 3 "地上折り返し移動"
void CmdCircleMove(cChara& chara, cActionElem& elem);      // 4 "円移動"
void CmdChargeMove(cChara& chara, cActionElem& elem);      // 5 "突撃移動"
void CmdGuidedMove(cChara& chara, cActionElem& elem);      // 6 "誘導移動"
void CmdAvoidMove(cChara& chara, cActionElem& elem);       // 7 "画面外回避移動"
void CmdStopMove(cChara& chara, cActionElem& elem);        // 8 "移動の無効化"
void CmdTurn(cChara& chara, cActionElem& elem);            // 9 "向き変更"
void CmdJump(cChara& chara, cActionElem& elem);            // 10 "ジャンプ"
void CmdShot(cChara& chara, cActionElem& elem);            // 11 "ショット"
void CmdSword(cChara& chara, cActionElem& elem);           // 12 "ソード"
// Summons, stage, waits, messages, warp and targets (kinds 13 to 21, but 16).
void CmdSummonBlock(cChara& chara, cActionElem& elem);    // 13 "ブロック召喚"
void CmdSummonChara(cChara& chara, cActionElem& elem);    // 14 "キャラ召喚"
void CmdSummonItem(cChara& chara, cActionElem& elem);     // 15 "アイテム召喚"
void CmdFlowOperation(cChara& chara, cActionElem& elem);  // 16 "フローの操作"
void CmdStageClear(cChara& chara, cActionElem& elem);     // 17 "ステージクリア"
void CmdGameWait(cChara& chara, cActionElem& elem);       // 18 "ゲームウエイト"
void CmdMessage(cChara& chara, cActionElem& elem);        // 19 "メッセージ"
void CmdWarp(cChara& chara, cActionElem& elem);           // 20 "ワープ"
void CmdSetTarget(cChara& chara, cActionElem& elem);      // 21 "ターゲットの設定"
// Statuses (kinds 22 and 23).
void CmdStatus(cChara& chara, cActionElem& elem);   // 22 "ステータスの操作"
void CmdStatus2(cChara& chara, cActionElem& elem);  // 23 "ステータスの操作2"
// Objects and presentation (kinds 24 to 37).
void CmdVanish(cChara& chara, cActionElem& elem);        // 24 "消滅"
void CmdGetItem(cChara& chara, cActionElem& elem);       // 25 "アイテムの取得"
void CmdGraphic(cChara& chara, cActionElem& elem);       // 26 "グラフィックの変更"
void CmdAnimeSet(cChara& chara, cActionElem& elem);      // 27 "基本アニメセットの変更"
void CmdAnime(cChara& chara, cActionElem& elem);         // 28 "アニメの実行"
void CmdEffect(cChara& chara, cActionElem& elem);        // 29 "エフェクトの実行"
void CmdCharaEffect(cChara& chara, cActionElem& elem);   // 30 "キャラエフェクトの実行"
void CmdScreenEffect(cChara& chara, cActionElem& elem);  // 31 "画面エフェクトの実行"
void CmdPicture(cChara& chara, cActionElem& elem);       // 32 "ピクチャーの表示"
void CmdScreenColor(cChara& chara, cActionElem& elem);   // 33 "画面の色を変更"
void CmdBackground(cChara& chara, cActionElem& elem);    // 34 "背景の変更"
void CmdSound(cChara& chara, cActionElem& elem);         // 35 "効果音の再生"
void CmdBgm(cChara& chara, cActionElem& elem);           // 36 "BGMの再生"
void CmdCode(cChara& chara, cActionElem& elem);          // 37 "コードの実行"
// Parameter change (kind 38).
void CmdArrange(cChara& chara, cActionElem& elem);  // 38 "アレンジ"

// Indexed by command kind; null where the kind has no executor.
extern const ActionExecutor ExecutorTable[40];
