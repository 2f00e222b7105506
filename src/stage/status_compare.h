// The status comparison of the condition kind "ステータス条件".
#pragma once

class cChara;
class cEdCond;

// Condition kind 4 for the subject.
int StatusCompare(const cEdCond& cond, cChara& subject);
