// The command window: counting and finding enabled entries, centring and drawing the window.
#include <gtest/gtest.h>

#include <vector>

#include "draw/command_window.h"
#include "draw/dd_blit.h"
#include "draw/dd_surfaces.h"
#include "draw/standard_surfaces.h"
#include "front_fixture.h"
#include "support/temp_dir.h"

namespace {

std::vector<cCmdEntry> List(std::initializer_list<std::pair<int, const char*>> entries) {
  std::vector<cCmdEntry> list;
  for (const auto& e : entries) list.emplace_back(e.first, e.second);
  return list;
}

TEST(CommandWindow, CountsAndFindsOnlyEnabledEntries) {
  const auto list = List({{0, "A"}, {1, "B"}, {0, "C"}, {1, "D"}, {1, "E"}});
  EXPECT_EQ(cCmd::GetCmdCount(list), 3);
  EXPECT_EQ(cCmd::GetCmdNum(0, list), 1u);
  EXPECT_EQ(cCmd::GetCmdNum(1, list), 3u);
  EXPECT_EQ(cCmd::GetCmdNum(2, list), 4u);
  // Past the last enabled entry (the debug box is off): entry 0.
  EXPECT_EQ(cCmd::GetCmdNum(3, list), 0u);
  EXPECT_EQ(cCmd::GetCmdNum(-1, list), 0u);
  EXPECT_EQ(cCmd::GetCmdCount({}), 0);
}

TEST(CommandWindow, CenterXUsesTheLongestEnabledText) {
  // A double-byte character counts as one; a disabled longer text does not count.
  EXPECT_EQ(cCmd::CenterX(320, List({{1, "はい"}, {1, "ABC"}, {0, "ずっとながいもの"}})), 320 - 32);
  EXPECT_EQ(cCmd::CenterX(320, List({{1, "A"}})), 320 - 16);
  EXPECT_EQ(cCmd::CenterX(320, List({{1, ""}, {0, "ABC"}})), 320);
  EXPECT_EQ(cCmd::CenterX(320, {}), 320);
}

class CommandWindowDraw : public FrontTest {
 protected:
  void SetUp() override {
    FrontTest::SetUp();
    static const int window[] = {45};
    ASSERT_TRUE(DDLoadSurfaces(StdSurface, window, 1));
    DDFillSurface(&BackBuffer, kTitleColour);
  }
  // Pixels of a rectangle that are neither the window pattern nor the frame.
  int Ink(int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) n += PalAt(x, y) != kWindowColour;
    return n;
  }
};

TEST_F(CommandWindowDraw, FramesTheEnabledTextsOneRowEach) {
  const auto list = List({{1, "ABC"}, {0, "LONGER"}, {1, "  "}, {1, "DE"}});
  cCmd::Draw(&BackBuffer, 100, 50, list);
  // The window is (3 + 1) x 16 wide and 3 rows high, framed one pixel outside in colour 240.
  EXPECT_EQ(PalAt(99, 50), 240);
  EXPECT_EQ(PalAt(164, 97), 240);
  EXPECT_EQ(PalAt(100, 98), 240);
  EXPECT_EQ(PalAt(98, 50), kTitleColour);
  EXPECT_EQ(PalAt(165, 50), kTitleColour);
  EXPECT_EQ(PalAt(100, 99), kTitleColour);
  // The texts start one cell in; the row of the blank entry stays empty.
  EXPECT_EQ(Ink(100, 50, 16, 48), 0);
  EXPECT_GT(Ink(116, 50, 48, 16), 20);
  EXPECT_EQ(Ink(116, 66, 48, 16), 0);
  EXPECT_GT(Ink(116, 82, 32, 16), 10);
  EXPECT_EQ(Ink(148, 82, 16, 16), 0);
}

TEST_F(CommandWindowDraw, EmptyTextsDrawNothing) {
  cCmd::Draw(&BackBuffer, 100, 50, List({{1, ""}, {1, ""}, {0, "A"}}));
  for (int y = 40; y < 100; y += 3)
    for (int x = 90; x < 200; x += 3) ASSERT_EQ(PalAt(x, y), kTitleColour) << x << "," << y;
}

}  // namespace
