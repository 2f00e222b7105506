// What the commands of kinds 17 to 38 do, apart from their executors: the executors unpack their
// element and call these with the acting character and the command record; the protagonist's
// item-command handlers call the same ones with the protagonist and an item's command.
#pragma once
#include <cstdint>

class cChara;
class cEdCmd;

// 17 "ステージクリア": the next stage, the world-map position and the start position; 1.
int CmdChangeStage(cChara& chara, cEdCmd& cmd);
// 18 "ゲームウエイト": the game stops for the command's time.
void CmdGameWaitRun(cChara& chara, cEdCmd& cmd);
// 19 "メッセージ": shows, replaces or erases a message; chained continues the flow's message chain.
void CmdMessageRun(cChara& chara, cEdCmd& cmd, int chained);
// 20 "ワープ".
void CmdWarpRun(cChara& chara, cEdCmd& cmd);
// 21 "ターゲットの設定": 1 when an object was found.
int CmdSetTargetRun(cChara& chara, cEdCmd& cmd);
// 24 "消滅".
void CmdVanishRun(cChara& chara, cEdCmd& cmd);
// Vanishes what the character summoned, and what those summoned, deepest first.
void VanishChildren(cChara& chara, int depth, int withShots);
// Removes the shots the character fired.
void RemoveOwnShots(cChara& chara);
// 25 "アイテムの取得".
void CmdTakeItemRun(cChara& chara, cEdCmd& cmd);
// 26 "グラフィックの変更", 27 "基本アニメセットの変更", 28 "アニメの実行".
void CmdChangeGraphicRun(cChara& chara, cEdCmd& cmd);
void CmdChangeAnimeSetRun(cChara& chara, cEdCmd& cmd);
void CmdPlayAnimeRun(cChara& chara, cEdCmd& cmd);
// 29 "エフェクトの実行".
void CmdEffectRun(cChara& chara, cEdCmd& cmd);
// Stage position of the top-left corner of an effect of w x h by a position mode.
void EffectPosition(double& x, double& y, int w, int h, const cChara& chara, int mode, int cellX, int cellY,
                    int offsetX, int offsetY);
// 30 "キャラエフェクトの実行", 31 "画面エフェクトの実行".
void CmdCharaEffectRun(cChara& chara, cEdCmd& cmd);
void CmdScreenEffectRun(cChara& chara, cEdCmd& cmd);
// 32 "ピクチャーの表示".
void CmdPictureRun(cChara& chara, cEdCmd& cmd);
// 33 "画面の色を変更", 34 "背景の変更", 35 "効果音の再生", 36 "BGMの再生".
void CmdScreenColorRun(cChara& chara, cEdCmd& cmd);
void CmdBackgroundRun(cChara& chara, cEdCmd& cmd);
void CmdSoundRun(cEdCmd& cmd, cChara& chara);
void CmdBgmRun(cEdCmd& cmd);
// 37 "コードの実行": the result of the code (1 without an error).
int CmdRunCodeRun(cChara& chara, cEdCmd& cmd);
// 38 "アレンジ": queues the command's change for the next command (of the current flow, or of the
// protagonist's item list for an item's command).
void CmdArrangeRun(cChara& chara, cEdCmd& cmd);
