// Flows: the unit of scripted behaviour of a character. A flow starts when its trigger fires and
// its conditions and key sequence hold, and runs its commands.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/command.h"
#include "records/condition.h"
#include "records/data_record.h"
#include "records/key_condition.h"

class cEdFlow : public cDataRecord {
 public:
  cEdFlow();
  void SetDefaults();
  void BuildFields(int version) override;
  void Read(cDataFile* f) override;
  void Write(cDataFile* f) override;
  void Normalize();
  void FixPaletteRefs();

  std::string strMemo;    // the author's note: stored, but always empty after reading
  std::int8_t nGroup;     // 0 none, 1..26 "a".."z"
  std::int8_t nId;        // 0 none, 1..26 "A".."Z"
  std::int8_t bTestOnly;  // the flow exists only in a test play
  std::vector<cEdCond> Conds;
  std::int8_t nCondMode;  // 0 all, 1 at least one
  std::int8_t bCondOnce;
  std::int8_t nTrigger;   // 0..22, TriggerTable
  std::int8_t bBind;      // the triggering object becomes a target while the flow starts
  std::int8_t nBindSlot;  // 0..3: target 1..4
  std::int8_t nKeyGap;    // how far the key matcher may skip between steps; 3 in a new flow
  std::int8_t bKeyHold;   // a matching key sequence starts the flow again while it keeps matching
  std::vector<cEdKeyCond> KeyConds;
  std::vector<cEdCmd> Cmds;
};

constexpr int kTriggerCount = 23;
extern const char* const TriggerTable[kTriggerCount + 1];

// The editor's vocabulary of flow letters and of the flow-operation command; a stored value is the
// index of its label. Each table is closed by an empty string.
extern const char* const FlowLetterTable[28];   // "-", "A".."Z"
extern const char* const FlowChoiceTable[28];   // "全て", "A".."Z"
extern const char* const GroupLetterTable[28];  // "-", "a".."z"
extern const char* const FlowActionTable[7];    // start, end, pause, resume, delete, stop for good
extern const char* const FlowScopeTable[4];     // this flow, all others, the flow of a given letter
extern const char* const FlowOwnerTable[6];     // self, targets 1..4

// The system data's switch for test-only flows (nonzero: keep them). Set when the system data is read.
extern int bSysKeepTestFlows;
// True when flows marked test-only are kept: in a test play or with the system data's switch.
bool KeepTestFlows();
// Removes every test-only flow, keeping the order of the others.
void DropTestFlows(std::vector<cEdFlow>& flows);

bool ReadFlowList(cDataFile* f, std::vector<cEdFlow>& flows);
void WriteFlowList(cDataFile* f, std::vector<cEdFlow>& flows);
bool ReadKeyCondList(cDataFile* f, std::vector<cEdKeyCond>& keys);
