// The one menu cursor every menu of the game moves: a stack of positions, so that a sub-menu can
// open over its parent and give the parent's position back when it closes.
#pragma once
#include <cstdint>
#include <vector>

class cInput;

// One cursor position; a menu uses the column, the row or both.
struct CURSORPOS {
  std::int32_t nX = 0;      // column (0-based)
  std::int32_t nY = 0;      // row (0-based)
  std::int32_t nDrawX = 0;  // where the cursor picture goes
  std::int32_t nDrawY = 0;
};

class cMenuCursor {
 public:
  // Starts with one zero position, so lpTop is usable even before the first scene resets it.
  cMenuCursor();
  cMenuCursor(const cMenuCursor&) = delete;
  cMenuCursor& operator=(const cMenuCursor&) = delete;

  // Exactly one position, all zero.
  void Reset();
  // A new top: with bCopy a copy of the old top, otherwise zero.
  void Push(int bCopy);
  // With two positions or more, removes the top. The uncovered position is then zeroed (mode 0),
  // kept (1: the parent menu's position comes back) or given the removed top's values (2).
  void Pop(int nMode);
  // Moves the top on a grid of columns x rows, wrapping at the edges, and places its picture at
  // (x0 + dx * column, y0 + dy * row). Negative counts leave it alone.
  void MoveGrid(const cInput& input, int x0, int y0, int dx, int dy, int nColumns, int nRows);
  // Moves the top in a list of nTotal entries of which nVisible show from nFirst (the caller's,
  // updated here); along rows (bRowAxis) or columns. With bPaging, left and right turn pages. The
  // list does not wrap.
  void MoveList(const cInput& input, int bRowAxis, std::int32_t& nFirst, int nBase, int nPitch, int nOther,
                int nVisible, int nTotal, int bPaging);
  // The cursor sound for a move on the asked axes (bit 1 horizontal, bit 2 vertical), played at once
  // on this thread; a diagonal move on both axes plays it twice.
  void PlayCursorSound(const cInput& input, int nAxes, int nSlot);

  CURSORPOS* lpTop = nullptr;
  CURSORPOS* lpBelow = nullptr;  // null while one position is on the stack
  std::vector<CURSORPOS> Stack;  // bottom first

 private:
  void Relink();
};

extern cMenuCursor MenuCursor;
