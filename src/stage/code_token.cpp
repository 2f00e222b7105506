#include "stage/code_token.h"

#include "stage/code_names.h"

void cCodeToken::SetConst(std::int32_t value) {
  nKind = kCodeConst;
  nValue = value;
  lpValue = nullptr;
  nWidth = kCodeWidth32;
  nOp = 0;
  nMin = kCodeValueMin;
  nMax = kCodeValueMax;
  nStatus = 0;
  nSysValue = 0;
  lpObject = nullptr;
}

std::int32_t ReadCodeStorage(const void* storage, std::int32_t width) {
  switch (width) {
    case kCodeWidth8: return *static_cast<const std::int8_t*>(storage);
    case kCodeWidth16: return *static_cast<const std::int16_t*>(storage);
    default: return *static_cast<const std::int32_t*>(storage);
  }
}

void WriteCodeStorage(void* storage, std::int32_t width, std::int32_t value) {
  switch (width) {
    case kCodeWidth8: *static_cast<std::int8_t*>(storage) = static_cast<std::int8_t>(value); break;
    case kCodeWidth16: *static_cast<std::int16_t*>(storage) = static_cast<std::int16_t>(value); break;
    default: *static_cast<std::int32_t*>(storage) = value; break;
  }
}
