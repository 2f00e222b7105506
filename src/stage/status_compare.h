// Comparing statuses: the comparison operators of conditions and the status comparison of the
// condition kind "ステータス条件".
#pragma once
#include <cstdint>

class cChara;
class cEdCond;

// a against b by operator 0..7: equal, not equal, at least, at most, greater, less, a multiple of b,
// not a multiple of b; any other operator never holds.
int CompareByOp(std::int32_t a, std::int32_t b, int op);
// Condition kind 4 for the subject.
int StatusCompare(const cEdCond& cond, cChara& subject);
