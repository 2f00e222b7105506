// The front end's long-lived object: the list of story slots, in its place in the program's fixed
// order of global objects (shell/global_order.h).
#include "frontend/slot_info.h"
#include "shell/global_order.h"

std::list<cSlotInfo> SlotInfoList GLOBAL_RANK(kRankSlots)(kStorySlots);
