/*
 * Starts a story's progress afresh, taking the position from the world map and the lives from the
 * project settings.
 */
#include "frontend/new_story.h"

#include "records/save_data.h"
#include "records/system_data.h"
#include "records/world_map.h"
#include "shell/guarded_access.h"

namespace {

constexpr int kStoryKind = 0;
constexpr int kUnlimitedLives = 999999;

}  // namespace

void NewStory() {
  SaveData.Reset();
  SaveData.nMapX = WorldMap.nStartX;
  SaveData.nMapY = WorldMap.nStartY;
  SaveData.nWorldClears = 0;
  if (VecAt(SystemData.InfiniteLives, kStoryKind)) {
    SaveData.nStartLives = SaveData.nLives = kUnlimitedLives;
  } else {
    SaveData.nStartLives = VecAt(SystemData.InitialLives, kStoryKind);
    // The start count keeps the full number: 3 initial lives give nStartLives 3 and nLives 2.
    SaveData.nLives = SaveData.nStartLives - 1;
  }
}
