/*
 * Checks how cAnimePlayer plays its sequences, using small hand-made tables and the two built-in
 * ones. A table is a null-ended list of sequences, and a sequence has three numbers per entry
 * (value, duration, lock) and is closed by a negative control value. Load puts the player on the
 * first frame of sequence 0, Step advances and returns the value now shown, and Change or Set
 * moves to another sequence unless a locked frame refuses it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/messages.h"
#include "stage/anime_player.h"

namespace {

// Steps the player n times and collects the values.
std::vector<int> Steps(cAnimePlayer& a, int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(a.Step());
  return v;
}

TEST(AnimePlayer, LoadCopiesEachSequenceUpToItsClosingEntry) {
  const std::int32_t seq0[] = {5, 3, 0x101, 6, 2, 0, -2, 0, 1, 99, 99, 99};  // the tail is never read
  const std::int32_t seq1[] = {-4, 0, 0};
  const std::int32_t* const table[] = {seq0, seq1, nullptr};
  cAnimePlayer a;
  // The place is moved off zero first, so that the reset done by Load shows.
  a.nSeq = 1;
  a.nFrame = 1;
  a.nTimer = 2;
  a.Load(table);
  ASSERT_EQ(a.Seqs.size(), 2u);
  // Three entries: the closing -2 is stored along with the two frames before it.
  ASSERT_EQ(a.Seqs[0].size(), 3u);
  ASSERT_EQ(a.Seqs[1].size(), 1u);
  EXPECT_EQ(a.Seqs[0][0].nValue, 5);
  EXPECT_EQ(a.Seqs[0][0].nDuration, 3);
  EXPECT_EQ(a.Seqs[0][0].bLock, 1) << "only the low byte of the lock word";
  EXPECT_EQ(a.Seqs[0][2].nValue, -2);
  EXPECT_EQ(a.nSeq, 0);
  EXPECT_EQ(a.nFrame, 0);
  EXPECT_EQ(a.nTimer, 0);
  a.Load(nullptr);
  EXPECT_EQ(a.Seqs.size(), 2u) << "a null table changes nothing";
}

TEST(AnimePlayer, AFrameOfDurationDIsReturnedDTimesAndZeroCountsAsOne) {
  const std::int32_t seq[] = {10, 3, 0, 11, 0, 0, 12, 1, 0, -2, 0, 0};
  const std::int32_t* const table[] = {seq, nullptr};
  cAnimePlayer a;
  a.Load(table);
  EXPECT_EQ(a.Current(), 10);
  // Loading already shows 10 once, so the first pass gives it by Step twice and later passes three
  // times; 11 with duration 0 still takes one step.
  EXPECT_EQ(Steps(a, 10), (std::vector<int>{10, 10, 11, 12, 10, 10, 10, 11, 12, 10}));
}

TEST(AnimePlayer, ControlCodes) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> seq0;
    std::vector<int> expected;
  } cases[] = {
      {"back keeps the last real frame", {0, 5, 0, -1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"back after two frames", {1, 1, 0, 2, 2, 0, -1, 0, 0}, {2, 2, 2, 2, 2, 2, 2, 2}},
      {"switch to sequence 4 from its first frame", {0, 2, 0, -3, 4, 0}, {0, 40, 40, 41, 40, 40, 41, 40}},
      {"end holds", {7, 1, 0, 8, 1, 0, -4, 0, 0}, {8, -4, -4, -4, -4, -4, -4, -4}},
  };
  const std::int32_t other[] = {9, 1, 0, -2, 0, 0};
  const std::int32_t seq4[] = {40, 2, 0, 41, 1, 0, -2, 0, 0};
  for (const Case& c : cases) {
    // Sequences 1 to 3 show 9, a value absent from the expected lists, so a switch that lands on
    // the wrong index fails.
    const std::int32_t* const table[] = {c.seq0.data(), other, other, other, seq4, nullptr};
    cAnimePlayer a;
    a.Load(table);
    EXPECT_EQ(Steps(a, 8), c.expected) << c.name;
  }
}

TEST(AnimePlayer, ALockedFrameRefusesAChangeWithoutForce) {
  const std::int32_t locked[] = {1, 10, 1, -2, 0, 1};
  const std::int32_t free[] = {2, 10, 0, -2, 0, 0};
  const std::int32_t* const table[] = {locked, free, nullptr};
  cAnimePlayer a;
  a.Load(table);
  a.Step();
  EXPECT_EQ(a.Change(1, 0), 0);
  EXPECT_EQ(a.nSeq, 0);
  EXPECT_EQ(a.nTimer, 1) << "a refused change keeps the place";
  // Change and Set differ for the current sequence: Change leaves it running and answers 1, while
  // Set restarts it and so needs an unlocked frame or force.
  EXPECT_EQ(a.Change(0, 0), 1) << "the current sequence answers 1";
  EXPECT_EQ(a.nTimer, 1) << "and keeps its place";
  EXPECT_EQ(a.Set(0, 0), 0) << "a restart is a change too";
  EXPECT_EQ(a.Set(1, 1), 1);
  EXPECT_EQ(a.Current(), 2);
  a.Step();
  EXPECT_EQ(a.Set(1, 0), 1) << "an unlocked frame allows a restart";
  EXPECT_EQ(a.nTimer, 0);
}

TEST(AnimePlayer, BuiltInTables) {
  cAnimePlayer item;
  item.Load(ItemAnimeTable);
  std::vector<int> v = Steps(item, 31);
  EXPECT_EQ(std::count(v.begin(), v.begin() + 14, 0), 14);
  EXPECT_EQ(std::count(v.begin() + 14, v.begin() + 29, 1), 15);
  EXPECT_EQ(v[29], 0) << "the item animation loops";
  EXPECT_EQ(item.Set(0, 0), 0) << "item frames are locked";

  cAnimePlayer shot;
  shot.Load(ShotAnimeTable);
  ASSERT_EQ(shot.Seqs.size(), 2u);
  // The first of the 21 showings comes with Load, before any Step, which leaves 20 for the loop;
  // the limit of 100 ends it should the end code not come.
  int steps = 0;
  while (shot.Step() != kAnimeEnd && steps < 100) ++steps;
  EXPECT_EQ(steps, 20) << "three frames of 7 steps, the end shows on the 21st";
  // Frame 0 lasts 8 showings: one by Set, then v[0] to v[6]. v[7] begins the other 8.
  shot.Set(1, 1);
  v = Steps(shot, 17);
  EXPECT_EQ(v[6], 0);
  EXPECT_EQ(v[7], 1);
  EXPECT_EQ(v[15], 0) << "the flying shot loops every 16 steps";
}

TEST(AnimePlayer, WithoutSequencesEverythingIsZeroAndNothingFails) {
  plat::ResetClosePostCount();
  cAnimePlayer a;
  EXPECT_EQ(a.Step(), 0);
  EXPECT_EQ(a.Current(), 0);
  EXPECT_EQ(a.Set(3, 0), 1);
  EXPECT_EQ(a.Step(), 0);
  EXPECT_EQ(plat::ClosePostCount(), 0);
}

TEST(AnimePlayer, ASequenceNumberPastTheTableIsReportedAndShowsSequenceZero) {
  plat::ResetClosePostCount();
  const std::int32_t seq[] = {4, 9, 0, -2, 0, 0};
  const std::int32_t* const table[] = {seq, nullptr};
  cAnimePlayer a;
  a.Load(table);
  a.Set(5, 1);
  EXPECT_EQ(a.Step(), 4);
  EXPECT_GE(plat::ClosePostCount(), 1);
}

}  // namespace
