// Filling and drawing the list of story slots.
#include <algorithm>
#include <iterator>

#include "draw/dd_blit.h"
#include "draw/global_objects.h"
#include "frontend/save_slots.h"
#include "frontend/slot_info.h"

namespace {
constexpr int kRowHeight = 16;
constexpr int kListWidth = 320;
constexpr DWORD kSeparatorColour = 240;
}  // namespace

void LoadSlotList(std::list<cSlotInfo>& list) {
  // One work record serves every slot in turn; only its save time is taken.
  cSaveData work;
  int slot = 0;
  for (cSlotInfo& entry : list) {
    char name[260];
    MakeSlotFileName(name, slot++);
    // Each slot reads into a fresh copy of the untouched record, so fields left by one file cannot
    // show up in the next entry.
    cSaveData read = work;
    if (read.Load(name)) {
      entry.SetFromSave(read);
    } else {
      entry.bExists = 0;
    }
  }
}

void DrawSlotList(DDSURFACEDATA* lpDst, int x, int y, std::list<cSlotInfo>& list, int first, int rows) {
  Fonts[1].DrawFrame(lpDst, x, y, kListWidth, rows * kRowHeight);
  auto it = list.begin();
  // Scrolling past the end stops at list.end(): a first of 12 with 10 slots leaves the rows
  // without numbers or dates.
  if (first > 0) std::advance(it, std::min<std::size_t>(static_cast<std::size_t>(first), list.size()));
  for (int r = 0; r < rows; ++r) {
    const int top = y + kRowHeight * r;
    // The last row gets no separator, so 10 filled rows have 9 lines, the first of them at y + 15.
    if (r != rows - 1) DDFillRect(lpDst, x, top + kRowHeight - 1, kListWidth, 1, kSeparatorColour);
    if (first < 0 || it == list.end()) break;
    Fonts[1].Printf(lpDst, x + 16, top, "%d", first + r + 1);
    it->DrawDate(lpDst, x + 64, top);
    ++it;
  }
}
