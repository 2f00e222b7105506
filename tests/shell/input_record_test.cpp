#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "shell/input.h"

namespace {

// Runs the direction bits through MenuRepeat frame by frame; returns the frames on which left or
// right passed.
std::vector<int> HorizontalPasses(cInput& in, const std::vector<std::uint16_t>& frames) {
  std::vector<int> passed;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    in.wDir = frames[f];
    MenuRepeat(in);
    if (in.wDir & 0x3) passed.push_back(static_cast<int>(f));
  }
  return passed;
}

TEST(MenuRepeat, HeldDirectionPassesOnFrames0_18_24_30) {
  cInput in;
  in.SetRepeat(18, 6);
  std::vector<std::uint16_t> frames(37, DIR_LEFT);
  EXPECT_EQ(HorizontalPasses(in, frames), (std::vector<int>{0, 18, 24, 30, 36}));
}

TEST(MenuRepeat, ChangingDirectionRestartsAtOnceAndAxesAreSeparate) {
  cInput in;
  in.SetRepeat(18, 6);
  std::vector<std::uint16_t> frames(20, DIR_LEFT);
  frames.insert(frames.end(), 20, DIR_RIGHT);
  EXPECT_EQ(HorizontalPasses(in, frames), (std::vector<int>{0, 18, 20, 38}));

  // Up held while left is added: up keeps its own count, left starts its own.
  cInput v;
  v.SetRepeat(18, 6);
  std::vector<int> upPasses, leftPasses;
  for (int f = 0; f < 30; ++f) {
    v.wDir = f < 10 ? DIR_UP : DIR_UP | DIR_LEFT;
    v.nDirNum = 42;
    MenuRepeat(v);
    EXPECT_EQ(v.nDirNum, 42);
    if (v.wDir & DIR_UP) upPasses.push_back(f);
    if (v.wDir & DIR_LEFT) leftPasses.push_back(f);
  }
  EXPECT_EQ(upPasses, (std::vector<int>{0, 18, 24}));
  EXPECT_EQ(leftPasses, (std::vector<int>{10, 28}));
}

TEST(MenuRepeat, RecordWithoutRepeatSettingsDoesNotDivideByZero) {
  cInput in;  // SetRepeat never called
  std::vector<std::uint16_t> frames(40, DIR_RIGHT);
  EXPECT_EQ(HorizontalPasses(in, frames), (std::vector<int>{0}));
}

TEST(EdgeTrigger, OnePressPassesUntilAllMaskedButtonsAreReleased) {
  cInput in;
  auto frame = [&](std::uint16_t buttons, int mask) {
    in.wButton = buttons;
    EdgeTrigger(in, mask);
    return in.wButton;
  };
  EXPECT_EQ(frame(0x1, 3), 0x1);  // button 1 pressed: reported
  for (int i = 0; i < 10; ++i) EXPECT_EQ(frame(0x1, 3), 0);
  EXPECT_EQ(frame(0x3, 3), 0);  // button 2 while 1 still held: not reported
  EXPECT_EQ(frame(0x2, 3), 0);  // 1 released, 2 held
  EXPECT_EQ(frame(0x0, 3), 0);  // all released for a frame: armed again
  EXPECT_EQ(frame(0x2, 3), 0x2);
  // Buttons outside the mask pass untouched, also while the masked ones are held back.
  EXPECT_EQ(frame(0x2 | 0x10, 3), 0x10);
  EXPECT_EQ(frame(0x0, 3), 0);
  // Two buttons pressed on the same frame both pass; mask 0 means all eight.
  EXPECT_EQ(frame(0x84, 0), 0x84);
  EXPECT_EQ(frame(0x84, 0), 0);
  EXPECT_EQ(frame(0x0, 0), 0);
  EXPECT_EQ(frame(0x80, 0), 0x80);
}

TEST(InputHistory, HistoryAtOverLongRuns) {
  cInput in;
  auto push = [&](std::uint16_t dir, std::uint16_t button, int frames) {
    for (int i = 0; i < frames; ++i) {
      in.wDir = dir;
      in.wButton = button;
      in.PushHistory();
    }
  };
  push(0x1, 0x0, 5);
  push(0x8, 0x2, 100);
  EXPECT_EQ(in.HistoryAt(0, 0), 0x8);
  EXPECT_EQ(in.HistoryAt(1, 0), 0x2);
  EXPECT_EQ(in.HistoryAt(0, 99), 0x8);
  EXPECT_EQ(in.HistoryAt(0, 100), 0x1);
  EXPECT_EQ(in.HistoryAt(0, 104), 0x1);
  EXPECT_EQ(in.HistoryAt(1, 100), 0x0);

  // More than 32 runs: the walk stops after 32 entries and never runs past the ring.
  for (int r = 0; r < 40; ++r) push(static_cast<std::uint16_t>(r % 2 ? 0x4 : 0x2), 0, 3);
  EXPECT_EQ(in.HistoryAt(0, 0), 0x4);
  EXPECT_EQ(in.HistoryAt(0, 3), 0x2);
  EXPECT_EQ(in.HistoryAt(0, 31 * 3), 0x2);
  EXPECT_EQ(in.HistoryAt(0, 1000), in.HistoryAt(0, 32 * 3));
}

TEST(InputHistory, RunLengthsStopAtTheLargestCount) {
  cInput in;
  in.PushHistory();
  in.History[0][in.nHistoryIndex[0]].nFrames = INT_MAX;
  in.PushHistory();
  EXPECT_EQ(in.History[0][in.nHistoryIndex[0]].nFrames, INT_MAX);
  EXPECT_EQ(in.HistoryAt(0, INT_MAX - 1), 0);

  InputRunList list(32);
  cInput::AddRun(list, 0, 0, 0);
  list[0].nFrames = INT_MAX;
  cInput::AddRun(list, 0, 0, 0);
  EXPECT_EQ(list[0].nFrames, INT_MAX);
  EXPECT_EQ(list.size(), 32u);
}

TEST(InputRuns, RecordRunsKeepsNewestFirstRunsOf32) {
  cInput in;
  auto frames = [&](std::uint16_t dir, std::uint16_t button, int n) {
    for (int i = 0; i < n; ++i) {
      in.wDir = dir;
      in.wButton = button;
      in.RecordRuns();
    }
  };
  frames(0x0, 0x0, 3);
  frames(0x5, 0x81, 2);  // up-left with buttons 1 and 8
  frames(0x1, 0x01, 4);
  auto front = [](const InputRunList& l, int i) {
    return std::make_pair(l[static_cast<std::size_t>(i)].bPressed, l[static_cast<std::size_t>(i)].nFrames);
  };
  using P = std::pair<std::int32_t, std::int32_t>;
  EXPECT_EQ(front(in.vecDirRuns[0], 0), P(0, 6));  // neutral: released for 6 after 3 pressed
  EXPECT_EQ(front(in.vecDirRuns[0], 1), P(1, 3));
  EXPECT_EQ(front(in.vecDirRuns[0], 2), P(0, 0));
  EXPECT_EQ(front(in.vecDirRuns[1], 0), P(1, 4));  // left only
  EXPECT_EQ(front(in.vecDirRuns[1], 1), P(0, 5));
  EXPECT_EQ(front(in.vecDirRuns[5], 0), P(0, 4));  // up-left (5)
  EXPECT_EQ(front(in.vecDirRuns[5], 1), P(1, 2));
  EXPECT_EQ(front(in.vecDirRuns[9], 0), P(1, 6));  // any direction
  EXPECT_EQ(front(in.vecButtonRuns[0], 0), P(0, 6));
  EXPECT_EQ(front(in.vecButtonRuns[1], 0), P(1, 6));  // button 1 held through both
  EXPECT_EQ(front(in.vecButtonRuns[8], 0), P(0, 4));
  EXPECT_EQ(front(in.vecButtonRuns[8], 1), P(1, 2));
  for (const auto& l : in.vecDirRuns) EXPECT_EQ(l.size(), 32u);
  for (const auto& l : in.vecButtonRuns) EXPECT_EQ(l.size(), 32u);

  // Many changes keep 32 runs, dropping the oldest.
  for (int i = 0; i < 50; ++i) frames(static_cast<std::uint16_t>(i % 2), 0, 1);
  EXPECT_EQ(in.vecDirRuns[1].size(), 32u);
  EXPECT_EQ(front(in.vecDirRuns[1], 31), P(0, 1));
}

TEST(InputRuns, EachListWatchesItsOwnDirectionOrButton) {
  // Direction list k compares the bits with its value; button list k tests bit k - 1.
  const std::uint16_t dirValue[9] = {0, 1, 2, 4, 8, 5, 9, 6, 10};
  for (int k = 1; k <= 8; ++k) {
    cInput in;
    in.wDir = dirValue[k];
    in.wButton = static_cast<std::uint16_t>(1u << (k - 1));
    in.RecordRuns();
    for (int list = 0; list <= 9; ++list)
      EXPECT_EQ(in.vecDirRuns[static_cast<std::size_t>(list)][0].bPressed, list == k || list == 9 ? 1 : 0)
          << "direction " << dirValue[k] << ", list " << list;
    for (int list = 0; list <= 8; ++list)
      EXPECT_EQ(in.vecButtonRuns[static_cast<std::size_t>(list)][0].bPressed, list == k ? 1 : 0)
          << "button bit " << k - 1 << ", list " << list;
  }
}

TEST(InputRecord, DirFromBitsGivesKeypadDigitsLeftAndUpWinning) {
  // Bits: 1 left, 2 right, 4 up, 8 down. Keypad rows from the top: 1 2 3 / 4 5 6 / 7 8 9.
  const std::pair<std::uint16_t, int> cases[] = {{0x0, 5}, {0x1, 4}, {0x2, 6}, {0x4, 2}, {0x8, 8}, {0x5, 1}, {0x6, 3},
                                                 {0x9, 7}, {0xA, 9}, {0x3, 4}, {0xC, 2}, {0xF, 1}, {0xB, 7}, {0xE, 3}};
  for (const auto& [bits, digit] : cases) EXPECT_EQ(cInput::DirFromBits(bits), digit) << bits;
}

TEST(InputRecord, ResetAllClearsEverythingTheStageStartNeeds) {
  cInput in;
  EXPECT_EQ(in.vecDirRuns.size(), 10u);
  EXPECT_EQ(in.vecButtonRuns.size(), 9u);
  in.wDir = 0x6;
  in.wButton = 0x3;
  in.nDirNum = 3;
  in.PushHistory();
  in.RecordRuns();
  in.ResetAll();
  EXPECT_EQ(in.wDir, 0);
  EXPECT_EQ(in.wButton, 0);
  EXPECT_EQ(in.nDirNum, 5);
  EXPECT_EQ(in.nHistoryIndex[0], 0);
  EXPECT_EQ(in.HistoryAt(0, 0), 0);
  EXPECT_EQ(in.History[1][1].nFrames, 0);
  for (const auto& l : in.vecDirRuns) {
    ASSERT_EQ(l.size(), 32u);
    EXPECT_EQ(l[0].nFrames, 0);
    EXPECT_EQ(l[0].bPressed, 0);
  }
  EXPECT_EQ(InputList.size(), 1u);
}

}  // namespace
