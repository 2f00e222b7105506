// The pictures a placed character shows in play: spawned from its placement by the stage set-up,
// its flow first waits (the character stands) and then moves it; the animation player of the
// character follows, frame by frame of the real play state.
#include <gtest/gtest.h>

#include <vector>

#include "play_fixture.h"
#include "records/anime_records.h"
#include "records/database.h"
#include "records/flow_fixtures.h"
#include "records/movement.h"

namespace {

// The rows the animation set shows: standing, walking, floating, flying.
constexpr int kRows[4] = {11, 12, 13, 14};

class MoveAnime : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    savedSets = Database.m_AnimeSet;
    cDbAnimeSet set;
    set.Reset();
    for (int k = 0; k < 4; ++k) {
      cDbAnime& a = set.Animes[static_cast<std::size_t>(k)];
      a.Frames.assign(1, cDbAnimeFrame());
      a.Frames[0].nCell = kRows[k];
      a.Frames[0].nTime = 10;
    }
    Database.m_AnimeSet.assign(1, set);
  }
  void TearDown() override {
    Database.m_AnimeSet = savedSets;
    PlayFixture::TearDown();
  }
  // A character that waits a tenth of a second, then goes right for three tenths, again and again;
  // its flow as a stage file holds it.
  static cEdChara Pacer(int cx, int cy, int flying) {
    cEdChara c = Placed(cx, cy);
    DefFlying(c) = static_cast<std::int8_t>(flying);
    cEdCmd wait;
    wait.nKind = 1;
    wait.nTime = 1;
    cEdCmd move;
    move.nKind = 2;
    move.nTime = 3;
    move.pMove = NewEdMove();
    move.pMove->nDirection = 3;
    move.pMove->nSpeed = 10;
    cEdFlow f;
    f.nTrigger = 0;
    f.Cmds = {wait, move};
    cEdFlow read;
    EXPECT_TRUE(flowtest::ReadAt(819, flowtest::Body(f), read));
    c.Flows = {read};
    return c;
  }
  std::vector<cDbAnimeSet> savedSets;
};

TEST_F(MoveAnime, ACharacterStandsWhileItsFlowWaitsAndWalksOrFliesWhenItMovesIt) {
  // Set up, before its first frame (as the fade-in shows it), a walker has the walking picture and
  // a flier the standing one.
  const struct { int flying, setUp, standing, moving; } cases[] = {{0, 1, 0, 1}, {1, 0, 2, 3}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.flying ? "flier" : "walker");
    LoadedStage.vecPlacedChara.resize(1);
    LoadedStage.vecPlacedChara.push_back(Pacer(6, 10, k.flying));
    scene->SetStage(0, 1);
    scene->nState = kPlayPlaying;
    ASSERT_EQ(scene->lstChara.size(), 1u);
    const cStageChara& c = scene->lstChara.front();
    EXPECT_EQ(c.anime.nSeq, k.setUp);
    EXPECT_EQ(c.anime.Current(), kRows[k.setUp]) << "the picture it is set up with";
    // Frame 1: the flow waits, so the character shows its standing picture.
    Frame();
    EXPECT_EQ(c.anime.nSeq, k.standing);
    EXPECT_EQ(c.anime.Current(), kRows[k.standing]);
    // The wait lasts 6 frames; in frame 7 the move begins and the picture follows it.
    const double x = c.dX;
    for (int f = 2; f <= 8; ++f) Frame();
    EXPECT_GT(c.dX, x) << "the character has moved";
    EXPECT_EQ(c.anime.nSeq, k.moving);
    EXPECT_EQ(c.anime.Current(), kRows[k.moving]);
  }
}

}  // namespace
