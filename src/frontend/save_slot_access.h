// What the title's "continue" and "challenge" items need of the story slot files and the challenge
// file. The code that owns those files installs these at start-up; while one is missing, the slot
// list stays as it is (every slot empty), nothing is drawn for it and no challenge file is found.
#pragma once
#include <list>

#include "draw/draw_state.h"

class cSaveData;
class cSlotInfo;

struct SaveSlotAccess {
  // Fills every entry of the slot list from the slot files.
  void (*loadSlotList)(std::list<cSlotInfo>& list) = nullptr;
  // The framed list of slots with their numbers and save times, `rows` rows of 16 pixels from
  // slot index `first`.
  void (*drawSlotList)(DDSURFACEDATA* lpDst, int x, int y, std::list<cSlotInfo>& list, int first, int rows) = nullptr;
  // Reads slot n into the record and fits its lives to the story's settings; false when the file
  // could not be read.
  bool (*loadSlot)(cSaveData& save, int slot) = nullptr;
  // Reads the challenge file into the record and fits its lives to the challenge settings; false
  // when it cannot be loaded.
  bool (*loadChallenge)(cSaveData& save) = nullptr;
};

void SetSaveSlotAccess(const SaveSlotAccess& access);
const SaveSlotAccess& GetSaveSlotAccess();

// Whether slot n of the list holds a save (its entry's one field).
bool SlotHoldsSave(int slot);
