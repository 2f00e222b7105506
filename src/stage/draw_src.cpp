#include "stage/draw_src.h"

#include "draw/block_icon.h"
#include "draw/dd_blit.h"
#include "draw/draw_state.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "records/block.h"
#include "records/chara_image_record.h"
#include "records/database.h"
#include "shell/guarded_access.h"
#include "shell/system_ini.h"
#include "stage/game_obj.h"

DDSURFACEDATA* lpMarkSheet = nullptr;
DDSURFACEDATA* lpWorkA = nullptr;
DDSURFACEDATA* lpWorkB = nullptr;
DDSURFACEDATA* lpWorkC = nullptr;

namespace {

// Standard surfaces: each sheet has a video-memory entry and a system-memory entry.
constexpr int kBlockSheet = 2, kBlockSheetSys = 3;
constexpr int kCharaSheet = 4, kCharaSheetSys = 22;  // + 2 (sheet - 1); the next entry is mirrored
constexpr int kShotSheet = 63, kShotSheetMirror = 64;
constexpr int kItemSheet = 40, kItemSheetSys = 41;
constexpr int kMarkSheet = 43, kMarkSheetSys = 44;
constexpr int kWork67 = 67, kWork68 = 68, kWork69 = 69, kWork70 = 70;
constexpr int kCharaSheets = 8;

DDSURFACEDATA* Own(int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= CharaBmpSurfaces.size()) return nullptr;
  return &CharaBmpSurfaces[static_cast<std::size_t>(slot)];
}

// A block icon drawn from another sheet than the block sheet takes its cell from here.
bool BlockIconCell(int sheet, int cell, int sub, cSheetCell* out) {
  cDrawSrc src;
  src.Set(0, sheet, cell, sub, nullptr, 0);
  out->lpSrc = src.lpDraw;
  out->nX = src.nX;
  out->nY = src.nY;
  return out->lpSrc != nullptr;
}

const bool blockIconCellInstalled = (SetSheetCellSource(&BlockIconCell), true);

}  // namespace

bool UseFirstImageSet() { return lpDDCon != nullptr && SystemIni.DD_VideoStretch != 0; }

void cDrawSrc::Set(int mode, int kind, int cell, int row, const cGameObj* obj, int frameRow) {
  bMultiSize = 0;
  nSize = 1;
  const int facing = obj && obj->nFacing ? 1 : 0;
  switch (kind) {
    case 0:
      lpSrc[0] = lpMirror[0] = &StdSurface[kBlockSheet];
      lpSrc[1] = lpMirror[1] = &StdSurface[kBlockSheetSys];
      // The block sheet holds 15 cells to a column, as the block icons read it.
      nX = SheetCellX(cell);
      nY = SheetCellY(cell);
      break;
    case 1: {
      int sheet = cell / 15;
      int copy;
      if (mode == 1) {
        copy = facing;
        nY = (row + frameRow) * 32;
      } else {
        copy = row >= 20 ? 1 : 0;
        nY = (row % 20) * 32;
      }
      nX = (cell % 15) * 32;
      // A cell outside the eight sheets falls back to cell 0 of the first sheet.
      if (cell < 0 || sheet >= kCharaSheets || nY < 0 || nY >= 20 * 32) {
        sheet = 0;
        nX = 0;
        nY = 0;
      }
      lpSrc[0] = &StdSurface[kCharaSheet + 2 * sheet + copy];
      lpMirror[0] = &StdSurface[kCharaSheet + 2 * sheet + (1 - copy)];
      lpSrc[1] = &StdSurface[kCharaSheetSys + 2 * sheet + copy];
      lpMirror[1] = &StdSurface[kCharaSheetSys + 2 * sheet + (1 - copy)];
      break;
    }
    case 2:
      // Picture kind 2 is the item sheet (the kind an item definition starts with): 15 cells to a
      // row, each 64 high with its two animation frames one above the other.
      lpSrc[0] = lpMirror[0] = &StdSurface[kItemSheet];
      lpSrc[1] = lpMirror[1] = &StdSurface[kItemSheetSys];
      nX = (cell % 15) * 32;
      nY = (cell / 15) * 64 + (mode == 2 ? frameRow * 32 : 0);
      break;
    case 3: {
      // Picture kind 3 is the shot sheet, whose second copy is the mirrored one. The sheet holds 30
      // shots to a column, each with its two frames side by side: graphic g starts its frame 0 in
      // column pair g / 30, row g % 30, where a shot of that graphic takes its picture.
      const int copy = mode == 1 ? facing : 0;
      lpSrc[0] = lpSrc[1] = &StdSurface[copy ? kShotSheetMirror : kShotSheet];
      lpMirror[0] = lpMirror[1] = &StdSurface[copy ? kShotSheet : kShotSheetMirror];
      nX = (cell / 30) * 64;
      nY = (cell % 30) * 32;
      break;
    }
    case 4: {
      const int base = 4 * (cell - 1);
      const int copy = mode == 1 ? facing : 0;
      lpSrc[0] = Own(base + copy);
      lpMirror[0] = Own(base + 1 - copy);
      lpSrc[1] = Own(base + 2 + copy);
      lpMirror[1] = Own(base + 3 - copy);
      const int r = mode == 1 ? row + frameRow : row;
      const auto& entries = Database.m_BmpCharaExc;
      if (cell >= 0 && static_cast<std::size_t>(cell) < entries.size() &&
          entries[static_cast<std::size_t>(cell)].bLargeCells &&
          entries[static_cast<std::size_t>(cell)].nCellScale > 0) {
        bMultiSize = 1;
        nSize = entries[static_cast<std::size_t>(cell)].nCellScale;
        const int perRow = 16 / nSize > 0 ? 16 / nSize : 1;
        nX = (r % perRow) * nSize * 32;
        nY = (r / perRow) * nSize * 32;
      } else {
        nX = (r % 16) * 32;
        nY = (r / 16) * 32;
      }
      break;
    }
    default: break;
  }
  const int set = UseFirstImageSet() ? 0 : 1;
  lpDraw = lpSrc[set];
  lpDrawMirror = lpMirror[set];
}

void SelectImageSet() {
  if (UseFirstImageSet()) {
    lpMarkSheet = &StdSurface[kMarkSheet];
    lpWorkA = &StdSurface[kWork67];
    lpWorkB = &StdSurface[kWork69];
    lpWorkC = nullptr;
  } else {
    lpMarkSheet = &StdSurface[kMarkSheetSys];
    lpWorkA = &StdSurface[kWork68];
    lpWorkB = &StdSurface[kWork70];
    lpWorkC = &StdSurface[kWork67];
  }
}

void DrawGraphicIcon(DDSURFACEDATA* dst, int x, int y, int kind, int cell, int sub) {
  cDrawSrc src;
  src.Set(0, kind, cell, kind == 1 || kind == 4 ? sub : 0, nullptr, 0);
  if (!src.lpDraw) return;
  DDBltStretch(dst, x, y, 16, 16, src.lpDraw, src.nX, src.nY, 32 * src.nSize, 32 * src.nSize, 1);
}
