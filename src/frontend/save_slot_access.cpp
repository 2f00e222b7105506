/*
 * Keeps the one installed set of slot callbacks and answers from the slot list whether a slot is
 * used.
 */
#include "frontend/save_slot_access.h"

#include "frontend/slot_info.h"
#include "shell/guarded_access.h"

namespace {
SaveSlotAccess installed;
}  // namespace

void SetSaveSlotAccess(const SaveSlotAccess& a) { installed = a; }
const SaveSlotAccess& GetSaveSlotAccess() { return installed; }

bool SlotHoldsSave(int slot) { return ListAt(SlotInfoList, slot).bExists != 0; }
