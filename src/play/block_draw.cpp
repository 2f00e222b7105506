// The visible map blocks of one block layer.
#include "draw/dd_blit.h"
#include "draw/standard_surfaces.h"
#include "play/play_scene.h"
#include "stage/condition_lists.h"

namespace {

constexpr int kMarkSheet = 43;  // "bmp\Mark.bmp"
constexpr int kViewRows = 16;
constexpr int kViewColumns = 21;

}  // namespace

void cPlayScene::DrawBlocks(DDSURFACEDATA* dst, int layer) {
  DDBeginSpriteBatch(1);
  DDAddBatchSurface(&StdSurface[kMarkSheet]);
  const int px = static_cast<int>(ScrollX.dPos), py = static_cast<int>(ScrollY.dPos);
  const int c0 = px >> 5, r0 = py >> 5;
  for (int row = r0; row < r0 + kViewRows; ++row) {
    if (row < 0 || row >= ScrollY.nCells) continue;
    for (int col = c0; col < c0 + kViewColumns; ++col) {
      if (col < 0 || col >= ScrollX.nCells) continue;
      const std::size_t index = (static_cast<std::size_t>(row) << ScrollX.nPitchShift) + static_cast<std::size_t>(col);
      if (index >= vecBlockCell.size()) continue;
      cBlockCell& cell = vecBlockCell[index];
      // The condition is asked before the hidden byte, so drawing latches a hidden block's condition too.
      if (cell.nImage == 0 || cell.nDrawLayer != layer || !CheckEntryCond(cell) || cell.bHidden) continue;
      cell.DrawIcon(dst, 32 * (col - c0) - (px & 31), 32 * (row - r0) - (py & 31));
    }
  }
  DDFlushSpriteBatch();
}
