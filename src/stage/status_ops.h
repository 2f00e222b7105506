// Statuses, variables and system values compared and changed: the comparison operators of the
// conditions, the status condition, the two status commands and their arithmetic.
#pragma once
#include <cstdint>

#include "stage/compare_op.h"

class cChara;
class cEdCmd;
class cEdCond;

// CompareByOp for the narrower statuses: both sides in the status's width (a right side beyond it
// is cut to it, as the status would hold it).
int CompareByte(std::int8_t a, std::int8_t b, int op);
int CompareShort(std::int16_t a, std::int16_t b, int op);

// maximum x value %, rounded half away from zero; the narrow forms give their own width.
std::int32_t PercentOf(std::int32_t maximum, std::int32_t value);
std::int8_t PercentOf(std::int8_t maximum, std::int8_t value);
std::int16_t PercentOf(std::int16_t maximum, std::int16_t value);

// Operators 0..6: =, +, -, x, / (none by 0), remainder (none by 0), percent; the result is limited to
// [minimum, maximum]. A product of two factors of one sign that comes out negative is the maximum, one
// of opposite signs that comes out positive the minimum. The int32 form works on exact values; the
// narrow forms take their operand in their own width and compute in it, so 300 given to a one-byte
// status is 44.
std::int32_t StatusOperateInt(std::int32_t& target, std::int32_t operand, int op, std::int32_t minimum,
                              std::int32_t maximum);
std::int8_t StatusOperateByte(std::int8_t& target, std::int8_t operand, int op, std::int32_t minimum,
                              std::int32_t maximum);
std::int16_t StatusOperateShort(std::int16_t& target, std::int16_t operand, int op, std::int32_t minimum,
                                std::int32_t maximum);
std::int8_t ClampByte(std::int32_t value, std::int32_t minimum, std::int32_t maximum);

// Condition kind 4 for a subject character; the right-hand value it computes is stored into the
// condition's value.
int StatusCompare(cEdCond& cond, cChara& subject);
// "ステータスの操作" and "ステータスの操作2" run by a character (the executors and the item commands).
int StatusOperate(cChara& chara, const cEdCmd& cmd);
int CmdStatusFlag(cChara& chara, const cEdCmd& cmd);
