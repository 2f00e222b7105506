// Commands: one step of a flow or of an item's command list. A command's movement, shot and
// condition parts are owned through shared pointers and deep-copied with it, so two commands never
// share a part. Reading carries every older file version forward kind by kind (command_upgrade.cpp);
// normalising brings the parameters to the kind's count and database references into range.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "records/condition.h"
#include "records/data_record.h"
#include "records/movement.h"
#include "records/shot.h"

class cEdFlow;

// One row of a command-kind table: the kind's name and its number of int32 parameters.
struct cCmdKindRow {
  const char* szName;
  std::int32_t nParams;
};
constexpr int kCmdKindCount = 40;
constexpr int kItemCmdCount = 25;
extern const cCmdKindRow CmdKindTable[kCmdKindCount];
extern const std::array<cCmdKindRow, kItemCmdCount> ItemCmdTable;

// Flow-command kinds the records themselves act on.
enum eCmdKind {
  kCmdRush = 5,          // 突撃移動
  kCmdFacing = 9,        // 向き変更
  kCmdShot = 11,         // ショット
  kCmdSword = 12,        // ソード
  kCmdSummonBlock = 13,  // ブロック召喚
  kCmdSummonChara = 14,  // キャラ召喚
  kCmdSummonItem = 15,   // アイテム召喚
  kCmdFlowControl = 16,  // フローの操作
  kCmdStageClear = 17,   // ステージクリア
  kCmdMessage = 19,      // メッセージ
  kCmdWarp = 20,         // ワープ
  kCmdTarget = 21,       // ターゲットの設定
  kCmdStatus = 22,       // ステータスの操作
  kCmdStatus2 = 23,      // ステータスの操作2
  kCmdGetItem = 25,      // アイテムの取得
  kCmdGraphic = 26,      // グラフィックの変更
  kCmdAnimeSet = 27,     // 基本アニメセットの変更
  kCmdAnime = 28,        // アニメの実行
  kCmdEffect = 29,       // エフェクトの実行
  kCmdCharaEffect = 30,  // キャラエフェクトの実行
  kCmdScrEffect = 31,    // 画面エフェクトの実行
  kCmdPicture = 32,      // ピクチャーの表示
  kCmdSound = 35,        // 効果音の再生
  kCmdBgm = 36,          // BGMの再生
  kCmdArrange = 38,      // アレンジ
};
// Item command n (2..24) is flow command n + 15; item command 1 has no flow twin.
constexpr int kItemCmdOffset = 15;

// How deep commands may nest through the flows they carry (the commands of a character's flows or
// of an item are level 1). A project nests a few levels at most; a deeper file is refused as
// broken, so that reading, copying, writing and freeing a tree stay far from the end of the
// smallest stack that records are read on: the loader's and the game's threads get the C library's
// default, the stack limit of the process, or 2 MB when it has none. Reading takes the most, about
// 650 bytes a level (2 KB in the sanitizer build): at this depth a twelfth of those 2 MB.
constexpr int kMaxCmdNesting = 256;

class cEdCmd : public cDataRecord {
 public:
  cEdCmd();
  cEdCmd(const cEdCmd& other);
  // Moving takes the parts and the flows along, so a list of commands that grows as it is read moves
  // the commands it holds instead of copying every flow under them.
  cEdCmd(cEdCmd&& other) noexcept = default;
  cEdCmd& operator=(const cEdCmd& other);
  ~cEdCmd() override;

  void SetDefaults();
  void BuildFields(int version) override;
  void Read(cDataFile* f) override;
  void Write(cDataFile* f) override;

  // Parameter count, database references, the sword's time, then the carried flows.
  void Normalize();
  // The same for this command alone: reading and writing a command normalise each level as they
  // reach it, so the whole tree is normalised once and not once per level above it.
  void NormalizeOwn();
  // Palette references of the shot, sword, summon and get-item commands, then the carried flows.
  void FixPaletteRefs();
  // The flow-command kind this command acts as: its kind, or for an item command 2..24 kind + 15
  // (item command 1 and unknown kinds give -1).
  int FlowKind() const;
  // Carries a command read from a file older than the current version forward.
  void Upgrade(int version);

  std::int8_t bItem;  // 0 flow command (CmdKindTable), 1 item command (ItemCmdTable)
  std::int8_t nKind;
  std::vector<std::int32_t> Params;
  std::string strText;
  std::shared_ptr<cEdMove> pMove;
  std::shared_ptr<cEdShot> pShot;
  std::int16_t nTime;        // 1/10 s
  std::int16_t nTimeFactor;  // added per unit of a per-character factor
  std::int8_t bParallel;     // the flow goes on without waiting
  std::int16_t nSound;       // sound database entry
  std::int8_t bSoundFilter;  // 1: the sounds follow a per-character flag; 0: always
  std::int16_t nAnime;       // animation database entry, 0 none
  std::shared_ptr<cCondList> pCond;
  std::vector<cEdFlow> Flows;
};

// Parameter p of a command, through the guarded accessor.
std::int32_t& CmdParam(cEdCmd& cmd, int p);

// int32 n, then n commands, each starting from a new default command.
bool ReadCmdList(cDataFile* f, std::vector<cEdCmd>& cmds);
void WriteCmdList(cDataFile* f, std::vector<cEdCmd>& cmds);

// A database (or palette) reference out of range is repaired to 1 where the repair rule says so:
// to 1 only when that entry exists, else 0. An empty list leaves the reference alone.
void RepairIndexTo(std::int32_t& index, std::size_t count, int repair);

// Commands carry flows and flows carry commands: whoever includes one gets both complete.
#include "records/flow.h"
