#include "frontend/save_slots.h"

#include <cstdio>

#include "frontend/save_slot_access.h"
#include "frontend/slot_info.h"
#include "records/data_paths.h"
#include "records/save_data.h"
#include "records/system_data.h"
#include "shell/guarded_access.h"

namespace {

constexpr int kUnlimitedLives = 999999;
constexpr int kStoryKind = 0;
constexpr int kChallengeKind = 1;

bool IsStorySlot(int slot) { return slot >= 0 && slot < kStorySlots; }

// Reads a progress file into a copy of the record, so that a file that cannot be read leaves the
// record as it was instead of half overwritten.
bool LoadInto(cSaveData& save, const char* name) {
  cSaveData loaded = save;
  if (!loaded.Load(name)) return false;
  save = loaded;
  return true;
}

// A save made while the project had unlimited lives starts with the kind's initial lives when the
// project no longer has them.
void FitLives(cSaveData& save, int kind) {
  if (VecAt(SystemData.InfiniteLives, kind)) {
    save.nStartLives = save.nLives = kUnlimitedLives;
  } else if (save.nLives == kUnlimitedLives) {
    save.nLives = VecAt(SystemData.InitialLives, kind);
  }
}

}  // namespace

void MakeSlotFileName(char (&buf)[260], int slot) {
  char number[16];
  std::snprintf(number, sizeof number, "%02d", slot + 1);
  std::snprintf(buf, sizeof buf, "%s%s.dat", DataPaths[PATH_STORY_PREFIX].c_str(), number);
}

int cSaveData::SaveSlot(int slot) {
  // A slot outside the list is a program error: it is reported and closes the program, and no
  // file outside the 99 slots is written.
  cSlotInfo& entry = ListAt(SlotInfoList, slot);
  if (!IsStorySlot(slot)) return 0;
  plat::GetLocalTime(&stSaveTime);
  char name[260];
  MakeSlotFileName(name, slot);
  if (!Save(name)) return 0;
  entry.SetFromSave(*this);
  return 1;
}

int cSaveData::StoreAutoSaveInSlot(int slot) {
  if (!IsStorySlot(slot)) return 0;
  char name[260];
  MakeSlotFileName(name, slot);
  cSaveData stored;
  if (!stored.Load(name)) return 0;
  if (stored.bAutoSave == bAutoSave) return 1;
  stored.bAutoSave = bAutoSave;
  return stored.Save(name);
}

int cSaveData::LoadSlot(int slot) {
  if (!IsStorySlot(slot)) {
    ListAt(SlotInfoList, slot);  // reports the bad index
    return 0;
  }
  char name[260];
  MakeSlotFileName(name, slot);
  if (!LoadInto(*this, name)) return 0;
  FitLives(*this, kStoryKind);
  return 1;
}

bool cSaveData::LoadChallenge() {
  if (!LoadInto(*this, DataPaths[PATH_CHALLENGE_SAVE].c_str())) return false;
  FitLives(*this, kChallengeKind);
  return true;
}

void InstallSaveSlotAccess() {
  SaveSlotAccess access;
  access.loadSlotList = LoadSlotList;
  access.drawSlotList = DrawSlotList;
  access.loadSlot = [](cSaveData& save, int slot) { return save.LoadSlot(slot) != 0; };
  access.loadChallenge = [](cSaveData& save) { return save.LoadChallenge(); };
  SetSaveSlotAccess(access);
}
