// The global objects are constructed in one fixed order before main and destroyed in the reverse
// order at exit. Each object's destructor is registered with the exit list right after the object
// is constructed, and the exit list runs in reverse; this test program sees every registration
// pass through its own __cxa_atexit, so the order of construction can be read back.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "draw/global_objects.h"
#include "frontend/slot_info.h"
#include "records/database.h"
#include "records/frame_tables.h"
#include "records/palette.h"
#include "records/rank_book.h"
#include "records/replay_record.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "records/world_map.h"
#include "shell/bgm.h"
#include "shell/game_threads.h"
#include "shell/input.h"
#include "shell/menu_cursor.h"
#include "shell/sound.h"

namespace {

constexpr int kMaxRegistrations = 8192;
const void* registered[kMaxRegistrations];
std::atomic<int> registeredCount{0};

using AtExitFn = int (*)(void (*)(void*), void*, void*);

}  // namespace

// Records the object of each destructor registration and hands it on to the C library.
extern "C" int __cxa_atexit(void (*fn)(void*), void* arg, void* dso) {
  const int n = registeredCount.fetch_add(1);
  if (n < kMaxRegistrations) registered[n] = arg;
  static const AtExitFn next = reinterpret_cast<AtExitFn>(dlsym(RTLD_NEXT, "__cxa_atexit"));
  return next(fn, arg, dso);
}

namespace {

int RegistrationOf(const void* object) {
  const int n = std::min(registeredCount.load(), kMaxRegistrations);
  for (int i = 0; i < n; ++i)
    if (registered[i] == object) return i;
  return -1;
}

TEST(GlobalObjects, AreConstructedInTheirFixedOrderAndDestroyedInReverse) {
  // The objects of the fixed order that are not arrays, in that order (the main window and the play
  // field's lists live elsewhere; arrays register their destruction as a whole, without an object).
  const struct {
    const char* name;
    const void* object;
  } order[] = {
      {"thGame", &thGame},
      {"thPause", &thPause},
      {"thRanking", &thRanking},
      {"thLoad", &thLoad},
      {"MenuCursor", &MenuCursor},
      {"InputList", &InputList},
      {"CharaBmpSurfaces", &CharaBmpSurfaces},
      {"CharaBmpInfos", &CharaBmpInfos},
      {"SwordSurfaces", &SwordSurfaces},
      {"SwordInfos", &SwordInfos},
      {"EffectSurfaces", &EffectSurfaces},
      {"EffectInfos", &EffectInfos},
      {"SceneSurfaces", &SceneSurfaces},
      {"SceneInfos", &SceneInfos},
      {"PictureSurfaces", &PictureSurfaces},
      {"PictureInfos", &PictureInfos},
      {"Off_Msg", &Off_Msg},
      {"Off_MsgInfo", &Off_MsgInfo},
      {"SoundSlots", &SoundSlots},
      {"SoundDefs", &SoundDefs},
      {"Bgm", &Bgm},
      {"CommonPalette", &CommonPalette},
      {"SystemData", &SystemData},
      {"Database", &Database},
      {"AnimeFrameTable", &AnimeFrameTable},
      {"EffectFrameTable", &EffectFrameTable},
      {"ReplayCurrent", &ReplayCurrent},
      {"ReplayPrevious", &ReplayPrevious},
      {"LoadedStage", &LoadedStage},
      {"StageStartCopy", &StageStartCopy},
      {"WorldMap", &WorldMap},
      {"SaveData", &SaveData},
      {"SaveDataStage", &SaveDataStage},
      {"SaveDataPrevStage", &SaveDataPrevStage},
      {"OptionData", &OptionData},
      {"SlotInfoList", &SlotInfoList},
      {"RankBook", &RankBook},
  };
  int previous = -1;
  std::string previousName = "the start";
  for (const auto& o : order) {
    const int at = RegistrationOf(o.object);
    ASSERT_NE(at, -1) << o.name << " registered no destruction";
    EXPECT_GT(at, previous) << o.name << " is constructed before " << previousName;
    previous = at;
    previousName = o.name;
  }
  // So the ranking book is destroyed first of them all, the threads last.
}

}  // namespace
