// One token of a flat code text: a constant, a variable, a status, a system value or an operator.
// Variables, statuses and system values remember where their value was read from, so that an
// assignment can write it back with the storage's width and within the value's range.
#pragma once
#include <cstdint>

class cChara;

enum : std::int32_t { kCodeConst = 0, kCodeVar, kCodeStatus, kCodeSys, kCodeOperator };

// Width codes of a token's storage.
enum : std::int32_t { kCodeWidth8 = 0, kCodeWidth16 = 2, kCodeWidth32 = 4 };

class cCodeToken {
 public:
  // Makes this a result of a reduction: a constant without storage.
  void SetConst(std::int32_t value);

  std::int32_t nKind = kCodeConst;
  std::int32_t nValue = 0;  // read when the token was made
  void* lpValue = nullptr;  // where the value lives; only a token with storage is assignable
  std::int32_t nWidth = kCodeWidth32;
  std::int32_t nOp = 0;             // operators only
  std::int32_t nMin = 0, nMax = 0;  // the range an assignment enforces
  std::int32_t nStatus = 0;         // statuses only
  std::int32_t nSysValue = 0;       // system values only
  cChara* lpObject = nullptr;       // statuses only: whose status it is
};

std::int32_t ReadCodeStorage(const void* storage, std::int32_t width);
void WriteCodeStorage(void* storage, std::int32_t width, std::int32_t value);
