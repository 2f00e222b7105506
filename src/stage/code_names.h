// The names the code of the "コードの実行" command knows. Each table is in order and ends with an
// empty string; a name is looked up whole, exactly and case-sensitively, and the first match wins.
#pragma once
#include <cstdint>
#include <string_view>

extern const char* const CodeFuncNames[];
extern const char* const CodeOperators[];
constexpr int kCodeOperatorCount = 6;
extern const std::int32_t CodeOpPass[kCodeOperatorCount];  // the reduction pass of each operator
extern const char* const CodeObjectNames[];
extern const char* const CodeVarPrefixes[];  // only a token's first character is compared
extern const char* const CodeStatusNames[];
extern const char* const CodeSysNames[];

// Index of name in the table, or -1.
int CodeLookup(const char* const table[], std::string_view name);

enum : std::int32_t { kCodeFuncRand = 0 };

enum : std::int32_t { kCodeOpAssign = 0, kCodeOpAdd, kCodeOpSub, kCodeOpMul, kCodeOpDiv, kCodeOpMod };
constexpr int kCodeOpPasses = 3;

enum : std::int32_t {
  kCodeObjMy = 0,
  kCodeObjTg,
  kCodeObjTg1,
  kCodeObjTg2,
  kCodeObjTg3,
  kCodeObjTg4,
  kCodeObjPl,
  kCodeObjSys,
};

enum : std::int32_t { kCodeVarCommon = 0, kCodeVarStage };

enum : std::int32_t {
  kCodeStatusV1 = 0,  // "v1".."v8" are 0..7
  kCodeStatusV8 = 7,
  kCodeStatusHp,
  kCodeStatusSp,
  kCodeStatusMhp,
  kCodeStatusMsp,
  kCodeStatusCid,
  kCodeStatusZ,
  kCodeStatusMark,
  kCodeStatusSight,
  kCodeStatusPower,
  kCodeStatusImp,
  kCodeStatusDef,
  kCodeStatusImpd,
  kCodeStatusStop,
  kCodeStatusGetsc,
};

enum : std::int32_t { kCodeSysTime = 0, kCodeSysScrlx, kCodeSysScrly, kCodeSysScore, kCodeSysLife };

// The range of every value that is not a status with a range of its own, and of results.
constexpr std::int32_t kCodeValueMin = -999999;
constexpr std::int32_t kCodeValueMax = 999999;
// The lives count that stands for unlimited lives.
constexpr std::int32_t kCodeUnlimitedLives = 999999;
