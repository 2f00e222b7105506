// Where the picture of an object comes from: the sheet (block, character, shot, item sheets or the
// character's own bitmaps), its mirrored copy and the cell's corner, and the choice between the two
// sets of picture surfaces that object drawing uses.
#pragma once
#include <cstdint>

#include "draw/surface_records.h"

class cGameObj;

class cDrawSrc {
 public:
  // mode 1 follows obj's facing and adds frameRow to the row; kind 0 blocks, 1 characters, 2 shots,
  // 3 items, 4 the character's own bitmaps.
  void Set(int mode, int kind, int cell, int row, const cGameObj* obj, int frameRow);

  DDSURFACEDATA* lpSrc[2] = {};     // the sheet in the first and the second image set
  DDSURFACEDATA* lpMirror[2] = {};  // its mirrored copy in both sets
  DDSURFACEDATA* lpDraw = nullptr;  // the pair chosen for drawing
  DDSURFACEDATA* lpDrawMirror = nullptr;
  std::int32_t bMultiSize = 0;  // own bitmap with large cells
  std::int32_t nSize = 1;       // their size factor
  std::int32_t nX = 0;          // the cell's corner in the sheet
  std::int32_t nY = 0;
  std::int32_t bBlend = 0;  // drawn with the blend (the invincible colour)
  DDBLENDPARAM blend{0xFFFFFFFF, 4};
};

// Object drawing takes its pictures from the first image set (video memory) rather than the
// second: DirectDraw with "DD_VideoStretch" on.
bool UseFirstImageSet();

// The surfaces object drawing uses: the mark sheet and the work surfaces of the zoom effect.
extern DDSURFACEDATA* lpMarkSheet;
extern DDSURFACEDATA* lpWorkA;
extern DDSURFACEDATA* lpWorkB;
extern DDSURFACEDATA* lpWorkC;
// Makes the choice of the image set once for those pointers (the play scene's Init).
void SelectImageSet();

// A cell of the same sheets at half size (16 x 16).
void DrawGraphicIcon(DDSURFACEDATA* dst, int x, int y, int kind, int cell, int sub);
