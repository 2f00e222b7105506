/*
 * Menus steer the top position of a stack from an input record's direction bits. Both move methods
 * change that position's indices first and then derive its picture coordinates from them. Every
 * change to the stack goes through Relink, because the moves work through lpTop and not through
 * the vector.
 */
#include "shell/menu_cursor.h"

#include <algorithm>

#include "shell/guarded_access.h"
#include "shell/input.h"
#include "shell/sound.h"

cMenuCursor::cMenuCursor() { Reset(); }

void cMenuCursor::Relink() {
  // The vector may move its elements when it grows, so pointers taken before a push or pop can't
  // be kept.
  const int n = static_cast<int>(Stack.size());
  lpTop = &VecAt(Stack, n - 1);
  lpBelow = n >= 2 ? &VecAt(Stack, n - 2) : nullptr;
}

void cMenuCursor::Reset() {
  Stack.assign(1, CURSORPOS{});
  Relink();
}

void cMenuCursor::Push(int bCopy) {
  // Copied by value before push_back, which may free the storage lpTop points into.
  const CURSORPOS top = bCopy ? *lpTop : CURSORPOS{};
  Stack.push_back(top);
  Relink();
}

void cMenuCursor::Pop(int nMode) {
  if (Stack.size() < 2) return;
  const CURSORPOS removed = Stack.back();
  Stack.pop_back();
  Relink();
  if (nMode == 0)
    *lpTop = CURSORPOS{};
  else if (nMode == 2)
    *lpTop = removed;
}

void cMenuCursor::MoveGrid(const cInput& input, int x0, int y0, int dx, int dy, int nColumns, int nRows) {
  if (nColumns < 0 || nRows < 0) return;
  CURSORPOS& p = *lpTop;
  const std::uint16_t dir = input.wDir;
  if (dir & DIR_LEFT)
    --p.nX;
  else if (dir & DIR_RIGHT)
    ++p.nX;
  if (dir & DIR_UP)
    --p.nY;
  else if (dir & DIR_DOWN)
    ++p.nY;
  if (p.nY < 0)
    p.nY = nRows - 1;
  else if (p.nY >= nRows)
    p.nY = 0;
  if (p.nX < 0)
    p.nX = nColumns - 1;
  else if (p.nX >= nColumns)
    p.nX = 0;
  p.nDrawX = x0 + dx * p.nX;
  p.nDrawY = y0 + dy * p.nY;
}

void cMenuCursor::MoveList(const cInput& input, int bRowAxis, std::int32_t& nFirst, int nBase, int nPitch, int nOther,
                           int nVisible, int nTotal, int bPaging) {
  CURSORPOS& p = *lpTop;
  std::int32_t& index = bRowAxis ? p.nY : p.nX;
  const std::uint16_t dir = input.wDir;
  if (dir & DIR_UP) {
    if (index - nFirst <= 0) --nFirst;
    --index;
  } else if (dir & DIR_DOWN) {
    // The window scrolls only from its last visible row: with 5 visible from 2, down at index 6
    // gives first 3, index 7.
    if (index - nFirst >= nVisible - 1) ++nFirst;
    ++index;
  }
  if (bPaging) {
    if (dir & DIR_RIGHT) {
      if (nFirst == nTotal - nVisible) {
        index = nTotal - 1;
      } else {
        // A page overlaps by one entry and keeps the cursor's row: with 5 visible, first 0 and
        // index 2 become 4 and 6.
        nFirst += nVisible - 1;
        index += nVisible - 1;
      }
    } else if (dir & DIR_LEFT) {
      if (nFirst == 0) {
        index = 0;
      } else {
        nFirst -= nVisible - 1;
        index -= nVisible - 1;
      }
    }
  }
  if (index > nTotal - 1) index = nTotal - 1;
  // Comes after the upper limit, so an empty list's -1 ends as 0.
  if (index < 0) index = 0;
  const int lastFirst = std::max(nTotal - nVisible, 0);
  if (nFirst < 0) nFirst = 0;
  if (nFirst > lastFirst) nFirst = lastFirst;
  const int along = nBase + nPitch * (index - nFirst);
  if (bRowAxis) {
    p.nDrawY = along;
    p.nDrawX = nOther;
  } else {
    p.nDrawX = along;
    p.nDrawY = nOther;
  }
}

void cMenuCursor::PlayCursorSound(const cInput& input, int nAxes, int nSlot) {
  // Before the sound table exists there is nothing to play.
  if (nSlot < 0 || static_cast<std::size_t>(nSlot) >= SoundSlots.size()) return;
  SOUNDSLOT* slot = &SoundSlots[static_cast<std::size_t>(nSlot)];
  if ((nAxes & 1) && (input.wDir & (DIR_LEFT | DIR_RIGHT))) SoundPlay(slot, 0);
  if ((nAxes & 2) && (input.wDir & (DIR_UP | DIR_DOWN))) SoundPlay(slot, 0);
}
