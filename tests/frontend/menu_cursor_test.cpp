// The shared menu cursor: its stack of positions, moves on grids and in scrolling lists, and the
// cursor sound.
#include <gtest/gtest.h>

#include <vector>

#include "shell/input.h"
#include "shell/menu_cursor.h"
#include "shell/sound.h"
#include "shell/wave_fixture.h"
#include "support/temp_dir.h"

namespace {

cInput Dir(std::uint16_t bits) {
  cInput input;
  input.wDir = bits;
  return input;
}

CURSORPOS Pos(int x, int y, int dx, int dy) {
  CURSORPOS p;
  p.nX = x;
  p.nY = y;
  p.nDrawX = dx;
  p.nDrawY = dy;
  return p;
}

void ExpectPos(const CURSORPOS& p, int x, int y, int dx, int dy) {
  EXPECT_EQ(p.nX, x);
  EXPECT_EQ(p.nY, y);
  EXPECT_EQ(p.nDrawX, dx);
  EXPECT_EQ(p.nDrawY, dy);
}

class MenuCursorTest : public ::testing::Test {
 protected:
  void SetUp() override { cursor.Reset(); }
  cMenuCursor cursor;
};

TEST_F(MenuCursorTest, ResetLeavesOneZeroPosition) {
  cursor.Push(0);
  cursor.Push(0);
  *cursor.lpTop = Pos(1, 2, 3, 4);
  cursor.Reset();
  ASSERT_EQ(cursor.Stack.size(), 1u);
  EXPECT_EQ(cursor.lpTop, &cursor.Stack[0]);
  EXPECT_EQ(cursor.lpBelow, nullptr);
  ExpectPos(*cursor.lpTop, 0, 0, 0, 0);
}

TEST_F(MenuCursorTest, PushCopiesOrZeroesAndPopModesGiveTheParentItsPosition) {
  struct Case {
    int mode;
    CURSORPOS want;
  } cases[] = {
      {0, Pos(0, 0, 0, 0)},    // the uncovered position is zeroed
      {1, Pos(1, 2, 10, 20)},  // the parent's own position comes back
      {2, Pos(7, 8, 70, 80)},  // the parent takes the removed top's values
  };
  for (const Case& c : cases) {
    cursor.Reset();
    *cursor.lpTop = Pos(1, 2, 10, 20);
    cursor.Push(1);
    ASSERT_EQ(cursor.Stack.size(), 2u);
    ExpectPos(*cursor.lpTop, 1, 2, 10, 20);
    EXPECT_EQ(cursor.lpBelow, &cursor.Stack[0]);
    *cursor.lpTop = Pos(7, 8, 70, 80);
    cursor.Pop(c.mode);
    ASSERT_EQ(cursor.Stack.size(), 1u) << c.mode;
    EXPECT_EQ(cursor.lpBelow, nullptr);
    EXPECT_EQ(cursor.lpTop, &cursor.Stack[0]);
    ExpectPos(*cursor.lpTop, c.want.nX, c.want.nY, c.want.nDrawX, c.want.nDrawY);
  }
  cursor.Push(0);
  ExpectPos(*cursor.lpTop, 0, 0, 0, 0);
}

TEST_F(MenuCursorTest, PointersFollowTheStackAsItGrows) {
  for (int i = 0; i < 40; ++i) {
    cursor.lpTop->nY = i;
    cursor.Push(1);
  }
  ASSERT_EQ(cursor.Stack.size(), 41u);
  EXPECT_EQ(cursor.lpTop, &cursor.Stack.back());
  EXPECT_EQ(cursor.lpBelow, &cursor.Stack[39]);
  EXPECT_EQ(cursor.lpBelow->nY, 39);
  cursor.Pop(1);
  EXPECT_EQ(cursor.lpTop->nY, 39);
}

TEST_F(MenuCursorTest, PopWithOnePositionDoesNothing) {
  *cursor.lpTop = Pos(3, 4, 5, 6);
  for (int mode = 0; mode < 3; ++mode) cursor.Pop(mode);
  ASSERT_EQ(cursor.Stack.size(), 1u);
  ExpectPos(*cursor.lpTop, 3, 4, 5, 6);
}

TEST_F(MenuCursorTest, MoveGridWrapsAndPlacesThePicture) {
  struct Case {
    int x, y;
    std::uint16_t dir;
    int columns, rows;
    int wantX, wantY;
  } cases[] = {
      {0, 0, DIR_DOWN, 1, 7, 0, 1},
      {0, 6, DIR_DOWN, 1, 7, 0, 0},  // past the last row: the first
      {0, 0, DIR_UP, 1, 7, 0, 6},    // before the first: the last
      {0, 0, DIR_UP, 1, 1, 0, 0},    // one row: up and down stay on it
      {0, 0, DIR_DOWN, 1, 1, 0, 0},
      {0, 5, 0, 1, 3, 0, 0},  // a row out of range becomes the first
      {2, 1, DIR_RIGHT | DIR_DOWN, 3, 2, 0, 0},
      {0, 0, DIR_LEFT | DIR_UP, 3, 2, 2, 1},
      {1, 1, DIR_LEFT | DIR_RIGHT, 3, 2, 0, 1},  // left wins over right
      {1, 1, DIR_UP | DIR_DOWN, 3, 4, 1, 0},     // up wins over down
  };
  for (const Case& c : cases) {
    cursor.Reset();
    cursor.lpTop->nX = c.x;
    cursor.lpTop->nY = c.y;
    cursor.MoveGrid(Dir(c.dir), 100, 200, 40, 32, c.columns, c.rows);
    SCOPED_TRACE(::testing::Message() << "from " << c.x << "," << c.y << " dir " << c.dir);
    ExpectPos(*cursor.lpTop, c.wantX, c.wantY, 100 + 40 * c.wantX, 200 + 32 * c.wantY);
  }
}

TEST_F(MenuCursorTest, MoveGridWithNegativeCountsDoesNothing) {
  *cursor.lpTop = Pos(1, 1, 9, 9);
  cursor.MoveGrid(Dir(DIR_DOWN), 0, 0, 16, 16, -1, 3);
  cursor.MoveGrid(Dir(DIR_DOWN), 0, 0, 16, 16, 1, -1);
  ExpectPos(*cursor.lpTop, 1, 1, 9, 9);
}

TEST_F(MenuCursorTest, MoveListScrollsWithoutWrapping) {
  struct Case {
    int index, first;
    std::uint16_t dir;
    int visible, total;
    int wantIndex, wantFirst;
  } cases[] = {
      {0, 0, DIR_UP, 10, 25, 0, 0},        // the first row stays
      {24, 15, DIR_DOWN, 10, 25, 24, 15},  // the last row stays
      {9, 0, DIR_DOWN, 10, 25, 10, 1},     // down on the bottom row scrolls
      {5, 5, DIR_UP, 10, 25, 4, 4},        // up on the top row scrolls
      {3, 0, DIR_DOWN, 10, 25, 4, 0},
      {2, 0, DIR_RIGHT, 10, 25, 11, 9},     // a page is one row short of the view
      {11, 9, DIR_RIGHT, 10, 25, 20, 15},   // the view stops at the end, the index goes on
      {20, 15, DIR_RIGHT, 10, 25, 24, 15},  // on the last page: the last entry
      {20, 15, DIR_LEFT, 10, 25, 11, 6},
      {4, 0, DIR_LEFT, 10, 25, 0, 0},  // on the first page: the first entry
      {0, 0, DIR_RIGHT, 10, 3, 2, 0},  // fewer entries than rows: the view stays
      {0, 0, DIR_DOWN | DIR_RIGHT, 10, 25, 10, 9},
  };
  for (const Case& c : cases) {
    cursor.Reset();
    cursor.lpTop->nY = c.index;
    std::int32_t first = c.first;
    cursor.MoveList(Dir(c.dir), 1, first, 160, 16, 144, c.visible, c.total, 1);
    SCOPED_TRACE(::testing::Message() << "index " << c.index << " first " << c.first << " dir " << c.dir);
    EXPECT_EQ(cursor.lpTop->nY, c.wantIndex);
    EXPECT_EQ(first, c.wantFirst);
    EXPECT_EQ(cursor.lpTop->nDrawY, 160 + 16 * (c.wantIndex - c.wantFirst));
    EXPECT_EQ(cursor.lpTop->nDrawX, 144);
  }
}

TEST_F(MenuCursorTest, MoveListAlongColumnsAndWithoutPaging) {
  std::int32_t first = 0;
  cursor.MoveList(Dir(DIR_DOWN | DIR_RIGHT), 0, first, 40, 64, 300, 4, 8, 0);
  // Along columns the index is the column; without paging right does nothing.
  ExpectPos(*cursor.lpTop, 1, 0, 40 + 64, 300);
  cursor.MoveList(Dir(DIR_UP), 0, first, 40, 64, 300, 4, 8, 0);
  ExpectPos(*cursor.lpTop, 0, 0, 40, 300);
  // An empty list keeps the index at 0.
  cursor.MoveList(Dir(DIR_DOWN), 0, first, 40, 64, 300, 4, 0, 1);
  EXPECT_EQ(cursor.lpTop->nX, 0);
  EXPECT_EQ(first, 0);
}

TEST(MenuCursorSound, PlaysOncePerAskedAxisThatMoved) {
  TempDir dir;
  dir.Write("c.wav", PcmWave(1, 22050, 8, Square8(200, 100)));
  ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
  SoundSlots.assign(1, SOUNDSLOT{});
  ASSERT_TRUE(SoundCreate(&SoundSlots[0], "c.wav", 8, 0));
  struct Case {
    std::uint16_t dir;
    int axes;
    int plays;
  } cases[] = {
      {DIR_UP, 2, 1},
      {DIR_LEFT, 2, 0},
      {DIR_LEFT, 1, 1},
      {DIR_UP | DIR_RIGHT, 3, 2},  // a diagonal move on both axes plays twice
      {DIR_UP | DIR_RIGHT, 1, 1},
      {0, 3, 0},
  };
  cMenuCursor cursor;
  for (const Case& c : cases) {
    SoundSlots[0].nNext = 0;
    cursor.PlayCursorSound(Dir(c.dir), c.axes, 0);
    EXPECT_EQ(SoundSlots[0].nNext, c.plays) << c.dir << " axes " << c.axes;
  }
  // A slot the table does not have plays nothing and does not stop the menu.
  cursor.PlayCursorSound(Dir(DIR_UP), 3, 5);
  SoundFree(&SoundSlots[0]);
  SoundRelease();
  SoundSlots.clear();
}

}  // namespace
