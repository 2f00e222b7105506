/*
 * Checks the random source: RandSeed sets a state that RandNext and RandRange advance, so each
 * test whose values depend on the state seeds it before drawing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <thread>
#include <vector>

#include "stage/rand_range.h"

namespace {

TEST(RandRange, TheGeneratorIsTheCRuntimesFromItsSeed) {
  RandSeed(1);
  std::vector<int> v;
  for (int i = 0; i < 6; ++i) v.push_back(RandNext());
  EXPECT_EQ(v, (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724}));
}

TEST(RandRange, TheSameSeedGivesTheSameSequence) {
  RandSeed(12345);
  std::vector<int> a, b;
  for (int i = 0; i < 50; ++i) a.push_back(RandRange(-100, 100));
  RandSeed(12345);
  for (int i = 0; i < 50; ++i) b.push_back(RandRange(-100, 100));
  EXPECT_EQ(a, b);
}

TEST(RandRange, BoundsInEitherOrderAndBothIncluded) {
  RandSeed(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(RandRange(5, 5), 5);
  RandSeed(99);
  std::vector<int> forward, backward;
  // Index r + 3 maps -3..3 onto 0..6; the two ASSERTs end the test before a stray value could
  // index outside.
  bool seen[7] = {};
  for (int i = 0; i < 400; ++i) {
    const int r = RandRange(-3, 3);
    ASSERT_GE(r, -3);
    ASSERT_LE(r, 3);
    seen[r + 3] = true;
    forward.push_back(r);
  }
  for (bool s : seen) EXPECT_TRUE(s);
  RandSeed(99);
  for (int i = 0; i < 400; ++i) backward.push_back(RandRange(3, -3));
  EXPECT_EQ(forward, backward);
}

TEST(RandRange, TheWholeIntRangeDoesNotOverflow) {
  RandSeed(3);
  for (int i = 0; i < 100; ++i) {
    const int r = RandRange(INT_MIN, INT_MAX);
    EXPECT_GE(r, INT_MIN);
    // One draw reaches at most 32767 above the lower bound, however wide the range is.
    EXPECT_LE(r, INT_MIN + 32767);
  }
}

TEST(RandRange, EachThreadHasItsOwnStateStartingAtOne) {
  RandSeed(555);
  RandNext();
  int other = -1;
  std::thread t([&] { other = RandNext(); });
  t.join();
  // 41 is the first value after seed 1, so the 555 set on the main thread did not reach this one.
  EXPECT_EQ(other, 41);
}

}  // namespace
