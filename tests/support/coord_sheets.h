// Standard surfaces for drawing tests whose every pixel holds its own coordinates, so that a pixel
// of the back buffer tells where it came from. Mixed into a fixture, whose TearDown releases them
// before the drawing device goes.
#pragma once
#include <cstdint>
#include <vector>

#include "draw/dd_blit.h"
#include "draw/dd_surfaces.h"
#include "draw/standard_surfaces.h"

class CoordSheets {
 protected:
  // Pixel value of a coordinate sheet: the tag, x in bits 12..22 and y in bits 0..11.
  static std::uint32_t Coords(int x, int y, std::uint32_t tag = 0) {
    return tag | (static_cast<std::uint32_t>(x) << 12) | static_cast<std::uint32_t>(y);
  }
  // Makes standard surface `index` with every pixel showing its coordinates (opaque).
  DDSURFACEDATA& Sheet(int index, int w, int h, std::uint32_t tag = 0) {
    DDSURFACEDATA& sd = StdSurface[index];
    DDReleaseSurface(&sd);
    EXPECT_TRUE(DDCreateSurface(&sd, w, h, 1, 0, 0, 0, 0));
    plat::RasterSurface* s = DDRasterOf(&sd);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) s->Put(x, y, 0xFF000000u | Coords(x, y, tag));
    made.push_back(index);
    return sd;
  }
  void ReleaseSheets() {
    for (int i : made) DDReleaseSurface(&StdSurface[i]);
    made.clear();
  }
  static std::uint32_t Back(int x, int y) { return DDRasterOf(&BackBuffer)->Get(x, y) & 0x00FFFFFFu; }

  std::vector<int> made;  // standard surfaces made by the test
};
