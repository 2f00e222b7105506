// Where a stage reads the replay keys F1 and F2: in play, in the pause menu, at the result that
// waits for a button, in the miss menu, at the game over and in the waits that commands start; not
// under the start banner nor at a result that goes on by itself. With nothing recorded, a key that
// is read is refused with sound 3, which shows that it was read.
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
  Hold(plat::VK_F1 + 1);
  scene->GameWait.Set(0, 0, 3, 0);
  RunAsGameThread([this] { RunPauseLoop(scene); });
  EXPECT_EQ(Refusals(), 1) << "once: the refusal sounds again only after 60 frames";
}

}  // namespace replay_keys_test
