/*
 * Lays out and draws a menu window from the enabled entries of a list. Draw and CenterX both size
 * the window from the longest enabled text, so the left edge that CenterX gives matches the frame
 * that Draw makes from the same list.
 */
#include "draw/command_window.h"

#include <algorithm>

#include "draw/global_objects.h"
#include "shell/log.h"
#include "shell/strings.h"

std::int32_t cCmd::GetCmdCount(const std::vector<cCmdEntry>& list) {
  return static_cast<std::int32_t>(
      std::count_if(list.begin(), list.end(), [](const cCmdEntry& e) { return e.bEnabled != 0; }));
}

std::uint32_t cCmd::GetCmdNum(int n, const std::vector<cCmdEntry>& list) {
  int count = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // With entries on, off, on, a request for n = 1 passes over index 1 and returns 2, where the
    // count reaches n + 1.
    if (list[i].bEnabled && ++count == n + 1) return static_cast<std::uint32_t>(i);
  }
  DebugBoxPrintf("cCmd::GetCmdNum 番号が不正です！");
  return 0;
}

int cCmd::LongestText(const std::vector<cCmdEntry>& list) {
  int longest = 0;
  for (const cCmdEntry& e : list)
    if (e.bEnabled) longest = std::max(longest, GetCharCount(e.strText.c_str()));
  return longest;
}

void cCmd::Draw(DDSURFACEDATA* lpDst, int x, int y, const std::vector<cCmdEntry>& list) {
  const int count = GetCmdCount(list);
  const int longest = LongestText(list);
  if (longest == 0) return;
  Font& font = Fonts[1];
  font.DrawFrame(lpDst, x, y, (longest + 1) * 16, count * 16);
  for (int j = 0; j < count; ++j) font.Draw(lpDst, x + 16, y + 16 * j, list[GetCmdNum(j, list)].strText.c_str(), 0);
}

std::int32_t cCmd::CenterX(int x, const std::vector<cCmdEntry>& list) {
  const int longest = LongestText(list);
  if (longest == 0) return x;
  // A longest text of 9 characters makes a window 160 pixels wide, so its left edge lies 80 left
  // of x.
  return x - ((longest + 1) * 16) / 2;
}
