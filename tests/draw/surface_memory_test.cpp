// Every surface takes the device's memory, and a surface that does not fit in what is left is one
// that cannot be made: under Direct3D a render target falls back to a texture in system memory (it
// needs no system copy there), and when that does not fit either the program ends after the advice
// box (once: the program is ending); under DirectDraw the creation fails with the memory it asked for
// named. Memory given back by a released surface is there for the next.

#include <cstdio>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/raster_device.h"
#include "platform/surface_memory.h"
#include "support/picture_writers.h"
#include "support/temp_dir.h"

namespace surface_memory_test {

constexpr const char* kAdvice = "advice for a texture that cannot be made";

class SurfaceMemory : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    if (lpDTCon) lpDTCon->strTexErrMsg = kAdvice;
    plat::ClearMessageBoxLog();
    plat::ResetClosePostCount();
  }
  void TearDown() override {
    for (DDSURFACEDATA& sd : made) DDReleaseSurface(&sd);
    plat::GetRasterDevice().caps.nSurfaceMemory = plat::RasterCaps{}.nSurfaceMemory;
    DrawTest::TearDown();
  }
  // Bytes of one pixel: the textures' format under Direct3D (A8R8G8B8 at 32 bits, A1R5G5B5 at
  // 16), the display's depth under DirectDraw.
  int PixelBytes() const {
    switch (P()) {
      case plat::RasterPersonality::Direct3D32:
      case plat::RasterPersonality::DirectDraw32: return 4;
      case plat::RasterPersonality::DirectDraw8: return 1;
      default: return 2;
    }
  }
  // Leaves that many bytes of the device's memory free.
  static void LeaveFree(std::uint64_t bytes) {
    plat::GetRasterDevice().caps.nSurfaceMemory = plat::SurfaceBytesInUse() + bytes;
  }
  static bool Reported(const std::string& line) { return ReadReport().find(line) != std::string::npos; }
  // The advice box and the close that end the program when a texture cannot be made.
  static bool EndedWithTheAdvice() {
    const auto boxes = plat::GetMessageBoxLog();
    return boxes.size() == 1 && boxes[0].text == kAdvice && plat::ClosePostCount() == 1;
  }
  // Whether a surface can be drawn on and drawn from: a fill of colour 77 reaches the back buffer.
  bool Usable(DDSURFACEDATA* sd) {
    DDFillRect(sd, 0, 0, 4, 4, 77);
    ClearBack(1);
    DDBlt(&BackBuffer, 10, 10, 4, 4, sd, 0, 0, 0);
    return Shows(&BackBuffer, 12, 12, 77);
  }
  DDSURFACEDATA made[4] = {};
  static constexpr int kSide = 128;
};

TEST_P(SurfaceMemory, EmptySurfacesShareTheDevicesMemory) {
  const std::uint64_t one = static_cast<std::uint64_t>(kSide) * kSide * PixelBytes();
  LeaveFree(3 * one);
  DDSURFACEDATA &a = made[0], &b = made[1], &c = made[2], &d = made[3];
  if (IsD3D()) {
    // A render target keeps a system copy of the same size: it takes two of the three.
    ASSERT_TRUE(DDCreateSurface(&a, kSide, kSide, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    EXPECT_EQ(a.lpDT->bRenderTarget, 1);
    EXPECT_FALSE(Reported("VRAM不足"));
    // The second does not fit as a render target, but as a texture in system memory.
    ASSERT_TRUE(DDCreateSurface(&b, kSide, kSide, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    EXPECT_EQ(b.lpDT->bRenderTarget, 0);
    EXPECT_EQ(b.lpDT->nDTMemType, DTMEMORYTYPE_SYSTEM);
    EXPECT_TRUE(Reported("VRAM不足のためシステムメモリにテクスチャを作成します。(空)"));
    EXPECT_TRUE(Usable(&b));
    EXPECT_EQ(plat::ClosePostCount(), 0);
    // Nothing is left for a third.
    EXPECT_FALSE(DDCreateSurface(&c, kSide, kSide, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    EXPECT_TRUE(Reported("D3DXCreateTexture Err hr = 8007000e"));
    EXPECT_TRUE(EndedWithTheAdvice());
    EXPECT_EQ(DDRasterOf(&c), nullptr);
    // One that fails while the program ends (a surface made on every tick) shows no second box.
    EXPECT_FALSE(DDCreateSurface(&c, kSide, kSide, 1, 0, DTMEMORYTYPE_SYSTEM, 0, 0));
    EXPECT_EQ(plat::GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(plat::ClosePostCount(), 2);
    // Released memory serves the next render target.
    DDReleaseSurface(&a);
    ASSERT_TRUE(DDCreateSurface(&d, kSide, kSide, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    EXPECT_EQ(d.lpDT->bRenderTarget, 1);
    EXPECT_TRUE(Usable(&d));
  } else {
    ASSERT_TRUE(DDCreateSurface(&a, kSide, kSide, 1, 0, 0, 0, 0));
    ASSERT_TRUE(DDCreateSurface(&b, kSide, kSide, 1, 1, 0, 0, 0));
    ASSERT_TRUE(DDCreateSurface(&c, kSide, kSide, 1, 0, 0, 0, 0));
    EXPECT_TRUE(Usable(&c));
    // Video memory runs out, and system memory with it; one asked in system memory says so.
    EXPECT_FALSE(DDCreateSurface(&d, kSide, kSide, 1, 0, 0, 0, 0));
    EXPECT_TRUE(Reported("CreateSurface Video -> System Err"));
    EXPECT_FALSE(DDCreateSurface(&d, kSide, kSide, 1, 1, 0, 0, 0));
    EXPECT_TRUE(Reported("CreateSurface System Err"));
    EXPECT_EQ(DDRasterOf(&d), nullptr);
    DDReleaseSurface(&b);
    ASSERT_TRUE(DDCreateSurface(&d, kSide, kSide, 1, 0, 0, 0, 0));
    EXPECT_TRUE(Usable(&d));
    // A surface larger than the device makes at all fails in the same words.
    StartFreshReport();
    EXPECT_FALSE(DDCreateSurface(&made[1], 9000, 9000, 1, 0, 0, 0, 0));
    EXPECT_TRUE(Reported("CreateSurface Video -> System Err")) << ReadReport();
    EXPECT_FALSE(Reported("CreateSurface System Err")) << "system memory was not asked for";
  }
}

TEST_P(SurfaceMemory, PicturesThatDoNotFitAreNotMade) {
  m_dir->Write("big.bmp", MakeBmp8(kSide, kSide, [](int x, int y) { return SheetIndex(x % kSheetW, y % kSheetH); }));
  const std::uint64_t one = static_cast<std::uint64_t>(kSide) * kSide * PixelBytes();
  LeaveFree(one - 1);
  const int code = LoadFile(&made[0], "big.bmp");
  EXPECT_EQ(DDRasterOf(&made[0]), nullptr);
  if (IsD3D()) {
    // The managed texture does not fit, and neither does one in system memory.
    EXPECT_EQ(static_cast<unsigned>(code), 0x8007000Eu);
    EXPECT_TRUE(Reported("VRAM不足のためシステムメモリにテクスチャを作成します。(big.bmp)"));
    EXPECT_TRUE(Reported("D3DXCreateTextureFromFileEx Err 8007000e big.bmp"));
    EXPECT_TRUE(EndedWithTheAdvice());
  } else {
    EXPECT_EQ(code, CREATESURFACE_ERR);
    EXPECT_TRUE(Reported("CreateSurface Video -> System Err"));
  }
  // Exactly its size left: it is made, with the picture's pixels.
  DDReleaseSurface(&made[0]);
  LeaveFree(one);
  ASSERT_EQ(LoadFile(&made[0], "big.bmp"), 0);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kSide - 1, kSide - 1}, std::pair{37, 90}})
    EXPECT_EQ(SheetAt(&made[0], x, y), SheetIndex(x % kSheetW, y % kSheetH)) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(AllPersonalities, SurfaceMemory, ::testing::ValuesIn(kPersonalities), PersonalityName);

// The texture loader also reads PNG files. An interlaced one has whole rows only after its last pass,
// so it is decoded into a buffer of the whole picture beside its texture: when that does not fit, the
// texture is one that cannot be made, not a damaged file.
using DecodingMemory = SurfaceMemory;

// An interlaced PNG of the coordinate sheet's colours, repeated.
void WriteInterlacedSheet(const std::string& path, int w, int h) {
  ASSERT_TRUE(WriteRgbPng(path, w, h, true,
                          [](int x, int y) { return TestColor(SheetIndex(x % kSheetW, y % kSheetH)); }));
}

TEST_P(DecodingMemory, AnInterlacedPictureWithoutRoomToDecodeIsATextureThatCannotBeMade) {
  WriteInterlacedSheet(m_dir->Path() + "/i.png", kSide, kSide);
  const std::uint64_t texture = static_cast<std::uint64_t>(kSide) * kSide * PixelBytes();
  const std::uint64_t decoding = static_cast<std::uint64_t>(kSide) * kSide * 4;
  LeaveFree(texture + decoding - 1);
  const int code = LoadFile(&made[0], "i.png");
  EXPECT_EQ(static_cast<unsigned>(code), 0x8007000Eu);
  EXPECT_EQ(DDRasterOf(&made[0]), nullptr);
  EXPECT_FALSE(Reported("LoadImage Err")) << "want of memory said as a damaged file";
  EXPECT_TRUE(Reported("VRAM不足のためシステムメモリにテクスチャを作成します。(i.png)"));
  EXPECT_TRUE(Reported("D3DXCreateTextureFromFileEx Err 8007000e i.png"));
  EXPECT_TRUE(EndedWithTheAdvice());
  // With room for both it is made, with the picture's pixels.
  DDReleaseSurface(&made[0]);
  LeaveFree(texture + decoding);
  ASSERT_EQ(LoadFile(&made[0], "i.png"), 0);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kSide - 1, kSide - 1}, std::pair{37, 90}})
    EXPECT_EQ(SheetAt(&made[0], x, y), SheetIndex(x % kSheetW, y % kSheetH)) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Direct3D, DecodingMemory,
                         ::testing::Values(kPersonalities[0], kPersonalities[1], kPersonalities[2]), PersonalityName);

}  // namespace surface_memory_test
