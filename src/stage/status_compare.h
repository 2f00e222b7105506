// Comparing statuses: the comparison operators of conditions and the status comparison of the
// condition kind "ステータス条件".
#pragma once

class cChara;
class cEdCond;

// a against b by operator 0..7: equal, not equal, at least, at most, greater, less, a multiple of b,
// not a multiple of b; any other operator never holds.
int CompareByOp(int a, int b, int op);
// Condition kind 4 for the subject; the right-hand value it computed is stored in the condition.
int StatusCompare(cEdCond& cond, cChara& subject);
