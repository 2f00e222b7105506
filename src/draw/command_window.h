// The command window: a menu that the project's system data defines as a list of entries, each with
// an enabled flag and a text. Disabled entries are neither shown nor counted.
#pragma once
#include <cstdint>
#include <vector>

#include "draw/draw_state.h"
#include "records/small_records.h"

class cCmd {
 public:
  // Number of enabled entries.
  static std::int32_t GetCmdCount(const std::vector<cCmdEntry>& list);
  // Index in the list of the n-th enabled entry (from 0); 0 for a request past the last one.
  static std::uint32_t GetCmdNum(int n, const std::vector<cCmdEntry>& list);
  // The framed window of the enabled texts in the second font, one 16-pixel row each, the texts one
  // cell in from the left edge. Nothing when every enabled text is empty.
  static void Draw(DDSURFACEDATA* lpDst, int x, int y, const std::vector<cCmdEntry>& list);
  // Left edge that centres the window of this list on x.
  static std::int32_t CenterX(int x, const std::vector<cCmdEntry>& list);

 private:
  // The longest enabled text in characters.
  static int LongestText(const std::vector<cCmdEntry>& list);
};
