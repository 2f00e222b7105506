// The summary of one story save slot, as the slot list shows it.
#pragma once
#include <cstdint>
#include <list>

#include "records/data_record.h"

class cSlotInfo : public cDataRecord {
 public:
  cSlotInfo() { Clear(); }
  void BuildFields(int version) override;

  std::int32_t nValue = 0;  // the one stored value; the slot-list loader fills it
};

constexpr int kStorySlots = 99;

// The 99 story slots, filled by the slot-list loader and by saving a slot.
extern std::list<cSlotInfo> SlotInfoList;
