// The standard surfaces of a display just made, as start-up leaves them: the mirror pictures linked,
// the palette shown, magenta transparent, the four work surfaces loaded and the character image set
// chosen. Call it through ASSERT_NO_FATAL_FAILURE. ReleaseStdSurfaces gives them back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "draw/dd_palette.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/standard_surfaces.h"
#include "stage/draw_src.h"

inline void PrepareStdSurfaces() {
  LinkMirrorSurfaces(StdSurface);
  DDSetDisplayPalette(SrcPalette, 0, 256);
  DDSetTransmit(255, 0, 255);
  const int work[] = {67, 68, 69, 70};
  ASSERT_TRUE(DDLoadSurfaces(StdSurface, work, 4));
  SelectImageSet();
}

// Releases every standard surface and forgets the mirror links as well: a later test in the same
// process that makes a single sheet would otherwise draw through a link to a surface it never made.
inline void ReleaseStdSurfaces() {
  for (DDSURFACEDATA& sd : StdSurface) DDReleaseSurface(&sd);
  std::memset(StdSurface, 0, sizeof StdSurface);
}
