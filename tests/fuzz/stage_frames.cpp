// Feeds arbitrary bytes to the stage reader and plays the stage for a few frames as the play scene
// does: the stage set up (its flows built, the flows before the stage starts run), then the frames
// of play through the scene's own frame step, drawn under DirectDraw in 16-bit colour. Each input is
// the next stage of one play: the same scene sets it up, as it does the next stage of a series, and
// plays it from its start with no start banner. The pictures of play are blank sheets of one colour (no file is read), so every
// object and effect is drawn. No person is there and no frame loop around: the waits commands ask
// for are skipped, as while the program closes.
//
// After the stage the input may carry the character-effect and the screen-effect lists, each as its
// database file holds it after the version word (a count, then the entries); the effect commands of
// the stage then run those. Without them the project's defaults stand.
//
// The build writes seeds for it (tests/fuzz/seeds/fuzz_seeds.cpp): stages whose items, flows, code,
// shots, summons and effects ask for work or memory without end.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/standard_surfaces.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "play/play_scene.h"
#include "play/scene_manager.h"
#include "records/database.h"
#include "records/record_lists.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "shell/frame_timing.h"
#include "shell/input.h"
#include "stage/draw_src.h"
#include "stage/effect_states.h"

namespace {

constexpr std::size_t kMaxInput = std::size_t{4} << 20;
// The palette entry the blank sheets are filled with: a colour that is not the transparent one, so
// every cell of a sheet is drawn.
constexpr unsigned kSheetColour = 128;
// Enough for a flow that doubles, a summon that summons itself or an effect that runs to show what
// it costs. An input that spends the whole command budget of each frame takes about three seconds a
// frame in the fuzz build, so a few frames keep the slowest input well inside the time a fuzz run
// gives one, on two busy cores too.
constexpr int kFrames = 3;

std::unique_ptr<cPlayScene> scene;
std::vector<cDbCharaEffect> defaultCharaEffects;
std::vector<cDbScrEffect> defaultScrEffects;

// The effect lists as the database loader leaves them: entry 0 of each is "no effect".
template <class T>
bool UsableEffects(std::vector<T>& list) {
  if (list.empty()) return false;
  list[0].nKind = 0;
  return true;
}

// The standard surfaces of play as the scene's start makes them, a blank sheet of one colour in place
// of each picture file.
void MakePlaySurfaces() {
  std::vector<int> indices;
  for (int i = 2; i <= 47; ++i) indices.push_back(i);
  for (int i : {49, 50, 51}) indices.push_back(i);
  for (int i = 55; i <= 70; ++i) indices.push_back(i);
  for (int i : indices) {
    const DDSURFACEINFO& info = StdSurfaceInfo[i];
    const bool empty = std::strcmp(info.szName, "E") == 0;
    DDSURFACEDATA* sd = &StdSurface[i];
    if (!DDCreateSurface(sd, empty ? info.nWidth : 256, empty ? info.nHeight : 256, info.bColorKey, info.nSysMem, 0, 0,
                         0)) {
      std::abort();
    }
    if (!empty) DDFillSurface(sd, kSheetColour);
  }
  SelectImageSet();
}

void UseEffects(const std::vector<cDbCharaEffect>& chara, const std::vector<cDbScrEffect>& scr) {
  Database.m_CharaEffect = chara;
  Database.m_ScrEffect = scr;
  Database.MakeEffectWorkCopies();
  PrepareCharaEffects(CharaFxStates[0], CharaFxStates[1]);
  PrepareScrEffects(ScrFxStates[0], ScrFxStates[1]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("PLAYER_HEADLESS", "1", 0);
  plat::BeginClosing();
  Database.Reset();
  defaultCharaEffects = Database.m_CharaEffect;
  defaultScrEffects = Database.m_ScrEffect;
  BuildStdSurfaceInfo(StdSurfaceInfo);
  // The project's palette stands for the one its palette picture gives: every entry a colour.
  for (int i = 0; i < 256; ++i)
    SrcPalette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
  if (!DDInit(0, nullptr, 640, 480, 16, 0, 1, 1, 60, 0, StdSurface, StdSurfaceInfo, STD_SURFACE_COUNT, 0)) std::abort();
  // Free play of one stage, as a stage named on the command line is played.
  SceneManager.nGameType = 3;
  SceneManager.nPlayKind = 2;
  SceneManager.nPrevMode = kModePlay;
  FrameSkipCheck(0, 60);
  // One play scene for the run, as one play keeps its scene and its pictures over its attempts.
  scene = std::make_unique<cPlayScene>();
  lpPlayScene = scene.get();
  MakePlaySurfaces();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return 0;
  cDataFile* f = OpenDataMemory(std::string(reinterpret_cast<const char*>(data), size));
  if (!f) return 0;
  auto stage = std::make_unique<cStage>();
  stage->Read(f);
  std::vector<cDbCharaEffect> chara = defaultCharaEffects;
  std::vector<cDbScrEffect> scr = defaultScrEffects;
  if (!f->Failed() && f->BytesLeft() > 0 && !(ReadRecordList(f, chara) && ReadRecordList(f, scr))) f->Fail();
  if (!CloseDataFile(f) || !stage->HasProtagonist() || !UsableEffects(chara) || !UsableEffects(scr)) return 0;
  UseEffects(chara, scr);
  LoadedStage = std::move(*stage);
  LoadedStage.bStartBanner1 = 0;
  LoadedStage.bStartBanner2 = 0;
  SaveData.Reset();
  InputList.assign(1, cInput());
  plat::ResetClosePostCount();
  // The next stage of the play, set up by the scene that played the last one.
  scene->SetStage(0, 1);
  if (plat::ClosePostCount() != 0) return 0;  // the set-up failed and asked the program to close
  scene->nState = kPlayReady;
  for (int i = 0; i < kFrames && plat::ClosePostCount() == 0; ++i) scene->Update();
  return 0;
}
