// One token of an expression text of the code command.
#pragma once
#include <cstdint>

class cChara;

class cCodeToken {
 public:
  // Makes a result token: a constant of full width and range.
  void SetConst(std::int32_t value) {
    nKind = 0;
    nValue = value;
    lpValue = nullptr;
    nWidth = 4;
    nMin = -999999;
    nMax = 999999;
    lpObject = nullptr;
  }

  std::int32_t nKind = 0;       // 0 constant, 1 variable, 2 status, 3 system value, 4 operator
  std::int32_t nValue = 0;
  void* lpValue = nullptr;      // the storage the value came from; null for constants and results
  std::int32_t nWidth = 4;      // 0 one signed byte, 2 signed 16-bit, 4 signed 32-bit
  std::int32_t nOp = 0;
  std::int32_t nMin = 0;
  std::int32_t nMax = 0;
  std::int32_t nStatus = 0;
  std::int32_t nSysValue = 0;
  cChara* lpObject = nullptr;
};

// Set by every evaluation error, cleared by RunCode.
extern int g_bCodeError;
