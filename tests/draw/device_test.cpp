/*
 * Checks how the device is set up and torn down under each drawing personality, and how it behaves
 * when the hardware is unsuitable. The DrawTest cases start on a finished device and compare
 * formats, controllers and the transparent colour per personality. The DeviceSetUp cases start
 * from a default raster device, adjust its capabilities and then call Init themselves, because
 * refusals and fallbacks are decided there. Results are read from globals such as lpDTCon, lpDDCon
 * and BackBuffer and from the report text, so every case has to leave them released or reset.
 */
#include "draw_fixture.h"
#include "platform/clock.h"
#include "platform/cursor.h"
#include "platform/message_box.h"
#include "shell/log.h"

TEST_P(DrawTest, SetUpChoosesTheFormatsOfThePersonality) {
  // Direct3D textures need an alpha channel for clear texels, so their format can differ from the
  // back buffer's: full screen at 16 bits pairs R5G6B5 with A1R5G5B5. DirectDraw keys on a pixel
  // value and uses one format for both.
  struct Want {
    plat::RasterFormat back;
    plat::RasterFormat texture;
  };
  Want w{};
  switch (P()) {
    case plat::RasterPersonality::Direct3D32: w = {plat::RasterFormat::X8R8G8B8, plat::RasterFormat::A8R8G8B8}; break;
    case plat::RasterPersonality::Direct3D16Window:
      w = {plat::RasterFormat::A1R5G5B5, plat::RasterFormat::A1R5G5B5};
      break;
    case plat::RasterPersonality::Direct3D16FullScreen:
      w = {plat::RasterFormat::R5G6B5, plat::RasterFormat::A1R5G5B5};
      break;
    case plat::RasterPersonality::DirectDraw8: w = {plat::RasterFormat::P8, plat::RasterFormat::P8}; break;
    case plat::RasterPersonality::DirectDraw16: w = {plat::RasterFormat::R5G6B5, plat::RasterFormat::R5G6B5}; break;
    case plat::RasterPersonality::DirectDraw32: w = {plat::RasterFormat::X8R8G8B8, plat::RasterFormat::X8R8G8B8}; break;
  }
  ASSERT_NE(DDRasterOf(&BackBuffer), nullptr);
  EXPECT_EQ(DDRasterOf(&BackBuffer)->Format(), w.back);
  DDSURFACEDATA sd{};
  ASSERT_TRUE(DDCreateSurface(&sd, 10, 10, 1, 0, 0, 0, 0));
  EXPECT_EQ(DDRasterOf(&sd)->Format(), w.texture);
  // Exactly one controller exists at a time: lpDTCon for Direct3D, lpDDCon for DirectDraw.
  EXPECT_EQ(lpDTCon != nullptr, IsD3D());
  EXPECT_EQ(lpDDCon != nullptr, !IsD3D());
  if (IsD3D()) {
    EXPECT_STREQ(sd.szName, "OffScreen");
    EXPECT_STREQ(sd.szFileName, "E");
    EXPECT_STREQ(VirBackBuffer.szName, "VirBackBuffer");
    EXPECT_STREQ(WorkSD.szName, "WorkSD");
    EXPECT_EQ(BackBuffer.lpDT->nIndex, 0);
    EXPECT_EQ(sd.lpDT->nIndex, 3);  // after VirBackBuffer (1) and WorkSD (2)
  } else if (P() == plat::RasterPersonality::DirectDraw16) {
    // R5G6B5 puts red above 6 green and 5 blue bits, hence the shift of 11, and 6 bits of green
    // give the mask 0x3F.
    EXPECT_EQ(SurfacePixelFormat.nShiftR, 11);
    EXPECT_EQ(SurfacePixelFormat.nMaskG, 0x3F);
  }
  DDReleaseSurface(&sd);
  EXPECT_EQ(sd.lpDT, nullptr);
  EXPECT_EQ(sd.lpDD, nullptr);
  DDRelease();
  EXPECT_EQ(lpDTCon, nullptr);
  EXPECT_EQ(lpDDCon, nullptr);
}

TEST_P(DrawTest, TransparentColourGivesEachDepthItsPixel) {
  DDSetTransmit(0x10, 0x20, 0x30);
  switch (P()) {
    case plat::RasterPersonality::Direct3D32:
    case plat::RasterPersonality::Direct3D16Window:
    case plat::RasterPersonality::Direct3D16FullScreen:
      EXPECT_EQ(lpDTCon->dwClearColor, 0xFF102030u);
      EXPECT_EQ(PalNumToRGB(0), 0u);  // number 0 is a clear texel
      EXPECT_EQ(PalNumToRGB(20), TestColor(20));
      // 16 bits: the key stays the 8-bit colour, never its 5-bit channel values.
      EXPECT_EQ(lpDTCon->rgbTransmit_16.rgbtRed, 0x10);
      EXPECT_EQ(lpDTCon->rgbTransmit_16.rgbtBlue, 0x30);
      break;
    case plat::RasterPersonality::DirectDraw32:
      EXPECT_EQ(dwTransmit, 0x102030u);
      EXPECT_EQ(PalNumToRGB(0), TestColor(0) & 0xFFFFFF);  // the opaque colour of entry 0
      break;
    // Channels are scaled by max / 255 and cut, not shifted: red 16 * 31 / 255 = 1, green 32 * 63
    // / 255 = 7, blue 48 * 31 / 255 = 5. A plain shift would give 2, 8 and 6.
    case plat::RasterPersonality::DirectDraw16: EXPECT_EQ(dwTransmit, (1u << 11) | (7u << 5) | 5u); break;
    case plat::RasterPersonality::DirectDraw8:
      EXPECT_EQ(dwTransmit, static_cast<DWORD>(2));  // nearest palette entry: grey 32
      // With 8 bits a pixel is a palette index, so the number passes through unchanged.
      EXPECT_EQ(PalNumToRGB(77), 77u);
      break;
  }
}

TEST_P(DrawTest, TransparentColourFromThePalettePicture) {
  // Top-left pixel: palette index 40.
  m_dir->Write("pal.bmp", MakeBmp8(16, 24, [](int x, int y) { return x == 0 && y == 0 ? 40 : 16 * (y - 8) + x; }));
  // The key is the colour of the top-left pixel's palette entry; in 8 bits the index itself
  // becomes the key.
  ASSERT_TRUE(DDSetTransmit("pal.bmp"));
  const PALETTEENTRY e = TestPaletteEntry(40);
  EXPECT_EQ(TransmitRGB.rgbtRed, e.peRed);
  EXPECT_EQ(TransmitRGB.rgbtGreen, e.peGreen);
  if (P() == plat::RasterPersonality::DirectDraw8) {
    EXPECT_EQ(dwTransmit, 40u);
  }
  EXPECT_FALSE(DDSetTransmit("missing.bmp"));
}

INSTANTIATE_TEST_SUITE_P(AllPersonalities, DrawTest, ::testing::ValuesIn(kPersonalities), PersonalityName);

// Leaves DDInit to the test, so capabilities can be changed before the device is made. TearDown
// restores the default device, or one test's limits would carry over into the next.
class DeviceSetUp : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::make_unique<TempDir>();
    StartFreshReport();
    plat::GetRasterDevice() = plat::RasterDevice{};
  }
  void TearDown() override {
    // ErrorCodes never calls Init, so DDRelease must also cope with nothing being set up.
    DDRelease();
    plat::GetRasterDevice() = plat::RasterDevice{};
  }
  // d3d chooses Direct3D (1) or DirectDraw (0); vsync fills two of DDInit's arguments. False means
  // the set-up was refused.
  bool Init(int d3d, int bpp, int vsync, int windowed) {
    return DDInit(d3d, nullptr, 640, 480, bpp, vsync, windowed, 1, 60, vsync, nullptr, nullptr, 0, 0);
  }
  std::unique_ptr<TempDir> m_dir;
};

TEST_F(DeviceSetUp, RefusedDepthsAndDrivers) {
  EXPECT_FALSE(Init(1, 24, 0, 1));
  DDRelease();
  EXPECT_FALSE(Init(0, 24, 0, 1));
  DDRelease();
  // Version 8 is too low for DirectX 9; the report message ends with the version found.
  plat::GetRasterDevice().caps.nDdiVersion = 8;
  EXPECT_FALSE(Init(1, 32, 0, 1));
  EXPECT_NE(ReadReport().find("ビデオカードのドライバがDirectX9をサポートしていません！ 8"), std::string::npos);
  EXPECT_EQ(lpDTCon, nullptr);  // failed before a controller was made
}

TEST_F(DeviceSetUp, VSyncIsDroppedWhenTheMonitorIsNotAt60Hz) {
  // A wrong refresh rate is no reason to fail: Init succeeds, but drops the requested sync and
  // presents immediately.
  plat::GetRasterDevice().caps.nRefreshRate = 75;
  ASSERT_TRUE(Init(1, 32, 1, 1));
  EXPECT_EQ(DDDisplay.bVSync, 0);
  EXPECT_EQ(lpDTCon->PresentParams.bPresentImmediate, 1);
  EXPECT_NE(ReadReport().find("リフレッシュレートの変更に失敗しました！垂直同期が無効になります！"), std::string::npos);
}

TEST_F(DeviceSetUp, TextureSizesFitTheDevice) {
  plat::GetRasterDevice().caps.bPow2 = true;
  ASSERT_TRUE(Init(1, 32, 0, 1));
  DDSURFACEDATA sd{};
  ASSERT_TRUE(DDCreateSurface(&sd, 640, 480, 0, 0, 0, 0, 0));
  EXPECT_EQ(sd.nWidth, 640);
  EXPECT_EQ(sd.nHeight, 480);
  // The picture keeps its own size while each texture side grows to the next power of two: 640 to
  // 1024, 480 to 512.
  EXPECT_EQ(sd.nTexWidth, 1024);
  EXPECT_EQ(sd.nTexHeight, 512);
  // The limits are read from the controller at each call, so changing them after Init takes
  // effect. Square textures take the larger side for both.
  lpDTCon->bSquareOnly = 1;
  int w = 640, h = 480;
  DDFitTextureSize(w, h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 1024);
  lpDTCon->Caps.nMaxTextureWidth = 512;
  EXPECT_FALSE(DDCheckTextureSize(1024, 256));
  EXPECT_NE(ReadReport().find("このビデオカードでは横幅512を超える画像はサポートされていません！"), std::string::npos);
  DDReleaseSurface(&sd);
}

TEST_F(DeviceSetUp, ErrorCodes) {
  for (int code : {1, 2, 3, 4, 5, 6, 7, 10, 11, 12}) EXPECT_FALSE(DDErrorText(code)) << code;
  for (int code : {0, 8, 9, 13}) EXPECT_TRUE(DDErrorText(code)) << code;
  // The two functions judge codes differently: 1 passes here although DDErrorText returns false
  // for it, while 8 and 9 fail here although DDErrorText returns true.
  EXPECT_TRUE(DDCheckError(0));
  EXPECT_TRUE(DDCheckError(1));
  EXPECT_FALSE(DDCheckError(4));
  EXPECT_FALSE(DDCheckError(8));
  EXPECT_FALSE(DDCheckError(9));
}

TEST_F(DeviceSetUp, FullScreenBoxesGoThroughDialogMode) {
  ASSERT_TRUE(Init(1, 32, 0, 0));
  plat::ClearMessageBoxLog();
  // The answer is queued before the box opens.
  plat::PushMessageBoxAnswer(plat::IDOK);
  EXPECT_EQ(MesBox("本文", "エラー", plat::MB_OK), 1);
  const auto log = plat::GetMessageBoxLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].caption, "エラー");
  EXPECT_FALSE(plat::GetRasterDevice().dialogBoxMode);  // switched off again
  plat::ClearMessageBoxAnswers();
}

// The mouse pointer: full screen hides it (until the display count is negative), the DirectDraw
// window shows it (until the count is not negative), the Direct3D window leaves it; the dialog mode
// of full screen shows it for the box and hides it again.
TEST_F(DeviceSetUp, ThePointerHidesInFullScreenAndShowsForBoxes) {
  struct Case {
    int d3d, bpp, windowed, countBefore;
    bool shown;
  } cases[] = {
      {1, 32, 1, -1, false}, {1, 32, 0, 1, false}, {1, 16, 0, 0, false},
      {0, 32, 1, -2, true},  {0, 16, 0, 1, false}, {0, 8, 0, 0, false},
  };
  for (const Case& c : cases) {
    plat::ResetCursorForTests();
    // At most one of these loops runs, bringing the display count to countBefore; a positive count
    // needs several hides before the pointer disappears.
    for (int i = 0; i < c.countBefore; ++i) plat::ShowCursor(1);
    for (int i = 0; i > c.countBefore; --i) plat::ShowCursor(0);
    ASSERT_TRUE(Init(c.d3d, c.bpp, 0, c.windowed));
    EXPECT_EQ(plat::IsCursorShown(), c.shown) << c.d3d << " " << c.bpp << " " << c.windowed;
    if (!c.windowed) {
      // ShowCursor returns the new count, so -2 proves it stood at -1 even when it began at 1. The
      // probe changes the count itself, and the next call undoes that.
      EXPECT_EQ(plat::ShowCursor(0), -2) << "hidden with the count at -1";
      plat::ShowCursor(1);
      EXPECT_TRUE(DDDialogMode(1));
      EXPECT_TRUE(plat::IsCursorShown()) << c.d3d << " " << c.bpp;
      EXPECT_TRUE(DDDialogMode(0));
      EXPECT_FALSE(plat::IsCursorShown()) << c.d3d << " " << c.bpp;
    }
    DDRelease();
  }
  plat::ResetCursorForTests();
}

// DirectDraw presents at the display's vertical blank in a window (unless the stage runs faster than
// 60 frames) and when it flips; presenting by blit in full screen does not wait.
TEST_F(DeviceSetUp, DirectDrawWaitsForTheVerticalBlankInAWindowAndWhenFlipping) {
  plat::FakeClock clock;
  clock.now = 5000;
  plat::SetClock(&clock);
  // The last row shows that a fast stage cancels the wait for flipping too, not just in a window.
  struct Case {
    int windowed, bltPresent;
    bool fastStage, waits;
  } cases[] = {
      {1, 1, false, true}, {1, 1, true, false}, {0, 0, false, true}, {0, 1, false, false}, {0, 0, true, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Init(0, 32, 0, c.windowed));
    bBltPresent = c.bltPresent;
    // This first present lines the clock up with a blank, so the two measured ones span whole
    // refreshes.
    PresentFrame(60, c.fastStage);
    const plat::DWORD before = clock.now;
    PresentFrame(60, c.fastStage);
    PresentFrame(60, c.fastStage);
    const plat::DWORD elapsed = clock.now - before;
    if (c.waits) {
      // Two refreshes last 33.3 ms, which whole milliseconds show as 33 or 34 depending on the
      // phase.
      EXPECT_TRUE(elapsed == 33 || elapsed == 34)
          << "two refreshes at 60 Hz: " << elapsed << " ms, case " << c.windowed << c.bltPresent;
    } else {
      EXPECT_EQ(elapsed, 0u) << "case " << c.windowed << c.bltPresent << c.fastStage;
    }
    DDRelease();
  }
  bBltPresent = 0;
  plat::SetClock(nullptr);
}
