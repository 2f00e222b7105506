// Where a stage reads the replay keys F1 and F2: in play, in the pause menu, at the result that
// waits for a button, in the miss menu, at the game over and in the waits that commands start; not
// under the start banner nor at a result that goes on by itself. With nothing recorded, a key that
// is read is refused with sound 3, which shows that it was read. And which attempt each key saves.
#include <gtest/gtest.h>

#include <algorithm>

#include "play/replay_requests.h"
#include "play/wait_loops.h"
#include "records/replay_record.h"
#include "wait_fixture.h"

namespace replay_keys_test {

constexpr int kRefused = 3;

class ReplayKeys : public WaitFixture {
 protected:
  void SetUp() override {
    WaitFixture::SetUp();
    SystemData.bReplay = 1;
    scene->bNoTimeLimit = 1;
  }
  void TearDown() override {
    ReplayCurrent.Reset();
    ReplayPrevious.Reset();
    WaitFixture::TearDown();
  }
  // Nothing recorded, no key held, and the refusal free to sound again: the key checks count down
  // the calls since the last refusal.
  void Fresh() {
    ReplayCurrent.Reset();
    ReplayPrevious.Reset();
    RefusalFree();
  }
  void RefusalFree() {
    frameKeys.down = nullptr;
    for (int i = 0; i < 60; ++i) RequestReplaySave();
    StandInWindow::sounds.clear();
  }
  void Hold(int vk) {
    frameKeys.Restart();
    frameKeys.down = [vk](int, int key) { return key == vk; };
  }
  int Refusals() const { return static_cast<int>(std::count(Sounds().begin(), Sounds().end(), kRefused)); }
};

TEST_F(ReplayKeys, ReadInPlayAndOnTheStagesScreensButNotUnderTheStartBanner) {
  const struct {
    const char* what;
    int state;
    int clearGoesOn;  // the stage's result leaves without a button
    int vk;
    bool read;
  } cases[] = {
      {"start banner", kPlayReady, 0, plat::VK_F1, false},
      {"play", kPlayPlaying, 0, plat::VK_F1, true},
      {"play, F2", kPlayPlaying, 0, plat::VK_F1 + 1, true},
      {"pause menu", kPlayPause, 0, plat::VK_F1, true},
      {"result", kPlayClear, 0, plat::VK_F1 + 1, true},
      {"result that goes on by itself", kPlayClear, 1, plat::VK_F1, false},
      {"miss menu", kPlayMissMenu, 0, plat::VK_F1, true},
      {"game over", kPlayGameOver, 0, plat::VK_F1 + 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    LoadedStage.nClearSetting31 = c.clearGoesOn;
    scene->nState = c.state;
    scene->nSubState = c.state == kPlayClear ? 1 : 0;
    Hold(c.vk);
    RunAsGameThread([this] { Frame(); });
    EXPECT_EQ(Refusals(), c.read ? 1 : 0);
  }
}

TEST_F(ReplayKeys, ReadInTheWaitsThatCommandsStart) {
  Fresh();
  // F2 held for its first three readings: a handled key would start the wait's frame again without
  // presenting it, so the key is counted by readings, not frames.
  frameKeys.down = [readings = 0](int, int vk) mutable { return vk == plat::VK_F1 + 1 && readings++ < 3; };
  scene->GameWait.Set(0, 0, 3, 0);
  RunAsGameThread([this] { RunPauseLoop(scene); });
  EXPECT_EQ(Refusals(), 1) << "once: the refusal sounds again only after 60 frames";
  EXPECT_TRUE(StandInWindow::replaySaves.empty());
}

// F1 saves the attempt under way, F2 the attempt before it: there is one only once the stage has
// started again in the same play, here by the pause menu's retry; entering play afresh has none.
TEST_F(ReplayKeys, F2AnswersOnceTheStageHasStartedAgain) {
  Fresh();
  auto frame = [this](std::uint16_t buttons = 0) { RunAsGameThread([this, buttons] { Frame(buttons); }); };
  for (int i = 0; i < 3; ++i) frame();  // recorded
  Hold(plat::VK_F1 + 1);
  frame();
  EXPECT_EQ(Refusals(), 1) << "no attempt before the first";
  EXPECT_TRUE(StandInWindow::replaySaves.empty());

  Hold(plat::VK_SPACE);
  frame();
  ASSERT_EQ(scene->nState, kPlayPause);
  frameKeys.down = nullptr;
  frame();
  MenuCursor.lpTop->nY = 2;  // the retry
  frame(1);
  ASSERT_EQ(scene->nState, kPlayReady);
  for (int i = 0; i < 200 && scene->nState != kPlayPlaying; ++i) frame();
  ASSERT_EQ(scene->nState, kPlayPlaying);
  frame();  // recorded
  Hold(plat::VK_F1 + 1);
  frame();
  EXPECT_EQ(StandInWindow::replaySaves, std::vector<int>{1}) << "the attempt before the retry";
  Hold(plat::VK_F1);
  frame();
  EXPECT_EQ(StandInWindow::replaySaves, (std::vector<int>{1, 0})) << "and the one under way";

  scene->BeginPlay();  // play entered from another mode, as from the world map
  RefusalFree();
  Hold(plat::VK_F1 + 1);
  frame();
  EXPECT_EQ(Refusals(), 1);
  EXPECT_EQ(StandInWindow::replaySaves.size(), 2u);
}

}  // namespace replay_keys_test
