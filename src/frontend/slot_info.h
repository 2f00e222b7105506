// The story save slots as the continue and save menus list them: which slot files exist and when
// each was saved.
#pragma once
#include <cstdint>
#include <list>

#include "draw/surface_records.h"
#include "records/data_record.h"
#include "records/save_data.h"

class cSlotInfo : public cDataRecord {
 public:
  cSlotInfo() { Clear(); }
  void BuildFields(int version) override;

  // The slot holds this record: it exists, saved at the record's save time.
  void SetFromSave(const cSaveData& save);
  // "YYYY/MM/DD hh:mm" of an existing slot in the second font; nothing for an empty slot.
  void DrawDate(DDSURFACEDATA* lpDst, int x, int y);

  std::int32_t bExists = 0;  // the record's one registered field
  SYSTEMTIME stTime{};
};

constexpr int kStorySlots = 99;

// The 99 story slots, filled by LoadSlotList and by saving a slot.
extern std::list<cSlotInfo> SlotInfoList;

// Fills every entry from the slot files. A missing, unreadable or too new file shows as empty.
void LoadSlotList(std::list<cSlotInfo>& list);

// A framed list of `rows` rows of 16 pixels, 320 wide, from slot `first`: number and save time.
void DrawSlotList(DDSURFACEDATA* lpDst, int x, int y, std::list<cSlotInfo>& list, int first, int rows);
