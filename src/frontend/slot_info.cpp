/*
 * Holds what the slot menus show of a save. Only bExists is a registered field; stTime is filled
 * by SetFromSave, outside the field list.
 */
#include "frontend/slot_info.h"

#include "draw/global_objects.h"

void cSlotInfo::BuildFields(int /*version*/) {
  ClearFieldList();
  AddField4(&bExists);
}

void cSlotInfo::SetFromSave(const cSaveData& save) {
  bExists = 1;
  stTime = save.stSaveTime;
}

void cSlotInfo::DrawDate(DDSURFACEDATA* lpDst, int x, int y) {
  if (!bExists) return;
  Fonts[1].Printf(lpDst, x, y, "%04d/%02d/%02d %02d:%02d\n", stTime.wYear, stTime.wMonth, stTime.wDay, stTime.wHour,
                  stTime.wMinute);
}
