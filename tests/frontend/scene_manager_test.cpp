#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <stdexcept>
#include <string>
#include <vector>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/global_objects.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "play/frame_steps.h"
#include "play/play_scene.h"
#include "play/scene_manager.h"
#include "scene_fixture.h"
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

// A scene whose frames take the milliseconds given, on the fake clock.
struct TimedScene : cScene {
  plat::FakeClock* clock = nullptr;
  int ms = 0;
  void Update() override { clock->now += static_cast<plat::DWORD>(ms); }
};

// The overlay shows the mean time of the last 16 frames, rounded down, recomputed once every 16
// frames, and 0 until 16 frames were measured. Frame n takes n milliseconds: frames 16 to 31 show
// (1 + ... + 16) / 16 = 8.5 as 8, frames 32 to 47 (17 + ... + 32) / 16 = 24.5 as 24, frame 48 40.
TEST_F(FrameDriverTest, TheOverlaysFrameTimeIsTheMeanOfTheLast16Frames) {
  SceneManager.Tick();  // the title scene
  delete SceneManager.lpTitle;
  auto* timed = new TimedScene;
  timed->clock = &clock;
  SceneManager.lpTitle = timed;
  // As at start-up: no frame measured yet.
  std::fill(std::begin(FrameMsRing), std::end(FrameMsRing), 0);
  nFrameMsIndex = 0;
  nFrameMsAverage = 0;
  fpsTexts.clear();
  SystemIni.ShowFps = 1;
  FrameHooks hooks;
  hooks.drawFpsText = [](int, const char* text) { fpsTexts.push_back(text); };
  SetFrameHooks(hooks);
  for (int n = 1; n <= 48; ++n) {
    timed->ms = n;
    SceneManager.Tick();
  }
  SystemIni.ShowFps = 0;
  ASSERT_EQ(fpsTexts.size(), 48u);
  for (int n = 1; n <= 48; ++n) {
    const std::string& text = fpsTexts[static_cast<std::size_t>(n - 1)];
    const int want = n < 16 ? 0 : n < 32 ? 8 : n < 48 ? 24 : 40;
    char tail[8];
    std::snprintf(tail, sizeof tail, "(%2d)", want);
    EXPECT_EQ(text.substr(text.size() - 4), tail) << "frame " << n << ": " << text;
  }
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

// A step that would reach the high end or more is undone and turns the run down; a downward step that
// would reach the low end is undone and ends the run. With a step of 85 the value would meet 255
// and 0 exactly: it turns at 170 and 85 all the same.
TEST(PingPongTest, TurnsAtTheEndsAndReportsTheEndOfADownwardRun) {
  const struct {
    int step;
    std::vector<int> values, results;
  } cases[] = {
      {100, {100, 200, 200, 100, 100, 200, 200, 100}, {0, 0, 0, 0, 1, 0, 0, 0}},
      {85, {85, 170, 170, 85, 85, 170, 170, 85}, {0, 0, 0, 0, 1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    int value = 0, down = 0;
    std::vector<int> values, results;
    for (int i = 0; i < 8; ++i) {
      results.push_back(PingPong(value, down, c.step, 0, 255));
      values.push_back(value);
    }
    EXPECT_EQ(values, c.values) << "step " << c.step;
    EXPECT_EQ(results, c.results) << "step " << c.step;
  }
}

// The frame-rate overlay over a scene that leaves the screen black: with "ShowFps" 2 the text in the
// first font at (549, 469) and nothing else; with 1 a framed box sized to the text, in the second
// font, from (495, 463).
class FrameOverlay : public SceneTest {};

struct BlackScene : cScene {
  void Update() override { DDFillSurfaceRGB(&BackBuffer, 0xFF000000u); }
};

TEST_F(FrameOverlay, TheFrameRateShowsInTheStyleOfTheSettingAtItsPlace) {
  Frame();  // the title scene
  delete SceneManager.lpTitle;
  SceneManager.lpTitle = new BlackScene;
  static const int kWindowSurface[] = {45};  // the second font's box background
  ASSERT_TRUE(DDLoadSurfaces(StdSurface, kWindowSurface, 1));
  struct Off {
    ~Off() { SystemIni.ShowFps = 0; }
  } off;
  auto screen = [this] {
    std::vector<std::uint32_t> p;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) p.push_back(Pixel(x, y));
    return p;
  };
  auto text = [] {
    char t[32];
    std::snprintf(t, sizeof t, "FPS%2d(%2d)", nFps, nFrameMsAverage);
    return std::string(t);
  };

  SystemIni.ShowFps = 2;
  Frame();
  const std::vector<std::uint32_t> plain = screen();
  DDFillSurfaceRGB(&BackBuffer, 0xFF000000u);
  Fonts[0].Draw(&BackBuffer, 549, 469, text().c_str(), 0);
  const std::vector<std::uint32_t> want = screen();
  int differ = 0, ink = 0;
  for (std::size_t i = 0; i < want.size(); ++i) {
    differ += plain[i] != want[i];
    ink += want[i] != 0;
  }
  EXPECT_GT(ink, 0);
  EXPECT_EQ(differ, 0) << "pixels that differ from " << text() << " in the first font at (549, 469)";

  // The box's window background starts at (495, 463), inside its one-pixel frame.
  SystemIni.ShowFps = 1;
  Frame();
  using scene_colours::kWindow;
  using scene_colours::Palette;
  EXPECT_EQ(Pixel(495, 463), kWindow) << "the box's first pixel";
  EXPECT_EQ(Pixel(494, 463), Palette(240)) << "its frame on the left";
  EXPECT_EQ(Pixel(495, 462), Palette(240)) << "its frame above";
  EXPECT_EQ(Pixel(493, 463), 0u) << "nothing left of the frame";
  EXPECT_EQ(Pixel(495, 461), 0u) << "nothing above the frame";
}

}  // namespace
