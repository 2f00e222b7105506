// Statuses, variables and system values compared and changed: the comparison operators of the
// conditions, the status condition, the two status commands and their arithmetic.
#pragma once
#include <cstdint>

#include "stage/compare_op.h"

class cChara;
class cEdCmd;
class cEdCond;

// CompareByOp for the narrower statuses; the right side keeps its full value.
int CompareByte(std::int8_t a, std::int32_t b, int op);
int CompareShort(std::int16_t a, std::int32_t b, int op);

// maximum x value %, rounded half away from zero.
std::int32_t PercentOf(std::int32_t maximum, std::int32_t value);

// Operators 0..6: =, +, -, x, / (none by 0), remainder (none by 0), percent; the result is limited to
// [minimum, maximum] and stored in the target's width. The arithmetic is exact, so an operand beyond
// the target's width counts in full.
std::int32_t StatusOperateInt(std::int32_t& target, std::int32_t operand, int op, std::int32_t minimum,
                              std::int32_t maximum);
std::int8_t StatusOperateByte(std::int8_t& target, std::int32_t operand, int op, std::int32_t minimum,
                              std::int32_t maximum);
std::int16_t StatusOperateShort(std::int16_t& target, std::int32_t operand, int op, std::int32_t minimum,
                                std::int32_t maximum);
std::int8_t ClampByte(std::int32_t value, std::int32_t minimum, std::int32_t maximum);

// Condition kind 4 for a subject character.
int StatusCompare(const cEdCond& cond, cChara& subject);
// "ステータスの操作" and "ステータスの操作2" run by a character (the executors and the item commands).
int StatusOperate(cChara& chara, const cEdCmd& cmd);
int CmdStatusFlag(cChara& chara, const cEdCmd& cmd);
