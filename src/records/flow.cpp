/*
 * Holds the flow record: its stored layout, the upgrade of trigger numbers from older files and
 * the editor's label tables. A flow is stored as plain fields followed by three lists, and Read
 * and Write must go through them in the same order. Test-only flows are loaded like the others.
 * Removing them is a separate step, where the caller asks KeepTestFlows and then calls
 * DropTestFlows.
 */
#include "records/flow.h"

#include <algorithm>

#include "records/record_lists.h"
#include "shell/globals.h"

int bSysKeepTestFlows = 0;

bool KeepTestFlows() { return bTestPlay || bSysKeepTestFlows != 0; }

// Does not ask KeepTestFlows itself, so the caller must. The kept flows move forward in the list,
// so indices and pointers into it taken earlier no longer hold.
void DropTestFlows(std::vector<cEdFlow>& flows) {
  flows.erase(std::remove_if(flows.begin(), flows.end(), [](const cEdFlow& fl) { return fl.bTestOnly != 0; }),
              flows.end());
}

// The position is the stored trigger number, and the upgrade in cEdFlow::Read counts on these
// positions. A label put in the middle would change the meaning of the numbers after it in
// existing files.
const char* const TriggerTable[kTriggerCount + 1] = {"常時",
                                                     "ダメージを受けた時",
                                                     "衝撃を受けた時",
                                                     "死亡した時",
                                                     "キャラに当たった時",
                                                     "ブロックキャラに当たった時",
                                                     "ブロックキャラに乗っている時",
                                                     "ショットに当たった時",
                                                     "アイテムに当たった時",
                                                     "ブロックに当たった時",
                                                     "自分の左右にブロックが当たった時",
                                                     "自分の左にブロックが当たった時",
                                                     "自分の右にブロックが当たった時",
                                                     "自分の上下にブロックが当たった時",
                                                     "自分の上にブロックが当たった時",
                                                     "自分の下にブロックが当たった時",
                                                     "主人公に乗られている時",
                                                     "キャラに乗られている時",
                                                     "アタックでダメージを与えた時",
                                                     "アタックで衝撃を与えた時",
                                                     "アタックを当てた時",
                                                     "ステージ開始前",
                                                     "なし（フローの操作コマンドで実行）",
                                                     ""};

const char* const FlowLetterTable[28] = {"-", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                         "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", ""};
// Differs from FlowLetterTable only in entry 0, so a stored 3 is "C" in both.
const char* const FlowChoiceTable[28] = {"全て", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                         "N",    "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", ""};
const char* const GroupLetterTable[28] = {"-", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                          "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", ""};
const char* const FlowActionTable[7] = {"開始", "終了", "一時停止", "再開", "削除", "永久停止", ""};
const char* const FlowScopeTable[4] = {"このフロー", "このフロー以外全て", "指定IDのフロー", ""};
const char* const FlowOwnerTable[6] = {"自分", "ターゲット1", "ターゲット2", "ターゲット3", "ターゲット4", ""};

cEdFlow::cEdFlow() { SetDefaults(); }

// The three lists are not among the registered fields, so they are emptied here one by one.
void cEdFlow::SetDefaults() {
  Clear();
  Conds.clear();
  KeyConds.clear();
  Cmds.clear();
  nKeyGap = 3;
}

// The order of the calls is the layout of the record, which is not the order of the class members.
// A field that came later is registered only from its version on, so that older files still line
// up.
void cEdFlow::BuildFields(int version) {
  ClearFieldList();
  if (version >= 676) AddString(&strMemo);
  AddField1(&nGroup);
  AddField1(&nId);
  AddField1(&bTestOnly);
  AddField1(&nCondMode);
  AddField1(&bCondOnce);
  AddField1(&nTrigger);
  if (version >= 762) AddField1(&bBind);
  if (version >= 767) AddField1(&nBindSlot);
  AddField1(&nKeyGap);
  AddField1(&bKeyHold);
}

// A failure at any step returns at once: the lists after it are not read and the trigger keeps its
// old number.
void cEdFlow::Read(cDataFile* f) {
  cDataRecord::Read(f);
  if (f->Failed()) return;
  if (!ReadCondVector(f, Conds)) return;
  if (!ReadKeyCondList(f, KeyConds)) return;
  if (!ReadCmdList(f, Cmds)) return;
  const int v = nLoadVersion;
  // The limits inside all lie below 819, and the steps run from oldest to newest, each working on
  // the number the one before left. Trigger 16 of a version 131 file becomes 17, then 19, then 22,
  // the last label of TriggerTable.
  if (v < 819) {
    if (v <= 131 && nTrigger >= 11) ++nTrigger;
    // In these files only a flow with trigger 0 keeps its letter.
    if (v < 163 && nTrigger != 0) nId = 0;
    // Makes room for entries 5 and 6, the two block character triggers.
    if (v < 164 && nTrigger >= 5) nTrigger = static_cast<std::int8_t>(nTrigger + 2);
    // Makes room for entries 18 to 20, the three attack triggers.
    if (v < 762 && nTrigger >= 18) nTrigger = static_cast<std::int8_t>(nTrigger + 3);
  }
  // Each command was normalised as it was read: normalising them again here would go through the
  // whole tree below once for every level above it.
  strMemo.clear();
}

void cEdFlow::Write(cDataFile* f) {
  // Each command is normalised as it is written.
  cDataRecord::Write(f);
  // Same order as in Read. The trigger is written in the present numbering.
  WriteCondVector(f, Conds);
  WriteRecordList(f, KeyConds);
  WriteCmdList(f, Cmds);
}

void cEdFlow::Normalize() {
  for (auto& c : Cmds) c.Normalize();
}

void cEdFlow::FixPaletteRefs() {
  for (auto& c : Cmds) c.FixPaletteRefs();
}

// Keeps test-only flows in the list.
bool ReadFlowList(cDataFile* f, std::vector<cEdFlow>& flows) { return ReadRecordList(f, flows); }

void WriteFlowList(cDataFile* f, std::vector<cEdFlow>& flows) { WriteRecordList(f, flows); }

bool ReadKeyCondList(cDataFile* f, std::vector<cEdKeyCond>& keys) { return ReadRecordList(f, keys); }
