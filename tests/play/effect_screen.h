// A 640 x 480 screen in a display personality, its standard surfaces, a play scene with one
// protagonist and an effect database the test fills: what the screen effect tests play effects on.
// Whatever the test did, the end puts the display, the scene and the database back.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/standard_surfaces.h"
#include "platform/frame_presenter.h"
#include "platform/messages.h"
#include "platform/raster_device.h"
#include "play/play_scene.h"
#include "support/effect_db_fixture.h"
#include "support/temp_dir.h"
#include "support/work_surfaces.h"

struct EffectScreen : EffectDb {
  // Call with ASSERT_NO_FATAL_FAILURE.
  void OpenScreen(int direct3D, int bpp) {
    dir = std::make_unique<TempDir>();
    StartFreshReport();
    plat::ResetClosePostCount();
    std::memset(StdSurface, 0, sizeof StdSurface);
    BuildStdSurfaceInfo(StdSurfaceInfo);
    plat::GetRasterDevice().caps = plat::RasterCaps{};
    for (int i = 0; i < 256; ++i) SrcPalette[i] = PALETTEENTRY{static_cast<BYTE>(i), 0, 0xFF, 0};
    SrcPalette[16] = PALETTEENTRY{3, 5, 0xF0, 0};
    ASSERT_TRUE(
        DDInit(direct3D, nullptr, 640, 480, bpp, 0, 1, 1, 60, 0, StdSurface, StdSurfaceInfo, STD_SURFACE_COUNT, 0));
    ASSERT_NO_FATAL_FAILURE(PrepareStdSurfaces());
    Database.Reset();
    scene = new cPlayScene();
    lpPlayScene = scene;
    scene->vecPlayer.resize(1);
  }
  void CloseScreen() {
    EXPECT_EQ(plat::ClosePostCount(), 0) << "no bad index on the way";
    lpPlayScene = nullptr;
    delete scene;
    scene = nullptr;
    DDReleaseSurfaceVector(EffectSurfaces);
    ReleaseStdSurfaces();
    DDRelease();
    plat::GetRasterDevice() = plat::RasterDevice{};
    plat::ClearFramePresenters();
    Restore();
    dir.reset();
  }

  std::unique_ptr<TempDir> dir;
  cPlayScene* scene = nullptr;
};
