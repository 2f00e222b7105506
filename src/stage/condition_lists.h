// Condition lists: whether a placed block, a character or an item is present, and whether a flow
// may start. A list that held once stays held where its owner latches it.
#pragma once
#include <vector>

#include "records/condition.h"

class cBlockCell;
class cChara;

// A condition list in mode 0 (every condition holds; an empty list holds) or 1 (at least one
// holds; an empty list fails) for the subject; any other mode fails.
int CheckCondList(std::vector<cEdCond>& conds, int mode, cChara& subject);
int CheckCond(cEdCond& cond, cChara& subject);
// The appearance test of a block cell, against protagonist 0; latched in the cell.
int CheckEntryCond(cBlockCell& cell);

// The rule the four latched checks share: an empty list holds; a latched owner holds once its list
// has held; a list that holds sets the flag, latching or not.
template <class Flag>
int LatchedCheck(std::vector<cEdCond>& conds, int mode, int latch, Flag& flag, cChara& subject) {
  if (conds.empty()) return 1;
  if (latch && flag) return 1;
  if (!CheckCondList(conds, mode, subject)) return 0;
  flag = 1;
  return 1;
}
