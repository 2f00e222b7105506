#include <gtest/gtest.h>

#include <cstdio>

#include <stdexcept>
#include <string>
#include <vector>

#include "draw/dd_device.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/global_objects.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "play/frame_steps.h"
#include "play/play_scene.h"
#include "play/scene_manager.h"
#include "shell/frame_timing.h"
#include "shell/ping_pong.h"
#include "shell/system_ini.h"
#include "support/bmp_writer.h"
#include "support/temp_dir.h"

namespace {

class FrameDriverTest : public ::testing::Test {
 protected:
  plat::FakeClock clock;
  void SetUp() override {
    clock.now = 1000;
    plat::SetClock(&clock);
    ResetFrameTiming();
    SetFrameHooks({});
    plat::ResetClosePostCount();
    SceneManager.Release();
    SceneManager.nMode = kModeTitle;
    SceneManager.nFrameRate = 60;
  }
  void TearDown() override {
    SceneManager.Release();
    SetFrameHooks({});
    plat::SetClock(nullptr);
  }
};

TEST_F(FrameDriverTest, AtMostOneSceneExistsAndTheSwitchComesOnTheNextFrame) {
  ASSERT_EQ(SceneManager.Tick(), 1);
  cScene* title = SceneManager.lpTitle;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->nState, 0) << "Init and the first state run in the frame of the switch";
  SceneManager.nMode = kModePlay;  // as a finished fade-out leaves it
  ASSERT_EQ(SceneManager.Tick(), 1);
  EXPECT_EQ(SceneManager.lpTitle, nullptr);
  ASSERT_NE(SceneManager.lpPlay, nullptr);
  EXPECT_EQ(lpPlayScene, SceneManager.lpPlay);
  SceneManager.nMode = 9;  // no such mode: no scene at all
  ASSERT_EQ(SceneManager.Tick(), 1);
  for (int m = 0; m < 6; ++m) EXPECT_EQ(SceneManager.SceneOf(m), nullptr) << m;
  EXPECT_EQ(lpPlayScene, nullptr);
}

TEST_F(FrameDriverTest, FramesArePacedOnTheClock) {
  std::vector<plat::DWORD> starts;
  for (int i = 0; i < 5; ++i) {
    SceneManager.Tick();
    starts.push_back(clock.now);
  }
  for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], 16u);
}

struct Throwing : cScene {
  int kind;
  explicit Throwing(int k) : kind(k) {}
  void Update() override {
    if (kind == 0) throw "message text";
    if (kind == 1) throw std::runtime_error("runtime");
    throw 42;
  }
};

TEST_F(FrameDriverTest, AnythingASceneThrowsClosesTheProgramInOrder) {
  for (int kind = 0; kind < 3; ++kind) {
    SceneManager.Release();
    SceneManager.Tick();  // creates the title scene
    delete SceneManager.lpTitle;
    SceneManager.lpTitle = new Throwing(kind);
    plat::ResetClosePostCount();
    EXPECT_EQ(SceneManager.Tick(), 1) << kind;
    EXPECT_EQ(plat::ClosePostCount(), 1) << kind;
  }
}

TEST_F(FrameDriverTest, LostSurfacesThatCannotBeRestoredEndTheFrame) {
  // A DirectDraw display whose memory was lost, with a picture whose bitmap file has gone since.
  TempDir dir;
  dir.Write("bmp/pic.bmp", Bmp24File(8, 4, [](int, int) { return 0x204080u; }));
  ASSERT_TRUE(DDInit(0, nullptr, 640, 480, 16, 0, 1, 1, 60, 0, nullptr, nullptr, 0, 0));
  PictureSurfaces.emplace_back();
  ASSERT_EQ(DDCreateSurfaceFromFile(&PictureSurfaces.back(), "bmp\\pic.bmp", 1, 16, 0, 0, 0, 0, 0, 0, 0), 0);
  std::remove((dir.Path() + "/bmp/pic.bmp").c_str());
  DDRasterOf(&PrimarySD)->bLost = true;
  DDRasterOf(&PictureSurfaces.back())->bLost = true;
  int result = SceneManager.Tick();
  DDReleaseSurfaceList(PictureSurfaces);
  PictureSurfaces.clear();
  DDRelease();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(SceneManager.lpTitle, nullptr) << "the frame ends before the mode switch";
}

std::vector<std::string> fpsTexts;

TEST_F(FrameDriverTest, FrameTimeAverageChangesOnceEvery16Frames) {
  fpsTexts.clear();
  SystemIni.ShowFps = 1;
  FrameHooks hooks;
  hooks.drawFpsText = [](int style, const char* text) { fpsTexts.push_back(std::to_string(style) + text); };
  SetFrameHooks(hooks);
  for (int i = 0; i < 40; ++i) SceneManager.Tick();
  SystemIni.ShowFps = 0;
  ASSERT_EQ(fpsTexts.size(), 40u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(fpsTexts[i].substr(fpsTexts[i].size() - 4), "( 0)") << i;
  EXPECT_EQ(nFrameMsAverage, 0);  // the fake frames take no time
  EXPECT_EQ(fpsTexts[0].substr(0, 4), "1FPS");
}

TEST_F(FrameDriverTest, SendModeInfoKeepsTheSameMusicGoing) {
  SceneManager.nLastBgm = 0;
  SceneManager.bLastBgmKeep = 0;
  EXPECT_EQ(SendModeInfo(3, 1, 1), 1);
  EXPECT_EQ(SendModeInfo(3, 1, 1), 0);  // the same music with the continue flag: nothing is sent
  EXPECT_EQ(SendModeInfo(3, 0, 1), 1);
  EXPECT_EQ(SendModeInfo(0, 1, 0), 1);  // music 0 is always sent
  EXPECT_EQ(SendModeInfo(0, 1, 0), 1);
}

TEST(PingPongTest, TurnsAtTheEndsAndReportsTheEndOfADownwardRun) {
  int value = 0, down = 0;
  std::vector<int> values, results;
  for (int i = 0; i < 8; ++i) {
    results.push_back(PingPong(value, down, 100, 0, 255));
    values.push_back(value);
  }
  // A downward step that would reach the low end is undone and ends the run.
  EXPECT_EQ(values, (std::vector<int>{100, 200, 200, 100, 100, 200, 200, 100}));
  EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0}));
}

}  // namespace
