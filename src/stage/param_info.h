// Parameter descriptors of the action elements and the parameter change of the arrange command:
// for each command kind, the parameters that an arrange command may change, with a label and a
// permitted range, and the change itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/command.h"

class cParamInfo {
 public:
  void Set(const char* label, std::int32_t min, std::int32_t max) {
    strLabel = label ? label : "";
    nMin = min;
    nMax = max;
  }
  std::string strLabel;
  std::int32_t nMin = 0;
  std::int32_t nMax = 0;
};

constexpr int kParamInfoKinds = 40;
// Outer index: effective command kind; inner: the parameter index an arrange command names.
extern std::vector<std::vector<cParamInfo>> ParamInfoTable;

// Makes the table exactly 40 lists long and fills the descriptor lists; called once at start-up.
void BuildParamInfoTable();

// Where the operand of a change comes from: the common variables (of the save data), the stage
// variables (of the play scene) and the variables of the character that runs the change.
class cParamOperands {
 public:
  virtual ~cParamOperands() = default;
  virtual int CommonVarCount() = 0;
  virtual std::int32_t CommonVar(int n) = 0;
  virtual int StageVarCount() = 0;
  virtual std::int32_t StageVar(int n) = 0;
  virtual int CharaVarCount() = 0;
  virtual std::int32_t CharaVar(int n) = 0;
};

// A change record: [0] effective kind of the command to change, [1] parameter index, [2] operator,
// [3] value source (0 common, 1 stage, 2 character variable), [4] variable number.
constexpr int kChangeRecordSize = 5;

// The kind a command's parameters are described under: its kind, or an item command's id + 15.
int EffectiveCmdKind(const cEdCmd& cmd);

// Applies one change to the command in place (the owner's copy, so the change lasts).
void ApplyParamChange(cEdCmd& cmd, const std::vector<std::int32_t>& change, cParamOperands& operands);

class cPlayer;
// The protagonist's pending changes (arrange commands of an item) applied to the command, in order.
void ApplyPlayerPendingChanges(cEdCmd& cmd, cPlayer& player);

class cChara;
class cFlowRun;
// One change with its operand taken from the variables of the character that runs it.
void ApplyParamChange(cEdCmd& cmd, const std::vector<std::int32_t>& change, cChara& chara);
// Applies the pending changes of a flow, in order, to a command that starts in it (nothing without
// a flow).
void ApplyPendingChanges(cEdCmd& cmd, cChara& chara, cFlowRun* flow);
