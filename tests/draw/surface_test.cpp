// Surfaces from files, the standard surface table, mirrored sheets, palettes of pictures, and the
// recovery walks.
#include <list>
#include <vector>

#include "draw_fixture.h"
#include "platform/clock.h"
#include "platform/frame_presenter.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/pixel_arithmetic.h"

// Writes small bitmaps into a temporary directory, loads them through the draw layer, blits them
// onto global surfaces such as BackBuffer and reads pixels back to compare them with palette
// numbers. The fixture classes add nothing to DrawTest: they exist so that groups of tests can be
// instantiated for different renderers, and inside a test IsD3D() or P() picks the expectation
// where renderers differ. Back buffer, restore list, frame timer and clock are global, so tests
// clear the buffer before drawing, release what they load and put hooks back.
class SurfaceTest : public DrawTest {};

TEST_P(SurfaceTest, MirroredEntriesReadTheirCellsBackwardsWithoutTouchingTheSheet) {
  // Two 16-wide cells; pixel (x, y) has its own colour.
  m_dir->Write("bmp/Shot.bmp", MakeBmp8(32, 2, [](int x, int y) { return 16 + (x % 16) + 16 * (2 * y + x / 16); }));
  const int idx[] = {20, 21};
  ASSERT_TRUE(DDLoadSurfaces(m_std, idx, 2));
  EXPECT_EQ(m_std[21].nWidth, 32);
  ClearBack(1);
  // Mirroring works inside the 16-pixel cell, not across the sheet. Column 0 of row 1 must show
  // sheet pixel (31, 1), which is 16 + 15 + 16 * 3 = 79; a sheet reversed as a whole would deliver
  // the first cell here, with 16 * 2 in place of 16 * 3.
  DDBlt(&BackBuffer, 0, 0, 16, 2, &m_std[21], 16, 0, 0);   // mirrored second cell
  DDBlt(&BackBuffer, 0, 10, 16, 2, &m_std[20], 16, 0, 0);  // the sheet itself, unchanged
  // Asking for the left 8 columns of a mirrored cell must fetch the right 8 of the stored one:
  // column 0 shows sheet column 15, column 7 shows sheet column 8.
  DDBlt(&BackBuffer, 0, 20, 8, 1, &m_std[21], 0, 1, 0);    // half a cell: its mirrored left half
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(SheetAt(&BackBuffer, i, 1), 16 + (15 - i) + 16 * 3) << i;
    EXPECT_EQ(SheetAt(&BackBuffer, i, 11), 16 + i + 16 * 3) << i;
  }
  for (int i = 0; i < 8; ++i) EXPECT_EQ(SheetAt(&BackBuffer, i, 20), 16 + (15 - i) + 16 * 2) << i;
  if (IsD3D()) {
    EXPECT_EQ(m_std[21].lpDT->lpSurface, nullptr);  // an alias owns no texture
    DDReleaseSurface(&m_std[21]);                   // and releasing it leaves the sheet intact
    DDBlt(&BackBuffer, 0, 30, 16, 1, &m_std[20], 0, 0, 0);
    EXPECT_EQ(SheetAt(&BackBuffer, 3, 30), 16 + 3);
  }
}

TEST_P(SurfaceTest, LoadingTheTableSkipsOnlyEntriesThatMayFail) {
  m_dir->Write("bmp/Character1.bmp", MakeBmp8(4, 4, [](int, int) { return 20; }));
  // The message box log is global, so it is emptied first; otherwise a box from earlier code would
  // break both the empty check and the count of one below.
  plat::ClearMessageBoxLog();
  const int ok[] = {4, 6, 63};  // Character2 is missing but may fail; 63 is empty
  EXPECT_TRUE(DDLoadSurfaces(m_std, ok, 3));
  EXPECT_EQ(m_std[63].nWidth, 256);
  EXPECT_EQ(m_std[63].nHeight, 960);
  EXPECT_TRUE(plat::GetMessageBoxLog().empty());
  // Entry 4 has its picture, so the single message can only come from entry 2, whose absence makes
  // the whole call fail.
  const int bad[] = {2, 4};
  EXPECT_FALSE(DDLoadSurfaces(m_std, bad, 2));
  const auto log = plat::GetMessageBoxLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].text, "bmp\\Block.bmp の読み込みに失敗！");
}

TEST_P(SurfaceTest, ColourTableEntriesThatAreMissingAreBlack) {
  // The colour table is cut to 20 entries: index 17 lies inside it, index 100 beyond it. Renderers
  // that translate indices to colours must therefore find black for 100, while 17 keeps its
  // colour.
  m_dir->Write("short.bmp", MakeBmp8(
                                2, 1, [](int x, int) { return x == 0 ? 100 : 17; }, false, 20));
  DDSURFACEDATA sd{};
  ASSERT_EQ(LoadFile(&sd, "short.bmp"), 0);
  if (P() == plat::RasterPersonality::DirectDraw8) {
    EXPECT_EQ(DDRasterOf(&sd)->Get(0, 0), 100u);  // indices are the display palette's
  } else {
    EXPECT_EQ(ColorAt(&sd, 0, 0) & 0xFFFFFF, 0u);
  }
  EXPECT_EQ(SheetAt(&sd, 1, 0), 17);
  DDReleaseSurface(&sd);
}

TEST_P(SurfaceTest, TrueColourPicturesIn8BitTakeTheNearestPaletteEntry) {
  m_dir->Write("rgb.bmp", MakeBmp24(2, 1, [](int x, int) { return (x ? TestColor(77) : TestColor(0)) & 0xFFFFFF; }));
  DDSURFACEDATA sd{};
  ASSERT_EQ(LoadFile(&sd, "rgb.bmp"), 0);
  EXPECT_EQ(SheetAt(&sd, 1, 0), 77);
  if (P() == plat::RasterPersonality::DirectDraw8) {
    EXPECT_EQ(DDRasterOf(&sd)->Get(1, 0), 77u);
    // Pixel 0 was written as the RGB value of palette entry 0 and has to land on the key, so a
    // true-colour picture can still hold transparent areas.
    EXPECT_EQ(DDRasterOf(&sd)->Get(0, 0), dwTransmit);
  }
  DDReleaseSurface(&sd);
}

TEST_P(SurfaceTest, PaletteFromThePalettePicture) {
  // 16 × 24: the 256 colours in the block at (0, 8), entry 16r + c at row 8 + r, column c.
  m_dir->Write("pal.bmp", MakeBmp24(16, 24, [](int x, int y) -> std::uint32_t {
                 if (y < 8) return 0x000000;
                 return TestColor(16 * (y - 8) + x) & 0xFFFFFF;
               }));
  PALETTEENTRY pal[256] = {};
  // The call succeeds under each renderer, even under DirectDraw8, where the picture supplies no
  // entries. Success alone therefore does not mean that the palette was filled.
  ASSERT_TRUE(DDLoadPaletteFromFile(pal, "pal.bmp", 0));
  // Entry 77 is 16 * 4 + 13, so it is read from column 13 of row 8 + 4 = 12. A mix-up of rows and
  // columns or a forgotten offset of 8 rows would hit another colour.
  const PALETTEENTRY want = TestPaletteEntry(77);
  switch (P()) {
    case plat::RasterPersonality::DirectDraw8: EXPECT_EQ(pal[77].peRed, 0); break;  // 24-bit pictures give no palette
    case plat::RasterPersonality::DirectDraw16:
      EXPECT_EQ(pal[77].peRed, plat::NarrowChannel(want.peRed, 31));
      EXPECT_EQ(pal[77].peGreen, plat::NarrowChannel(want.peGreen, 63));
      break;
    default:
      // The tolerance of 8 is about one step of a 5-bit channel (255 / 31 is roughly 8.2), which
      // leaves room for colours that went through a 16-bit format.
      EXPECT_NEAR(pal[77].peRed, want.peRed, 8);
      EXPECT_NEAR(pal[77].peGreen, want.peGreen, 8);
      EXPECT_NEAR(pal[77].peBlue, want.peBlue, 8);
  }
  EXPECT_FALSE(DDLoadPaletteFromFile(pal, "missing.bmp", 0));
}


TEST_P(SurfaceTest, KeysAreReplacedAtLoadUnderDirect3DAndComparedUnderDirectDraw) {
  m_dir->Write("k.bmp", MakeBmp8(2, 1, [](int x, int) { return x == 0 ? 0 : 30; }));
  DDSURFACEDATA sd{};
  ASSERT_EQ(LoadFile(&sd, "k.bmp"), 0);
  if (IsD3D()) {
    // Direct3D has no key to compare at draw time, so transparency must already sit in the texel;
    // the ordinary colour next to it must not become zero, or it would vanish too.
    EXPECT_EQ(DDRasterOf(&sd)->Get(0, 0), 0u);  // a clear texel
    EXPECT_NE(DDRasterOf(&sd)->Get(1, 0), 0u);
  } else {
    EXPECT_EQ(DDRasterOf(&sd)->Get(0, 0), dwTransmit);  // the key value, compared when blitting
    EXPECT_TRUE(DDRasterOf(&sd)->bSrcColorKey);
    EXPECT_EQ(DDRasterOf(&sd)->dwSrcColorKey, dwTransmit);
  }
  DDReleaseSurface(&sd);
}

TEST_P(SurfaceTest, PicturesWithoutColourKeyDrawEveryPixel) {
  m_dir->Write("nk.bmp", MakeBmp8(2, 1, [](int x, int) { return x == 0 ? 0 : 30; }));
  DDSURFACEDATA sd{};
  ASSERT_EQ(LoadFile(&sd, "nk.bmp", 0), 0);
  ClearBack(1);
  // The last argument is the same 1 that keyed blits use, so under DirectDraw it is the missing
  // key of the surface itself that makes pixel 0 get copied.
  DDBlt(&BackBuffer, 0, 0, 2, 1, &sd, 0, 0, 1);
  EXPECT_TRUE(Shows(&BackBuffer, 1, 0, 30));
  // Direct3D's texture loader still clears the transparent colour; DirectDraw copies it.
  EXPECT_TRUE(Shows(&BackBuffer, 0, 0, IsD3D() ? 1 : 0));
  DDReleaseSurface(&sd);
}

TEST_P(SurfaceTest, FillingWithNumberZeroMakesAnAreaTransparentAgain) {
  // An empty keyed work surface (render target under Direct3D): paint it, clear a part with 0.
  DDSURFACEDATA work{};
  ASSERT_TRUE(DDCreateSurface(&work, 8, 8, 1, 0, 0, 0, 0));
  DDFillSurface(&work, 30);
  // Number 0 has to be stored as transparent, not as an opaque colour. Columns 0 to 3 then let the
  // back buffer's 1 through, and columns 4 to 7 keep 30.
  DDFillRect(&work, 0, 0, 4, 8, 0);
  ClearBack(1);
  DDBlt(&BackBuffer, 0, 0, 8, 8, &work, 0, 0, 1);
  EXPECT_TRUE(Shows(&BackBuffer, 1, 1, 1));
  EXPECT_TRUE(Shows(&BackBuffer, 5, 1, 30));
  DDReleaseSurface(&work);
}

TEST_P(SurfaceTest, ListAndVectorHelpers) {
  std::list<DDSURFACEDATA> surfaces;
  std::list<DDSURFACEINFO> infos;
  ASSERT_TRUE(DDAddSurfaceToList(surfaces, infos, 4, 4, 1, 0, 0, 0));
  ASSERT_TRUE(DDAddSurfaceToList(surfaces, infos, 5, 5, 1, 0, 0, 0));
  // Widths run 4, 5 after the two additions, 6, 4, 5 after this insertion and 6, 4, 5, 7 after the
  // next. Surfaces and infos are parallel lists, so each operation must change both at the same
  // position.
  ASSERT_TRUE(DDInsertSurfaceToList(surfaces, infos, -3, 6, 6, 0, 1, 0, 0));  // below 0: at the front
  ASSERT_TRUE(DDInsertSurfaceToList(surfaces, infos, 99, 7, 7, 1, 0, 0, 0));  // past the end: appended
  ASSERT_EQ(surfaces.size(), 4u);
  ASSERT_EQ(infos.size(), 4u);
  EXPECT_EQ(surfaces.front().nWidth, 6);
  EXPECT_EQ(infos.front().nSysMem, 1);
  EXPECT_EQ(surfaces.back().nWidth, 7);
  // Removal finds the surface by its address, which std::list keeps stable while other nodes come
  // and go. The pointer is dead after the removal and must not be used again.
  DDSURFACEDATA* second = &*std::next(surfaces.begin());
  EXPECT_TRUE(DDRemoveSurfaceFromList(surfaces, infos, second));
  EXPECT_EQ(surfaces.size(), 3u);
  EXPECT_EQ(infos.size(), 3u);
  DDSURFACEDATA stranger{};
  EXPECT_FALSE(DDRemoveSurfaceFromList(surfaces, infos, &stranger));
  DDReleaseSurfaceList(surfaces);
  for (auto& sd : surfaces) EXPECT_EQ(DDRasterOf(&sd), nullptr);
}

TEST_P(SurfaceTest, PaletteIndexMapAndBitmapSizeCheck) {
  m_dir->Write("big.bmp", MakeBmp8(700, 2, [](int x, int) { return 16 + x % 200; }));
  // Starting from 5, which is neither of the results 0 and 1, shows whether the call wrote to the
  // variable at all.
  int big = 5;
  EXPECT_TRUE(DDCheckBitmapSize(big, "big.bmp", 640, 480));
  EXPECT_EQ(big, IsD3D() ? 5 : 1);  // Direct3D leaves the result alone
  int none = 5;
  // DirectDraw reports a missing file as false and sets the result to 0; Direct3D returns true
  // without noticing, so a true result there proves nothing about the file.
  EXPECT_EQ(DDCheckBitmapSize(none, "none.bmp", 640, 480), IsD3D());
  if (!IsD3D()) {
    EXPECT_EQ(none, 0);
  }
  if (P() == plat::RasterPersonality::DirectDraw8) return;  // 8-bit surfaces are palette indices already
  m_dir->Write("m.bmp", MakeBmp8(3, 1, [](int x, int) { return 40 + x; }));
  DDSURFACEDATA sd{};
  ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "m.bmp", 1, GetParam().nBpp, 0, 0, 0, 1, 0, 0, 0), 0);
  // The index map hangs on the texture record under Direct3D and on the DirectDraw record
  // otherwise. It holds one palette number per pixel, so the three-pixel row reads 40, 41, 42.
  const BYTE* map = sd.lpDT ? sd.lpDT->lpPalIndexMap.get() : sd.lpDD->lpPalIndexMap.get();
  ASSERT_NE(map, nullptr);
  if (P() == plat::RasterPersonality::Direct3D32 || P() == plat::RasterPersonality::DirectDraw32) {
    EXPECT_EQ(map[0], 40);
    EXPECT_EQ(map[2], 42);
  }
  DDReleaseSurface(&sd);
}

TEST_P(SurfaceTest, ImpossibleSizesFailInsteadOfCrashing) {
  plat::ResetClosePostCount();
  DDSURFACEDATA sd{};
  // 100000 * 100000 is 10,000,000,000 pixels, more than 32 bits can count, so a size calculation
  // that wraps could look small enough to succeed.
  EXPECT_FALSE(DDCreateSurface(&sd, 100000, 100000, 0, 0, 0, 0, 0));
  EXPECT_FALSE(DDCreateSurface(&sd, 0, 10, 0, 0, 0, 0, 0));
  if (IsD3D()) {
    EXPECT_GE(plat::ClosePostCount(), 1);  // a texture that cannot be made ends the program
  }
  // Releasing a surface whose creation failed must be harmless, since callers clean up without
  // asking.
  DDReleaseSurface(&sd);
}

INSTANTIATE_TEST_SUITE_P(AllPersonalities, SurfaceTest, ::testing::ValuesIn(kPersonalities), PersonalityName);

// Direct3D only: device loss, the restore walk and the virtual back buffer.
class Direct3DTest : public DrawTest {};

TEST_P(Direct3DTest, RestoreWalkRecreatesEverySurfaceOfTheList) {
  m_dir->Write("pic.bmp", MakeBmp8(4, 4, [](int x, int y) { return SheetIndex(x, y); }));
  std::vector<DDSURFACEDATA> surfaces;
  std::vector<DDSURFACEINFO> infos;
  // Growing the vector can move surfaces already created, yet the restore walk must reach all five
  // where they finally lie. Only the last one is placed in system memory.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(DDAddSurfaceToVector(surfaces, infos, 8, 8, 0, 0, i == 4 ? 1 : 0, 0));
  DDSURFACEDATA file{};
  ASSERT_EQ(LoadFile(&file, "pic.bmp"), 0);
  DDFillSurface(&surfaces[4], 50);  // a system-memory texture keeps its pixels
  // Clearing the flags first means that a 1 seen later was set by the restore walk and not left
  // from creation.
  for (auto& sd : surfaces) sd.bLost = 0;

  plat::GetRasterDevice().state = plat::DeviceState::Lost;
  EXPECT_FALSE(DDFlip(60, 0, nullptr));
  EXPECT_FALSE(DDRestoreSurface());  // not yet resettable: tried again later
  for (auto& sd : surfaces) EXPECT_EQ(sd.bLost, 0);
  // Recovery takes two stages: a lost device refuses the restore and leaves the flags alone, and
  // only one that has reached NotReset can be reset and its surfaces rebuilt.
  plat::GetRasterDevice().state = plat::DeviceState::NotReset;
  EXPECT_TRUE(DDRestoreSurface());
  for (auto& sd : surfaces) {
    EXPECT_EQ(sd.bLost, 1);
    ASSERT_NE(sd.lpDT->lpSurface, nullptr);
  }
  EXPECT_TRUE(Shows(&surfaces[4], 2, 2, 50));
  // A surface made from a file gets its pixels back from that file, so it is not flagged; those
  // without a file carry bLost = 1 to tell that their contents need attention.
  EXPECT_EQ(file.bLost, 0);
  EXPECT_EQ(SheetAt(&file, 3, 2), SheetIndex(3, 2));
  EXPECT_TRUE(DDFlip(60, 0, nullptr));
  DDReleaseSurfaceVector(surfaces);
  DDReleaseSurface(&file);
  EXPECT_EQ(RestoreList.size(), 2u);  // VirBackBuffer and WorkSD
}

TEST_P(Direct3DTest, VirtualBackBufferCollectsTheFrameUntilSwitchedOff) {
  ClearBack(1);
  DDSetVirtualBackBuffer(1);
  // While the switch is on, drawing aimed at BackBuffer is redirected to VirBackBuffer, and the
  // real buffer keeps its 1 until switching off copies the frame across.
  DDFillRect(&BackBuffer, 0, 0, 4, 4, 60);
  EXPECT_TRUE(Shows(&BackBuffer, 1, 1, 1));
  EXPECT_TRUE(Shows(&VirBackBuffer, 1, 1, 60));
  DDSetVirtualBackBuffer(0);
  EXPECT_TRUE(Shows(&BackBuffer, 1, 1, 60));
  DDFillRect(&VirBackBuffer, 0, 0, 4, 4, 61);
  DDSetVirtualBackBuffer(0);  // already off: copies nothing
  EXPECT_TRUE(Shows(&BackBuffer, 1, 1, 60));
}

TEST_P(Direct3DTest, SortedSpriteBatchGroupsBySourceInTheOrderAdded) {
  m_dir->Write("a.bmp", MakeBmp8(4, 1, [](int, int) { return 20; }));
  m_dir->Write("b.bmp", MakeBmp8(4, 1, [](int, int) { return 30; }));
  m_dir->Write("c.bmp", MakeBmp8(4, 1, [](int, int) { return 40; }));
  DDSURFACEDATA a{}, b{}, c{};
  ASSERT_EQ(LoadFile(&a, "a.bmp"), 0);
  ASSERT_EQ(LoadFile(&b, "b.bmp"), 0);
  ASSERT_EQ(LoadFile(&c, "c.bmp"), 0);
  for (int sorted = 0; sorted <= 1; ++sorted) {
    ClearBack(1);
    DDBeginSpriteBatch(sorted);
    // Registration order decides the sorted drawing order, and c is left out on purpose: sources
    // that were not registered are drawn before the registered ones.
    DDAddBatchSurface(&a);
    DDAddBatchSurface(&b);
    DDBlt(&BackBuffer, 0, 0, 4, 1, &b, 0, 0, 1);   // B1
    DDBlt(&BackBuffer, 2, 0, 4, 1, &a, 0, 0, 1);   // A1
    DDBlt(&BackBuffer, 10, 0, 4, 1, &b, 0, 0, 1);  // B2
    // Sprites are 4 wide, so B1 and A1 overlap at columns 2 and 3, A1 and C1 at 4 and 5. Unsorted,
    // the later call wins: 20 at column 2, 40 at column 4. Sorted, B covers A and A covers C: 30
    // and 20. Sorting thus changes the picture wherever different sources overlap.
    DDBlt(&BackBuffer, 4, 0, 4, 1, &c, 0, 0, 1);   // C1
    EXPECT_TRUE(Shows(&BackBuffer, 0, 0, 1));      // nothing drawn before the flush
    DDFlushSpriteBatch();
    if (sorted) {  // C1, A1, B1, B2
      EXPECT_TRUE(Shows(&BackBuffer, 2, 0, 30));
      EXPECT_TRUE(Shows(&BackBuffer, 4, 0, 20));
    } else {  // submission order
      EXPECT_TRUE(Shows(&BackBuffer, 2, 0, 20));
      EXPECT_TRUE(Shows(&BackBuffer, 4, 0, 40));
    }
    EXPECT_TRUE(Shows(&BackBuffer, 11, 0, 30));
  }
  DDReleaseSurface(&a);
  DDReleaseSurface(&b);
  DDReleaseSurface(&c);
}

TEST_P(Direct3DTest, BlendedBlitModulatesByTheDiffuseColour) {
  m_dir->Write("w.bmp", MakeBmp24(2, 1, [](int, int) { return 0xFFFFFFu; }));
  DDSURFACEDATA w{};
  ASSERT_EQ(LoadFile(&w, "w.bmp"), 0);
  DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
  // The standing alpha operation takes the texture's alpha: the colour is modulated, opaque.
  DDBltBlend(&BackBuffer, 0, 0, 1, 1, &w, 0, 0, 1, DDBLENDPARAM{0x80FF0000, 4});
  EXPECT_EQ(ColorAt(&BackBuffer, 0, 0) & 0xFFFFFF, 0xFF0000u);
  // Modulating the alpha too makes it half transparent over black.
  DDSetAlphaOp(4);
  DDBltBlend(&BackBuffer, 1, 0, 1, 1, &w, 0, 0, 1, DDBLENDPARAM{0x80FF0000, 4});
  // The alpha operation stays in force for later blended blits until it is reset.
  DDResetAlphaOp();
  const std::uint32_t c = ColorAt(&BackBuffer, 1, 0);
  // White times red gives 255, weighted by alpha 0x80 / 255, about 0.502, over black: 128. The
  // margin allows for 16-bit channels.
  EXPECT_NEAR(static_cast<int>(plat::ArgbR(c)), 128, 8);
  EXPECT_EQ(plat::ArgbG(c), 0u);
  EXPECT_EQ(lpDTCon->dwDiffuse, 0xFFFFFFFFu);  // reset afterwards
  DDReleaseSurface(&w);
}

TEST_P(Direct3DTest, FillBatchDrawsAtTheFlush) {
  ClearBack(1);
  DDBeginFillBatch();
  DDFillRect(&BackBuffer, 0, 0, 2, 2, 70);
  // Fills by palette number and by RGB value go into the same batch, and both must wait for the
  // flush.
  DDFillRectRGB(&BackBuffer, 4, 0, 2, 2, TestColor(71));
  EXPECT_TRUE(Shows(&BackBuffer, 0, 0, 1));
  DDFlushFillBatch();
  EXPECT_TRUE(Shows(&BackBuffer, 1, 1, 70));
  EXPECT_TRUE(Shows(&BackBuffer, 5, 1, 71));
  DDFillRect(&BackBuffer, 8, 0, 2, 2, 72);  // closed again: drawn at once
  EXPECT_TRUE(Shows(&BackBuffer, 8, 0, 72));
}

TEST_P(Direct3DTest, SystemMemoryPicturesAreCopiedPixelByPixel) {
  // A system-memory texture is drawn by the pixel loops, re-packed for the full-screen back buffer.
  m_dir->Write("s.bmp", MakeBmp8(kSheetW, kSheetH, SheetIndex));
  DDSURFACEDATA sys{};
  ASSERT_EQ(LoadFile(&sys, "s.bmp", 1, 1, DTMEMORYTYPE_SYSTEM), 0);
  ClearBack(1);
  DDBlt(&BackBuffer, 3, 4, kSheetW, kSheetH, &sys, 0, 0, 1);
  for (int y = 0; y < kSheetH; ++y)
    for (int x = 0; x < kSheetW; ++x) ASSERT_EQ(SheetAt(&BackBuffer, 3 + x, 4 + y), SheetIndex(x, y)) << x << "," << y;
  DDReleaseSurface(&sys);
}

namespace {
// The timer callback has no parameter for user data, so its count lives in a global that must be
// set to 0 before each measured flip.
int g_timerCalls = 0;
bool TimerDueOnThirdAsk(int, int, DDSURFACEDATA*) { return ++g_timerCalls >= 3; }
}  // namespace

TEST_P(Direct3DTest, FlipWaitsForTheFrameTimerOnlyWithoutVSync) {
  plat::FakeClock clock;
  // The fake clock moves only when the code sleeps, so its reading is the time waited: two
  // refusals of the timer cost 1 ms each, and the third ask lets the flip through.
  plat::SetClock(&clock);
  DDSetFrameTimer(TimerDueOnThirdAsk);
  g_timerCalls = 0;
  EXPECT_TRUE(DDFlip(60, 0, nullptr));
  EXPECT_EQ(g_timerCalls, 3);
  EXPECT_EQ(clock.now, 2u);  // slept 1 ms twice
  DDDisplay.bVSync = 1;
  g_timerCalls = 0;
  EXPECT_TRUE(DDFlip(60, 0, nullptr));
  EXPECT_EQ(g_timerCalls, 0);
  EXPECT_EQ(clock.now, 2u);
  DDSetFrameTimer(nullptr);
  // The clock is a local object, so the global pointer to it has to be cleared before the test
  // returns. The checks above are EXPECTs, which do not leave early and skip this.
  plat::SetClock(nullptr);
}

// Cases are picked by position: 0 to 2 are the Direct3D ones, 3 to 5 the DirectDraw ones.
// Reordering kPersonalities would run these suites on the wrong renderer.
static const PersonalityCase kDirect3D[] = {kPersonalities[0], kPersonalities[1], kPersonalities[2]};
INSTANTIATE_TEST_SUITE_P(Direct3D, Direct3DTest, ::testing::ValuesIn(kDirect3D), PersonalityName);

class DirectDrawTest : public DrawTest {};

TEST_P(DirectDrawTest, LostSurfacesAreRestoredAndReloaded) {
  m_dir->Write("bmp/Block.bmp", MakeBmp8(4, 4, [](int x, int y) { return SheetIndex(x, y); }));
  const int idx[] = {2, 67};
  ASSERT_TRUE(DDLoadSurfaces(m_std, idx, 2));
  // Painting over the picture makes a real reload visible: without one, the fill would still be
  // there after the restore.
  DDFillSurface(&m_std[2], 1);
  // Two flags share a name. The raster's bLost simulates memory taken away by the system, while
  // bLost in the surface data, checked at the end, is the draw layer's report that the contents
  // were not brought back.
  DDRasterOf(&m_std[2])->bLost = true;
  DDRasterOf(&m_std[67])->bLost = true;
  EXPECT_TRUE(DDRestore());  // the primary is not lost: nothing happens
  EXPECT_TRUE(DDRasterOf(&m_std[2])->bLost);
  // DDRestore looks at the primary surface first and returns true without touching the others
  // while it is intact, so the primary must be marked lost for the walk to begin.
  DDRasterOf(&PrimarySD)->bLost = true;
  EXPECT_TRUE(DDRestore());
  EXPECT_EQ(SheetAt(&m_std[2], 1, 2), SheetIndex(1, 2));
  EXPECT_EQ(m_std[67].bLost, 1);
}

class DirectDraw8Test : public DrawTest {};

TEST_P(DirectDraw8Test, PaletteGoesToTheDisplayAtPresent) {
  DDFillSurface(&BackBuffer, 30);
  PALETTEENTRY changed[1] = {{1, 2, 3, 0}};
  // Replaces one entry, starting at 30. The back buffer still holds index 30, so the new colour
  // can appear only if indices are translated when the frame is presented: red 1, green 2, blue 3
  // become 0xFF010203.
  DDSetDisplayPalette(changed, 30, 1);
  PresentFrame(60, false);
  EXPECT_EQ(plat::LastPresentedFrame().pixels[0], 0xFF010203u);
}

// Limited to the one 8-bit case, because only there do the surfaces hold indices that a palette
// change can recolour.
INSTANTIATE_TEST_SUITE_P(DirectDraw8, DirectDraw8Test, ::testing::Values(kPersonalities[3]), PersonalityName);

static const PersonalityCase kDirectDraw[] = {kPersonalities[3], kPersonalities[4], kPersonalities[5]};
INSTANTIATE_TEST_SUITE_P(DirectDraw, DirectDrawTest, ::testing::ValuesIn(kDirectDraw), PersonalityName);
