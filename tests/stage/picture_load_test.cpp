// The picture command with a drawing device: the picture's file becomes a surface of its size in
// the picture surface list, at the place of the picture it replaces.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "command_fixture.h"
#include "draw/dd_device.h"
#include "draw/dd_surfaces.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "platform/raster_device.h"
#include "shell/globals.h"
#include "stage/command_impl.h"
#include "support/byte_builder.h"
#include "support/temp_dir.h"
#include "support/work_surfaces.h"

namespace {

// A 24-bit bottom-up bitmap of one colour.
std::string Bmp24(int w, int h) {
  const int stride = (w * 3 + 3) & ~3;
  const std::uint32_t size = static_cast<std::uint32_t>(stride * h);
  ByteBuilder b;
  b.U8('B').U8('M').U32(54 + size).U32(0).U32(54);
  b.U32(40).I32(w).I32(h).I16(1).I16(24).U32(0).U32(size).I32(2835).I32(2835).U32(0).U32(0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) b.U8(0x20).U8(0x40).U8(0x80);
    for (int x = w * 3; x < stride; ++x) b.U8(0);
  }
  return b.bytes;
}

class PictureLoad : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    dir = std::make_unique<TempDir>();
    dir->Write("bmp/wide.bmp", Bmp24(48, 20));
    dir->Write("bmp/tall.bmp", Bmp24(10, 30));
    std::memset(StdSurface, 0, sizeof StdSurface);
    BuildStdSurfaceInfo(StdSurfaceInfo);
    plat::GetRasterDevice().caps = plat::RasterCaps{};
    ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, StdSurface, StdSurfaceInfo, STD_SURFACE_COUNT, 0));
    Database.m_Picture.resize(3);
    Database.m_Picture[1].strFile = "bmp\\wide.bmp";
    Database.m_Picture[2].strFile = "bmp\\tall.bmp";
  }
  void TearDown() override {
    ClearSurfaceLists();
    ReleaseStdSurfaces();
    DDRelease();
    plat::GetRasterDevice() = plat::RasterDevice{};
    dir.reset();
    CommandFixture::TearDown();
  }
  std::unique_ptr<TempDir> dir;
};

TEST_F(PictureLoad, ShownPicturesKeepTheirPlaces) {
  cEdCmd first = PicCmd(1, 1, 5);
  cEdCmd second = PicCmd(1, 1, 6);
  CmdPictureRun(Player(), first);
  CmdPictureRun(Player(), second);
  ASSERT_EQ(PictureSurfaces.size(), 2u);
  ASSERT_EQ(PictureInfos.size(), 2u);
  ASSERT_EQ(scene->lstPicture.size(), 2u);
  EXPECT_EQ(PictureSurfaces.front().nWidth, 48);
  EXPECT_EQ(PictureSurfaces.front().nHeight, 20);
  EXPECT_STREQ(PictureInfos.front().szName, "bmp\\wide.bmp");
  EXPECT_EQ(PictureInfos.front().bColorKey, 1);
  EXPECT_EQ(plat::ClosePostCount(), 0);

  // The first one is replaced by a picture of another size: the new surface takes its place.
  scene->lstPicture.front().bHasId = 1;
  scene->lstPicture.front().nPicId = 5;
  std::next(scene->lstPicture.begin())->bHasId = 1;
  std::next(scene->lstPicture.begin())->nPicId = 6;
  cEdCmd replace = PicCmd(2, 1, 5);
  CmdPictureRun(Player(), replace);
  ASSERT_EQ(PictureSurfaces.size(), 2u);
  EXPECT_EQ(PictureSurfaces.front().nWidth, 10);
  EXPECT_EQ(PictureSurfaces.front().nHeight, 30);
  EXPECT_STREQ(PictureInfos.front().szName, "bmp\\tall.bmp");
  EXPECT_EQ(PictureSurfaces.back().nWidth, 48);
  EXPECT_EQ(scene->lstPicture.back().nPicId, 6);
}

TEST_F(PictureLoad, AWaitingPictureIsTakenOffAfterItsWait) {
  cEdCmd shown = PicCmd(1, 0, 0);
  CmdPictureRun(Player(), shown);
  cEdCmd waiting = PicCmd(2, 0, 0);
  waiting.Params[8] = 1;   // until the stage ends: no wait request of its own
  waiting.Params[10] = 1;  // the game waits
  // The wait left over ends in its first frame, before anything is drawn.
  scene->GameWait.Set(3, 0, 0, 0);
  const bool wasActive = bActive.load();
  bActive = true;
  CmdPictureRun(Player(), waiting);
  bActive = wasActive;
  ASSERT_EQ(PictureSurfaces.size(), 1u);
  EXPECT_EQ(PictureSurfaces.front().nWidth, 48) << "the picture shown before stays";
  EXPECT_EQ(scene->lstPicture.size(), 1u);
  EXPECT_EQ(PictureInfos.size(), 1u);
}

}  // namespace
