// The shared menu cursor with its stack of positions, and the command-window functions over a
// menu's list of entries.
#pragma once
#include <cstdint>
#include <vector>

#include "records/small_records.h"

class cInput;
struct DDSURFACEDATA;

struct CURSORPOS {
  std::int32_t nX = 0;      // column index
  std::int32_t nY = 0;      // row index
  std::int32_t nDrawX = 0;  // where the cursor picture is drawn
  std::int32_t nDrawY = 0;
};

class cMenuCursor {
 public:
  void Reset();
  void Push(int copy);
  void Pop(int mode);
  void MoveGrid(const cInput& input, int x0, int y0, int dx, int dy, int columns, int rows);
  void MoveList(const cInput& input, int rowAxis, std::int32_t& firstVisible, int base, int pitch, int other,
                int visible, int total, int paging);
  void PlayCursorSound(const cInput& input, int axes, int slot);

  CURSORPOS* lpTop = nullptr;
  CURSORPOS* lpBelow = nullptr;
  std::vector<CURSORPOS> Stack;
};

extern cMenuCursor MenuCursor;

namespace cCmd {
int GetCmdCount(const std::vector<cCmdEntry>& list);
std::uint32_t GetCmdNum(int n, const std::vector<cCmdEntry>& list);
void Draw(DDSURFACEDATA* dst, int x, int y, const std::vector<cCmdEntry>& list);
int CenterX(int x, const std::vector<cCmdEntry>& list);
}  // namespace cCmd

// System texts first..first+count-1 as a framed list (one blank column for the cursor when asked).
void DrawTextList(DDSURFACEDATA* dst, int x, int y, int first, int count, int cursor);
