// The commands that stop the game while the field goes on being drawn: the game wait, a message
// that stops the game, a waiting effect. Each runs on the game thread and blocks it until the wait
// on the pause thread has ended.
#include <gtest/gtest.h>

#include <vector>

#include "records/database.h"
#include "stage/command_impl.h"
#include "wait_fixture.h"

namespace {

class CommandWaits : public WaitFixture {
 protected:
  void SetUp() override {
    WaitFixture::SetUp();
    scene->lstMsgText.clear();
    scene->Player().vecTarget.assign(4, nullptr);
  }
  void TearDown() override {
    scene->lstMsgText.clear();
    scene->lstEffect.clear();
    Database.Reset();
    WaitFixture::TearDown();
  }
  static cEdCmd Cmd(int kind, std::vector<std::int32_t> params) {
    cEdCmd c;
    c.nKind = static_cast<std::int8_t>(kind);
    c.Params = std::move(params);
    return c;
  }
};

TEST_F(CommandWaits, AGameWaitStopsPlayForItsTime) {
  scene->lstMsgText.emplace_back();
  scene->lstMsgText.back().nOwnerB = 77;
  cEdCmd wait = Cmd(18, {5});
  RunAsGameThread([&] { CmdGameWaitRun(scene->Player(), wait); });
  EXPECT_EQ(Presented(), 30) << "5 tenths of a second";
  ASSERT_EQ(scene->lstMsgText.size(), 1u) << "its invisible timer is gone";
  EXPECT_EQ(scene->lstMsgText.front().nOwnerB, 77);
}

TEST_F(CommandWaits, AStoppingMessageWaitsForTheAdvanceButton) {
  std::vector<std::int32_t> p(18, 0);
  p[8] = 1;  // stop the game
  cEdCmd msg = Cmd(19, p);
  msg.strText = "hello";
  Button1When([](int f) { return f >= 14; });
  RunAsGameThread([&] { CmdMessageRun(scene->Player(), msg, 0); });
  EXPECT_EQ(Presented(), 13) << "the press is seen in the 14th frame";
  EXPECT_EQ(Sounds(), (std::vector<int>{11, 12})) << "the message sound, then the wait's end";
  EXPECT_TRUE(scene->lstMsgText.empty()) << "the message goes with its wait";
}

TEST_F(CommandWaits, ATimedStoppingMessageShowsForItsTime) {
  std::vector<std::int32_t> p(18, 0);
  p[6] = 2;  // for its time
  p[7] = 2;  // 2 tenths
  p[8] = 1;
  cEdCmd msg = Cmd(19, p);
  msg.strText = "hello";
  RunAsGameThread([&] { CmdMessageRun(scene->Player(), msg, 1); });
  EXPECT_EQ(Presented(), 12);
  EXPECT_TRUE(Sounds().empty()) << "a chained message is silent";
  EXPECT_TRUE(scene->lstMsgText.empty());
}

TEST_F(CommandWaits, AWaitingEffectWaitsForAllItsFrames) {
  Database.m_Effect.resize(3);
  Database.m_Effect[2].nWidth = 33;
  Database.m_Effect[2].nHeight = 20;
  Database.m_Effect[2].Frames = {cIntPair(0, 2), cIntPair(1, 3), cIntPair(2, 5)};
  cEdCmd effect = Cmd(29, {2, 0, 0, 0, 0, 0, 150, 1});
  RunAsGameThread([&] { CmdEffectRun(scene->Player(), effect); });
  EXPECT_EQ(scene->GameWait.nWaitKind, 2);
  EXPECT_EQ(Presented(), 60) << "2 + 3 + 5 tenths";
}

}  // namespace
