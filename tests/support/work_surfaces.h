// The standard surfaces of a display just made, as start-up leaves them: the mirror pictures linked,
// the palette shown, magenta transparent, the four work surfaces loaded and the character image set
// chosen. Call it through ASSERT_NO_FATAL_FAILURE.
#pragma once

#include <gtest/gtest.h>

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
