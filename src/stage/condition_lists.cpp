// Condition lists: whether a placed block, a character or an item is present, and whether a flow
// may start. A list that held once stays held where its owner latches it.
#include "stage/condition_lists.h"

#include "records/block.h"
#include "records/save_data.h"
#include "shell/guarded_access.h"
#include "stage/block_cell.h"
#include "stage/stage_host.h"
#include "stage/status_ops.h"

namespace {

constexpr int kCondCommonVar = 1;
constexpr int kCondStageVar = 2;
constexpr int kCondCharaVar = 3;
constexpr int kCondStatus = 4;
constexpr int kCondStatus2 = 5;
constexpr int kCondStatus3 = 6;
constexpr int kCondDistance = 7;

// Protagonist 0, the subject of the appearance conditions of blocks and items. Without a play
// scene (a definition asked outside play) a character of nothing stands in.
cChara& EntrySubject() {
  if (lpPlayScene) return lpPlayScene->Player();
  static cChara nobody;
  return nobody;
}

std::vector<std::int32_t>& StageVars() {
  static std::vector<std::int32_t> none;
  return lpPlayScene ? lpPlayScene->vecStageVar : none;
}

// The appearance test that block definitions ask for: a cell of the map latches in its own byte; a
// definition that lies in no cell is evaluated afresh.
int EntryCondHook(const cPaletteObject& entry) {
  if (const auto* cell = dynamic_cast<const cBlockCell*>(&entry)) return CheckEntryCond(const_cast<cBlockCell&>(*cell));
  if (entry.Conds.empty()) return 1;
  // The definition lives in a palette; a status comparison writes its right-hand value back into it.
  auto& conds = const_cast<std::vector<cEdCond>&>(entry.Conds);
  return CheckCondList(conds, entry.nCondMode, EntrySubject());
}

const bool entryCondHookInstalled = (SetEntryCondCheck(&EntryCondHook), true);

}  // namespace

int CheckCond(cEdCond& c, cChara& subject) {
  switch (c.nKind) {
    case kCondCommonVar: return CompareByOp(VecAt(SaveData.Vars, c.nVarIndex), c.nValue, c.nOperator);
    case kCondStageVar: return CompareByOp(VecAt(StageVars(), c.nVarIndex), c.nValue, c.nOperator);
    case kCondCharaVar: return CompareByOp(VecAt(subject.vecVar, c.nVarIndex), c.nValue, c.nOperator);
    case kCondStatus: return StatusCompare(c, subject);
    case kCondStatus2: return subject.TestStatusCond2(c);
    case kCondStatus3: return subject.TestStatusCond3(c);
    case kCondDistance: return subject.TestDistanceCond(c);
    default: return 0;
  }
}

int CheckCondList(std::vector<cEdCond>& conds, int mode, cChara& subject) {
  if (mode == 0) {
    for (cEdCond& c : conds)
      if (!CheckCond(c, subject)) return 0;
    return 1;
  }
  if (mode == 1) {
    for (cEdCond& c : conds)
      if (CheckCond(c, subject)) return 1;
    return 0;
  }
  return 0;
}

int CheckEntryCond(cBlockCell& cell) {
  (void)entryCondHookInstalled;
  return LatchedCheck(cell.Conds, cell.nCondMode, cell.bCondLatch, cell.bLatched, EntrySubject());
}
