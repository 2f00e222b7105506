// Start-up and the game thread on the program's own path, with the demo project that make_demo
// writes: the fall-back to DirectDraw when no Direct3D device can be made, a Direct3D full screen
// brought back when the program becomes active again, the menu repeat of the input records, the
// game thread closing the window when a frame cannot be made, and the fade step and frame rate the
// scenes start with.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/global_objects.h"
#include "platform/clock.h"
#include "platform/frame_presenter.h"
#include "platform/input_devices.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/raster_device.h"
#include "platform/window.h"
#include "play/scene.h"
#include "play/scene_manager.h"
#include "shell/app_init.h"
#include "shell/frame_timing.h"
#include "shell/game_main.h"
#include "shell/game_threads.h"
#include "shell/globals.h"
#include "shell/input.h"
#include "shell/input_frame.h"
#include "shell/main_window.h"
#include "support/bmp_writer.h"
#include "support/make_demo_run.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace start_up_paths_test {

// What start-up had made when it handed over to the game thread.
struct AtStart {
  bool ok = false;
  bool direct3D = false;
  plat::RasterPersonality personality = plat::RasterPersonality::Direct3D32;
  bool visible = false;
  bool zoomed = false;
  bool fullScreen = false;
};
AtStart atStart;

bool StartAndLook(const std::string& commandLine, int showCommand) {
  atStart = AtStart{};
  atStart.ok = AppInit(commandLine, showCommand);
  if (!atStart.ok) return false;
  atStart.direct3D = lpDTCon != nullptr;
  atStart.personality = DDPersonality();
  atStart.visible = (plat::GetWindowStyle(hWndMain) & plat::WS_VISIBLE) != 0;
  atStart.zoomed = plat::IsZoomed(hWndMain) != 0;
  atStart.fullScreen = plat::IsWindowFullScreen(hWndMain);
  return true;
}

// Start-up, then a picture of the play scene's set whose file has gone, lost with the display: the
// first frame cannot bring it back.
int framesBefore = 0;
bool StartAndLoseAPicture(const std::string& commandLine, int showCommand) {
  if (!AppInit(commandLine, showCommand)) return false;
  PictureSurfaces.emplace_back();
  DDSURFACEDATA& sd = PictureSurfaces.back();
  if (DDCreateSurfaceFromFile(&sd, "bmp\\gone.bmp", 1, DDDisplay.nBpp, 0, 0, 0, 0, 0, 0, 1) != 0) return false;
  std::remove("bmp/gone.bmp");
  DDRasterOf(&PrimarySD)->bLost = true;
  DDRasterOf(&sd)->bLost = true;
  framesBefore = nFrameCount;
  return true;
}

// Start-up, then a title whose every frame lets an error out, as a reader that throws on what a
// damaged file holds would.
bool StartWithAFailingTitle(const std::string& commandLine, int showCommand) {
  if (!AppInit(commandLine, showCommand)) return false;
  struct Failing : cScene {
    void Update() override { throw std::runtime_error("a count beyond its file"); }
  };
  delete SceneManager.lpTitle;
  SceneManager.lpTitle = new Failing;
  framesBefore = nFrameCount;
  return true;
}

class StartUpPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::MSG m;
    while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) {  // what an earlier test left
    }
    plat::GetRasterDevice() = plat::RasterDevice{};
    plat::ClearMessageBoxAnswers();
    plat::ResetClosingForTests();
    setenv("PLAYER_LOCK_DIR", dir.Path().c_str(), 1);
    setenv("PLAYER_CLOSE_AFTER_FRAMES", "3", 1);
    unsetenv("PLAYER_SHOW_COMMAND");
    ASSERT_EQ(RunMakeDemo(MAKE_DEMO_PATH, dir.Path()), "");
    StartFreshReport();
  }
  void TearDown() override {
    if (plat::IsWindow(MainWnd.m_hWnd)) plat::DestroyWindow(MainWnd.m_hWnd);
    plat::MSG m;
    while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
    }
    unsetenv("PLAYER_LOCK_DIR");
    unsetenv("PLAYER_CLOSE_AFTER_FRAMES");
    plat::ResetClosingForTests();
    plat::GetRasterDevice() = plat::RasterDevice{};
  }
  void WriteSystemIni(int direct3D, int windowMode) {
    dir.Write("System.ini", "Direct3D=" + std::to_string(direct3D) + "\r\nWindowMode=" + std::to_string(windowMode) +
                                "\r\nBpp=32\r\nVSync=0\r\nD3D_FontCache=0\r\nDD_FontCache=1\r\nDD_VideoStretch=0\r\n"
                                "ShowFps=0\r\nFreeStage=\r\nEnglish=0\r\nExit\r\n");
  }

  TempDir dir;
};

struct FallbackCase {
  const char* name;
  int ddiVersion;  // 8: the driver cannot make a Direct3D 9 device
  int windowMode;
  bool direct3D;
  bool zoomed;
};

class DeviceFallback : public StartUpPaths, public ::testing::WithParamInterface<FallbackCase> {};

// Direct3D that cannot be made: the same start goes on with DirectDraw, silently, and the window is
// shown first, maximised in full screen, before the DirectDraw display is made full screen.
TEST_P(DeviceFallback, DirectDrawTakesOverSilently) {
  const FallbackCase& k = GetParam();
  WriteSystemIni(1, k.windowMode);
  plat::GetRasterDevice().caps.nDdiVersion = k.ddiVersion;
  EXPECT_EQ(RunGame("", StartAndLook), 0);
  ASSERT_TRUE(atStart.ok);
  EXPECT_EQ(atStart.direct3D, k.direct3D);
  EXPECT_EQ(atStart.personality,
            k.direct3D ? plat::RasterPersonality::Direct3D32 : plat::RasterPersonality::DirectDraw32);
  EXPECT_TRUE(atStart.visible);
  EXPECT_EQ(atStart.fullScreen, k.windowMode == 0);
  EXPECT_EQ(atStart.zoomed, k.zoomed);
  EXPECT_TRUE(plat::GetMessageBoxLog().empty());
  const std::string report = ReadReport();
  EXPECT_EQ(report.find("ビデオカードのドライバがDirectX9をサポートしていません！ 8") != std::string::npos, !k.direct3D)
      << report;
  EXPECT_NE(report.find("App : ver 819"), std::string::npos);
  EXPECT_EQ(report.find("App : start failed"), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceFallback,
                         ::testing::Values(FallbackCase{"NoDirect3DInAWindow", 8, 1, false, false},
                                           FallbackCase{"NoDirect3DFullScreen", 8, 0, false, true},
                                           FallbackCase{"Direct3DFullScreen", 9, 0, true, false}),
                         [](const ::testing::TestParamInfo<FallbackCase>& info) { return info.param.name; });

struct ActivationCase {
  const char* name;
  int direct3D;
  int windowMode;
  bool restores;
};

class ActivationRestore : public StartUpPaths, public ::testing::WithParamInterface<ActivationCase> {};

// Coming back to the program (WM_ACTIVATEAPP) resets a lost Direct3D full-screen device at once;
// in a window, under DirectDraw, on leaving, or while already active, activation only sets the flag.
TEST_P(ActivationRestore, ComingBackRestoresOnlyADirect3DFullScreen) {
  const ActivationCase& k = GetParam();
  WriteSystemIni(k.direct3D, k.windowMode);
  ASSERT_NE(CreateMainWindow(), nullptr);
  ASSERT_TRUE(AppInit("", plat::SW_SHOWNORMAL));
  PumpWaitingMessages();  // the shown window's own activation
  ASSERT_TRUE(bActive);
  plat::RasterDevice& dev = plat::GetRasterDevice();
  const int resets = dev.resetCount;

  auto activate = [](int on) {
    plat::PostMessageA(hWndMain, plat::WM_ACTIVATEAPP, static_cast<plat::WPARAM>(on), 0);
    PumpWaitingMessages();
  };
  dev.state = plat::DeviceState::NotReset;  // the display was taken away meanwhile
  activate(0);
  EXPECT_FALSE(bActive);
  EXPECT_EQ(dev.resetCount, resets);
  activate(1);
  EXPECT_TRUE(bActive);
  EXPECT_EQ(dev.resetCount, resets + (k.restores ? 1 : 0));
  EXPECT_EQ(dev.state, k.restores ? plat::DeviceState::Ok : plat::DeviceState::NotReset);
  dev.state = plat::DeviceState::NotReset;
  activate(1);
  EXPECT_EQ(dev.resetCount, resets + (k.restores ? 1 : 0)) << "already active";
  dev.state = plat::DeviceState::Ok;

  AppExit();
  plat::DestroyWindow(MainWnd.m_hWnd);
  ReleaseMainWindowClass();
}

INSTANTIATE_TEST_SUITE_P(Displays, ActivationRestore,
                         ::testing::Values(ActivationCase{"Direct3DFullScreen", 1, 0, true},
                                           ActivationCase{"Direct3DWindow", 1, 1, false},
                                           ActivationCase{"DirectDrawFullScreen", 0, 0, false}),
                         [](const ::testing::TestParamInfo<ActivationCase>& info) { return info.param.name; });

// The start-up gives every input record the menu repeat: a direction held in a menu, read by the
// frame's input poll, passes on its first frame, then 18 frames after it and every 6 frames from
// there.
TEST_F(StartUpPaths, TheStartUpGivesEveryInputRecordTheMenuRepeat) {
  WriteSystemIni(0, 1);
  InputList.assign(1, cInput());  // as the program's globals are made, before any start-up ran
  ASSERT_NE(CreateMainWindow(), nullptr);
  ASSERT_TRUE(AppInit("", plat::SW_SHOWNORMAL));
  ASSERT_EQ(InputList.size(), 1u);
  EXPECT_EQ(InputList[0].nRepeatDelay, 18);
  EXPECT_EQ(InputList[0].nRepeatInterval, 6);

  plat::FakeInputSource keys;
  plat::SetInputSource(&keys);
  keys.Press(plat::VK_LEFT);
  std::vector<int> passed;
  for (int frame = 0; frame <= 36; ++frame) {
    PollInput(InputList);
    MenuRepeat(InputList[0]);
    if (InputList[0].wDir & DIR_LEFT) passed.push_back(frame);
  }
  plat::SetInputSource(nullptr);
  EXPECT_EQ(passed, (std::vector<int>{0, 18, 24, 30, 36}));

  AppExit();
  plat::DestroyWindow(MainWnd.m_hWnd);
  ReleaseMainWindowClass();
}

// A frame that cannot be made (a lost picture whose file has gone) ends the game thread, which
// closes the window: the program ends the ordinary way after that one frame, with the status of an
// end that a failure asked for.
TEST_F(StartUpPaths, AFrameThatFailsClosesTheWindow) {
  WriteSystemIni(0, 1);
  dir.Write("bmp/gone.bmp", Bmp8File(16, 16, [](int x, int y) { return 1 + x + y; }));
  setenv("PLAYER_CLOSE_AFTER_FRAMES", "200", 1);  // a game thread that went on would end here
  // A game thread that ended without closing would leave the program waiting: the test closes it
  // after the wait's limit and fails.
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  std::atomic<bool> closedByTest{false};
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> g(lock);
    if (!ended.wait_for(g, kWaitLimit, [&] { return done; })) {
      closedByTest = true;
      plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
    }
  });
  const int code = RunGame("", StartAndLoseAPicture);
  {
    std::lock_guard<std::mutex> g(lock);
    done = true;
  }
  ended.notify_all();
  watchdog.join();
  DDReleaseSurfaceList(PictureSurfaces);
  PictureSurfaces.clear();
  EXPECT_EQ(code, 1) << ReadReport();
  EXPECT_FALSE(closedByTest) << "the game thread ended without closing the window";
  EXPECT_EQ(nFrameCount - framesBefore, 1) << ReadReport();
  EXPECT_FALSE(plat::IsWindow(MainWnd.m_hWnd));
  EXPECT_EQ(dir.Read("user_data/Window.dat").size(), 32u) << "the close stored the window's place";
}

// An error a scene lets out ends the program in order after that frame, as a failure: status 1,
// and the report and the terminal say what it was (the debug log is off, as it mostly is).
TEST_F(StartUpPaths, AnErrorASceneLetsOutEndsTheProgramAsAFailure) {
  WriteSystemIni(0, 1);
  setenv("PLAYER_CLOSE_AFTER_FRAMES", "200", 1);  // a game that went on would end here, with 0
  const int code = RunGame("", StartWithAFailingTitle);
  EXPECT_EQ(code, 1) << ReadReport();
  EXPECT_EQ(nFrameCount - framesBefore, 1) << ReadReport();
  EXPECT_NE(ReadReport().find("App : ended by an error (a count beyond its file)\r\n"), std::string::npos)
      << ReadReport();
  EXPECT_FALSE(dir.Exists("EC_Game.txt"));
}

// The scenes fade in steps of 10 degrees from the start-up on: the title that the start-up opens
// fades in over ceil(90 / 10) + 1 = 10 frames, and its second frame shows the picture at the
// brightness of 10 degrees (sin 10 degrees of the finished picture). The frames come 60 a second
// (on a clock the test steps). The manager starts zero-filled, as the program's globals are made.
TEST_F(StartUpPaths, TheScenesFadeInStepsOfTenDegreesAt60FramesASecondFromTheStartUp) {
  WriteSystemIni(1, 1);
  SceneManager.nFadeSpeed = 0;
  SceneManager.nFrameRate = 0;
  ASSERT_NE(CreateMainWindow(), nullptr);
  struct EndAfter {
    ~EndAfter() {
      plat::SetClock(nullptr);
      AppExit();
      plat::DestroyWindow(MainWnd.m_hWnd);
      ReleaseMainWindowClass();
    }
  } end;
  ASSERT_TRUE(StartAndLook("", plat::SW_SHOWNORMAL));
  ASSERT_TRUE(atStart.direct3D);
  ASSERT_EQ(SceneManager.nMode, kModeTitle);
  plat::FakeClock clock;
  clock.now = 5000;
  plat::SetClock(&clock);
  ResetFrameTiming();
  std::vector<plat::Frame> frames;
  std::vector<plat::DWORD> times;
  while (frames.size() < 30 && !(SceneManager.lpTitle && SceneManager.lpTitle->nState == 1)) {
    ASSERT_EQ(SceneManager.Tick(), 1);
    frames.push_back(plat::LastPresentedFrame());
    times.push_back(clock.now);
  }
  EXPECT_EQ(frames.size(), 10u) << "frames the title's fade-in took (10 for steps of 10 degrees)";
  ASSERT_GE(times.size(), 2u);
  const plat::DWORD paced = times.back() - times.front();
  EXPECT_GE(paced, (times.size() - 1) * 1000 / 60) << "frames shown 60 a second: none sooner";
  EXPECT_LE(paced, (times.size() - 1) * 1000 / 60 + times.size()) << "frames shown 60 a second: none later";
  ASSERT_GE(frames.size(), 2u);
  // Channels bright in the finished picture, against the same channels in the fade's second frame.
  const std::vector<std::uint32_t>& last = frames.back().pixels;
  const std::vector<std::uint32_t>& second = frames[1].pixels;
  ASSERT_EQ(last.size(), second.size());
  double bright = 0, faded = 0;
  for (std::size_t i = 0; i < last.size(); ++i)
    for (int shift : {0, 8, 16}) {
      const std::uint32_t c = (last[i] >> shift) & 0xFF;
      if (c < 200) continue;
      bright += c;
      faded += (second[i] >> shift) & 0xFF;
    }
  ASSERT_GT(bright, 0) << "the title shows bright colours";
  const double kRad = 3.14159265358979 / 180;
  EXPECT_GT(faded / bright, std::sin(9.5 * kRad)) << "the second frame of the fade-in is 10 degrees in";
  EXPECT_LT(faded / bright, std::sin(10.5 * kRad)) << "the second frame of the fade-in is 10 degrees in";
}

}  // namespace start_up_paths_test
