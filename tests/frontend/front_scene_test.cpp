// What every front-end scene shares: the menu filters on the input, the fades and the switch to the
// requested mode at the end of the fade-out.
#include <gtest/gtest.h>

#include <vector>

#include "front_fixture.h"
#include "frontend/front_scene.h"
#include "play/scene_manager.h"
#include "shell/input.h"
#include "shell/menu_cursor.h"

namespace {

// A scene of three states: fade-in, one that records what it sees, fade-out.
struct Probe : cFrontScene {
  std::vector<std::uint16_t> buttons;
  std::vector<std::uint16_t> dirs;
  int inits = 0;
  bool leave = false;
  Probe() {
    StateProc = {static_cast<StateHandler>(&Probe::CallFadeIn), static_cast<StateHandler>(&Probe::Main),
                 static_cast<StateHandler>(&Probe::CallFadeOut)};
  }
  void Init() override { ++inits; }
  void FadeIn() override {
    if (FadeInStep()) nState = 1;
  }
  void Main() {
    buttons.push_back(Input().wButton);
    dirs.push_back(Input().wDir);
    if (leave) nState = 2;
  }
  void FadeOut() override {
    if (FadeOutStep()) LeaveForNextMode(kModeTitle);
  }
};

class FrontScene : public FrontTest {
 protected:
  Probe* probe = nullptr;
  void SetUp() override {
    FrontTest::SetUp();
    SceneManager.nMode = kModeTitle;
    SceneManager.lpTitle = probe = new Probe;
  }
};

TEST_F(FrontScene, FadesInOverTenFramesAndFiltersTheMenuInput) {
  for (int i = 0; i < 9; ++i) Frame();
  EXPECT_EQ(probe->inits, 1);
  EXPECT_EQ(probe->nState, 0);
  Frame();
  EXPECT_EQ(probe->nState, 1);
  // Decide held passes once; down held passes on its first frame, then repeats
  // after 18 frames.
  for (int i = 0; i < 20; ++i) Frame({'Z', plat::VK_DOWN});
  ASSERT_EQ(probe->buttons.size(), 20u);
  EXPECT_EQ(probe->buttons[0], 1);
  for (int i = 1; i < 20; ++i) EXPECT_EQ(probe->buttons[static_cast<std::size_t>(i)], 0) << i;
  EXPECT_EQ(probe->dirs[0], DIR_DOWN);
  EXPECT_EQ(probe->dirs[1], 0);
  EXPECT_EQ(probe->dirs[18], DIR_DOWN);
}

TEST_F(FrontScene, TheEndOfTheFadeOutSwitchesToTheRequestedModeOnTheNextFrame) {
  ASSERT_TRUE(RunUntilState(kModeTitle, 1));
  MenuCursor.Push(0);
  SceneManager.nNextMode = kModeOption;
  probe->leave = true;
  Frame();
  ASSERT_EQ(probe->nState, 2);
  int frames = 0;
  while (SceneManager.nMode == kModeTitle && frames < 40) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(SceneManager.nPrevMode, kModeTitle);
  EXPECT_EQ(MenuCursor.Stack.size(), 1u);
  EXPECT_EQ(PalAt(320, 240), 16);  // the back buffer is left in palette colour 16
  EXPECT_EQ(SceneManager.lpTitle, probe) << "the old scene lives until the next frame";
  Frame();
  EXPECT_EQ(SceneManager.lpTitle, nullptr);
  EXPECT_NE(SceneManager.lpOption, nullptr);
}

}  // namespace
