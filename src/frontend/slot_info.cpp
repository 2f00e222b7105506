#include "frontend/slot_info.h"

void cSlotInfo::BuildFields(int /*version*/) {
  ClearFieldList();
  AddField4(&nValue);
}
