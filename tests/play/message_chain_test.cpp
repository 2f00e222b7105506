// Messages that stop the game, shown one after another by a flow of the protagonist in the play
// frame: a message that waits for the advance key and erases nothing chains the message that comes
// right after it in its flow (that one opens at once, silently and without the pause before the key
// is taken); any other waiting command between them breaks the chain.
#include <gtest/gtest.h>

#include <vector>

#include "flow_records.h"
#include "wait_fixture.h"

using namespace flowrec;

namespace {

constexpr int kSeMessage = 11;
constexpr int kSeAdvance = 12;

// "メッセージ" in the middle of the screen until the advance key, stopping the game.
cEdCmd StoppingMessage(const char* text) {
  std::vector<std::int32_t> p(18, 0);
  p[8] = 1;
  cEdCmd c = Command(19, p);
  c.strText = text;
  return c;
}

// The same for a time (show mode "時間で指定") of a tenth of a second.
cEdCmd TimedMessage(const char* text) {
  cEdCmd c = StoppingMessage(text);
  c.Params[6] = 2;
  c.Params[7] = 1;
  return c;
}

// "メッセージ" that erases the message of an ID (none is shown).
cEdCmd EraseMessage() {
  std::vector<std::int32_t> p(18, 0);
  p[12] = 1;
  p[13] = 5;
  p[15] = 1;
  return Command(19, p);
}

class MessageChain : public WaitFixture {
 protected:
  void TearDown() override {
    scene->lstMsgText.clear();
    WaitFixture::TearDown();
  }
  // The protagonist carries one flow of the trigger "常時" with these commands, then a long wait.
  void Start(std::vector<cEdCmd> cmds) {
    cEdChara& hero = LoadedStage.vecPlacedChara[0];
    DefFlying(hero) = 1;
    cmds.push_back(Command(1, {}, 0, 10));
    hero.Flows = {Flow(kTrigAlways, std::move(cmds))};
    hero = Reread(hero);
    scene->SetStage(0, 1);
    scene->nState = kPlayPlaying;
    ASSERT_EQ(scene->Player().vecFlowRun.size(), 1u);
    Button1When([](int frame) { return frame % 2 == 0; });
  }
};

// Three ticks a frame: the first two messages in the first frame's first two ticks, the plain wait
// in its third, the last message in the next frame's first tick, then a long wait. The key is down
// in every second frame shown; a wait takes it when it is down in a frame and was up in the frame
// before, and in its first frame a wait sees the key as it is now in the frame before as well. The
// first message lets ten frames pass, shows the eleventh (key up) and takes the key in the twelfth,
// which is not shown; the chained second opens in that same frame, key down, and takes the key two
// frames later; the third lets ten frames pass again.
TEST_F(MessageChain, AMessageRightAfterAnAdvanceMessageIsChainedUntilAnotherWaitingCommand) {
  Start({StoppingMessage("one"), StoppingMessage("two"), Command(1), StoppingMessage("three")});

  RunAsGameThread([&] { Frame(); });
  EXPECT_EQ(Sounds(), (std::vector<int>{kSeMessage, kSeAdvance, kSeAdvance}))
      << "the first message sounds, the chained second does not";
  EXPECT_EQ(Presented(), 11 + 2) << "no pause before the chained message takes the key";
  EXPECT_TRUE(scene->lstMsgText.empty());

  RunAsGameThread([&] { Frame(); });
  EXPECT_EQ(Sounds(), (std::vector<int>{kSeMessage, kSeAdvance, kSeAdvance, kSeMessage, kSeAdvance}))
      << "after the plain wait the third message is not chained";
  EXPECT_EQ(Presented(), 13 + 10);
}

// Only a message that waits for the key and erases nothing chains the next one: after a message
// shown for a time, or one that erases, the next message sounds again (and nothing else sounds).
TEST_F(MessageChain, MessagesThatDoNotWaitForTheKeyOrThatEraseDoNotChain) {
  struct Row {
    const char* what;
    std::vector<cEdCmd> cmds;
    std::vector<int> sounds;
  };
  const Row rows[] = {
      {"after a message shown for a time", {TimedMessage("one"), StoppingMessage("two")}, {kSeMessage, kSeAdvance}},
      {"after an erasing message",
       {StoppingMessage("one"), EraseMessage(), StoppingMessage("two")},
       {kSeMessage, kSeAdvance, kSeMessage, kSeAdvance}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    StandInWindow::sounds.clear();
    Start(r.cmds);
    RunAsGameThread([&] { Frame(); });
    EXPECT_EQ(Sounds(), r.sounds);
  }
}

}  // namespace
