// Entering play as the frame driver does, through the scene's first update (Init), in a project
// folder that holds every standard picture of play: from another game mode every standard surface
// of play is loaded and the run starts afresh (the lives it starts with, one of them taken for the
// entry, no score, no earlier attempt kept as the previous replay); from play itself (a restart or
// the next stage) only the background pictures are loaded, the stage's settings are those of its
// file again and the run goes on. A picture layer of the stage names its
// picture for its background surface; a colour layer names none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "draw/dd_device.h"
#include "draw/dd_surfaces.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "play_fixture.h"
#include "records/database.h"
#include "records/replay_record.h"
#include "support/bmp_writer.h"
#include "support/temp_dir.h"

namespace play_entry_test {

constexpr int kFirstBackground = 55;

// The standard surfaces of play: 2..47, 49, 50, 51 and 55..70.
std::vector<int> PlaySurfaces() {
  std::vector<int> v;
  for (int i = 2; i <= 47; ++i) v.push_back(i);
  for (int i : {49, 50, 51}) v.push_back(i);
  for (int i = 55; i <= 70; ++i) v.push_back(i);
  return v;
}

class PlayEntry : public PlayFixture {
 protected:
  void SetUp() override {
    dir = std::make_unique<TempDir>();
    PlayFixture::SetUp();
    std::memcpy(savedInfo, StdSurfaceInfo, sizeof savedInfo);
    BuildStdSurfaceInfo(StdSurfaceInfo);
    ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, StdSurface, StdSurfaceInfo, STD_SURFACE_COUNT, 0));
    // A small picture for every standard picture of play that comes from a file.
    for (int i : PlaySurfaces()) {
      const std::string name = StdSurfaceInfo[i].szName;
      if (name.empty() || name == "E") continue;
      dir->Write(Slashed(name), Bmp24File(64, 64, [](int x, int y) { return static_cast<std::uint32_t>(x + y); }));
    }
    dir->Write("bmp/Back0.bmp", Bmp24File(100, 60, [](int, int) { return 0x336699u; }));
    LoadedStage.vecBgLayer.assign(2, cBgLayer());
    LoadedStage.vecBgLayer[0].strFile = "bmp\\Back0.bmp";
    LoadedStage.vecBgLayer[1].bFill = 1;
    LoadedStage.vecBgLayer[1].strFile = "bmp\\NotThere.bmp";  // a colour layer's leftover name
    // The copy the stage loader keeps of the stage as its file holds it.
    savedCopy = StageStartCopy;
    StageStartCopy = LoadedStage;
    SaveData.nStartLives = 3;
    SaveData.nLives = 7;
    SaveData.nScore = 500;
    // The recording of an attempt before this entry.
    SystemData.bReplay = 1;
    ReplayCurrent.Reset();
    ReplayCurrent.RecordFrame(8, 1);
  }
  void TearDown() override {
    lpPlayScene = scene;
    delete fresh;
    for (int i = 0; i < STD_SURFACE_COUNT; ++i) DDReleaseSurface(&StdSurface[i]);
    DDRelease();
    std::memcpy(StdSurfaceInfo, savedInfo, sizeof savedInfo);
    StageStartCopy = savedCopy;
    ReplayCurrent.Reset();
    ReplayPrevious.Reset();
    PlayFixture::TearDown();
    dir.reset();
  }
  static std::string Slashed(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
  }
  // A play scene made by the frame driver for game mode 4, after its first update.
  void Enter(int previousMode) {
    SceneManager.nPrevMode = previousMode;
    fresh = new cPlayScene();
    lpPlayScene = fresh;
    fresh->Update();
  }
  // A surface made, and one holding a picture (a surface without a name stands empty).
  static bool Made(int i) { return StdSurface[i].lpDT != nullptr; }
  static bool Loaded(int i) { return Made(i) && StdSurface[i].nWidth > 0; }

  std::unique_ptr<TempDir> dir;
  DDSURFACEINFO savedInfo[STD_SURFACE_COUNT];
  cPlayScene* fresh = nullptr;
  cStage savedCopy;
};

TEST_F(PlayEntry, FromAnotherModeTheRunStartsAfreshWithEveryPictureOfPlay) {
  for (int i = 0; i < STD_SURFACE_COUNT; ++i) DDReleaseSurface(&StdSurface[i]);
  Enter(kModeWorldMap);
  EXPECT_EQ(plat::ClosePostCount(), 0);
  EXPECT_EQ(fresh->nState, 0) << "on to the fade-in";
  ASSERT_EQ(fresh->vecPlayer.size(), 1u) << "the stage is set up";
  EXPECT_EQ(SaveData.nLives, 3 - 1) << "the lives to start with, one taken for the entry";
  EXPECT_EQ(SaveData.nScore, 0);
  EXPECT_TRUE(ReplayPrevious.ValuesA.empty()) << "no attempt of this run to save as the previous one";
  for (int i : PlaySurfaces()) EXPECT_TRUE(Made(i)) << i;
  for (int i : {48, 52, 53, 54}) EXPECT_FALSE(Made(i)) << i << " is not play's";
  EXPECT_EQ(StdSurface[kFirstBackground].nWidth, 100) << "the picture layer's picture";
  EXPECT_EQ(StdSurface[kFirstBackground].nHeight, 60);
  EXPECT_FALSE(Loaded(kFirstBackground + 1)) << "a colour layer has no picture";
}

// The image lists made on entering play from another mode, each picture told by its width: the
// characters' own bitmaps (entries 1 and 2) four slots each, from slot 4 (b - 1), the last three
// taking the first as their alias; the swords (entries 0 and 1) four slots each, the first two from
// the first and second picture, the last two the aliases of those; the effects (entry 1) two
// slots, the second the alias of the first.
TEST_F(PlayEntry, TheImageListsHoldEachEntrysPicturesInTheirSlots) {
  for (int w : {40, 48, 56, 64, 72, 80, 88}) {
    dir->Write("bmp/w" + std::to_string(w) + ".bmp", Bmp24File(w, 32, [](int, int) { return 0x204060u; }));
  }
  Database.m_BmpCharaExc.resize(3);
  Database.m_BmpCharaExc[1].strFile = "bmp\\w40.bmp";
  Database.m_BmpCharaExc[2].strFile = "bmp\\w48.bmp";
  Database.m_SwordType.resize(2);
  Database.m_SwordType[0].strFile = "bmp\\w56.bmp";
  Database.m_SwordType[0].strFile2 = "bmp\\w64.bmp";
  Database.m_SwordType[1].strFile = "bmp\\w72.bmp";
  Database.m_SwordType[1].strFile2 = "bmp\\w80.bmp";
  Database.m_Effect.resize(2);
  Database.m_Effect[1].strFile = "bmp\\w88.bmp";
  Enter(kModeTitle);
  ASSERT_EQ(CharaBmpSurfaces.size(), 8u);
  for (int b : {1, 2}) {
    const std::size_t first = 4 * (b - 1);
    EXPECT_EQ(CharaBmpSurfaces[first].nWidth, b == 1 ? 40 : 48) << b;
    EXPECT_EQ(CharaBmpSurfaces[first].lpAliasSD, nullptr) << b;
    for (std::size_t k = 1; k < 4; ++k) {
      EXPECT_EQ(CharaBmpSurfaces[first + k].lpAliasSD, &CharaBmpSurfaces[first]) << b << " " << k;
    }
  }
  ASSERT_EQ(SwordSurfaces.size(), 8u);
  for (int t : {0, 1}) {
    const std::size_t at = 4 * t;
    EXPECT_EQ(SwordSurfaces[at].nWidth, t == 0 ? 56 : 72) << t;
    EXPECT_EQ(SwordSurfaces[at + 1].nWidth, t == 0 ? 64 : 80) << t;
    EXPECT_EQ(SwordSurfaces[at + 2].lpAliasSD, &SwordSurfaces[at]) << t;
    EXPECT_EQ(SwordSurfaces[at + 3].lpAliasSD, &SwordSurfaces[at + 1]) << t;
  }
  ASSERT_EQ(EffectSurfaces.size(), 2u);
  EXPECT_EQ(EffectSurfaces[0].nWidth, 88);
  EXPECT_EQ(EffectSurfaces[1].lpAliasSD, &EffectSurfaces[0]);
  Database.Reset();
}

TEST_F(PlayEntry, FromPlayTheRunGoesOnWithTheBackgroundPicturesLoadedAgain) {
  for (int i = 0; i < STD_SURFACE_COUNT; ++i) DDReleaseSurface(&StdSurface[i]);
  LoadedStage.nAutoSpeedX = StageStartCopy.nAutoSpeedX + 50;  // as a command of the last attempt left it
  Enter(kModePlay);
  EXPECT_EQ(LoadedStage.nAutoSpeedX, StageStartCopy.nAutoSpeedX) << "the stage as its file holds it again";
  EXPECT_EQ(plat::ClosePostCount(), 0);
  EXPECT_EQ(fresh->nState, 0);
  ASSERT_EQ(fresh->vecPlayer.size(), 1u);
  EXPECT_EQ(SaveData.nLives, 7) << "no life taken";
  EXPECT_FALSE(ReplayPrevious.ValuesA.empty()) << "the attempt before is the previous one";
  EXPECT_EQ(StdSurface[kFirstBackground].nWidth, 100);
  EXPECT_FALSE(Made(2)) << "only the background pictures";
  EXPECT_FALSE(Loaded(kFirstBackground + 1));
}

}  // namespace play_entry_test
