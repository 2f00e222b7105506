// A stage fixture with a Direct3D 32-bit drawing device and coordinate sheets made on demand.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/standard_surfaces.h"
#include "records/database.h"
#include "records/system_data.h"
#include "stage/draw_src.h"
#include "stage_fixture.h"
#include "support/coord_sheets.h"

class ObjectDrawFixture : public StageFixture, protected CoordSheets {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    savedSystem = SystemData;
    Database.Reset();
    ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, nullptr, nullptr, 0, 0));
    ClearBack();
  }
  void TearDown() override {
    ReleaseSheets();
    lpMarkSheet = lpWorkA = lpWorkB = lpWorkC = nullptr;
    DDRelease();
    Database.Reset();
    SystemData = savedSystem;
    StageFixture::TearDown();
  }
  // An empty work surface.
  DDSURFACEDATA& Work(int index, int w, int h) {
    DDSURFACEDATA& sd = StdSurface[index];
    DDReleaseSurface(&sd);
    EXPECT_TRUE(DDCreateSurface(&sd, w, h, 1, 0, 0, 0, 0));
    made.push_back(index);
    return sd;
  }
  static void ClearBack() { DDFillSurfaceRGB(&BackBuffer, 0xFF000000u); }
  // The drawn part of the back buffer: first and last column and row that are not black.
  struct Extent {
    int left = -1, top = -1, right = -1, bottom = -1;
  };
  static Extent Drawn() {
    Extent e;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        if (Back(x, y) == 0) continue;
        if (e.left < 0 || x < e.left) e.left = x;
        if (e.top < 0) e.top = y;
        if (x > e.right) e.right = x;
        e.bottom = y;
      }
    return e;
  }

  cSystemData savedSystem;
};
