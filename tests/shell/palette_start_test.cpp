// Start-up's palette and transparent colour in every display personality, run as start-up runs
// them: the device is set up with the standard surfaces, then the palette picture of the project
// gives the palette and the transparent colour. The tests write only project files (pictures and
// the system data's setting); the colours they expect are those of the files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_surfaces.h"
#include "draw/palette_setup.h"
#include "draw/standard_surfaces.h"
#include "platform/frame_presenter.h"
#include "platform/pixel_arithmetic.h"
#include "platform/raster_device.h"
#include "records/system_data.h"
#include "support/byte_builder.h"
#include "support/temp_dir.h"

namespace {

struct Mode {
  const char* name;
  int bDirect3D, nBpp, bWindowed;
};
const Mode kModes[] = {
    {"Direct3D32", 1, 32, 1}, {"Direct3D16Window", 1, 16, 1}, {"Direct3D16FullScreen", 1, 16, 0},
    {"DirectDraw8", 0, 8, 0}, {"DirectDraw16", 0, 16, 0},     {"DirectDraw32", 0, 32, 1},
};
std::string ModeName(const ::testing::TestParamInfo<Mode>& info) { return info.param.name; }

// The project's palette: colour 0 is the transparent green; the others are apart from each other.
std::uint32_t Pal(int i) {
  if (i == 0) return 0x00B100;
  return static_cast<std::uint32_t>(i) << 16 | static_cast<std::uint32_t>(255 - i) << 8 |
         static_cast<std::uint32_t>((i * 5) & 0xFF);
}
constexpr std::uint32_t kMagenta = 0xFF00FF;

void BmpHeaders(ByteBuilder& b, int w, int h, int bits, int table, std::size_t pixelBytes) {
  const std::uint32_t off = 14 + 40 + static_cast<std::uint32_t>(table) * 4;
  b.U8('B').U8('M').U32(off + static_cast<std::uint32_t>(pixelBytes)).U32(0).U32(off);
  b.U32(40).I32(w).I32(h).I16(1).I16(static_cast<std::int16_t>(bits)).U32(0);
  b.U32(static_cast<std::uint32_t>(pixelBytes)).I32(2835).I32(2835).U32(static_cast<std::uint32_t>(table)).U32(0);
}

// An 8-bit picture with the project's palette; rows bottom-up as Windows writes them.
std::string Bmp8(int w, int h, const std::function<int(int, int)>& index) {
  const int stride = (w + 3) & ~3;
  ByteBuilder b;
  BmpHeaders(b, w, h, 8, 256, static_cast<std::size_t>(stride) * h);
  for (int i = 0; i < 256; ++i) b.U8(Pal(i) & 0xFF).U8((Pal(i) >> 8) & 0xFF).U8(Pal(i) >> 16).U8(0);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < stride; ++x) b.U8(static_cast<std::uint8_t>(x < w ? index(x, y) : 0));
  return b.bytes;
}

std::string Bmp24(int w, int h, const std::function<std::uint32_t(int, int)>& rgb) {
  const int stride = (w * 3 + 3) & ~3;
  ByteBuilder b;
  BmpHeaders(b, w, h, 24, 0, static_cast<std::size_t>(stride) * h);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = rgb(x, y);
      b.U8(c & 0xFF).U8((c >> 8) & 0xFF).U8((c >> 16) & 0xFF);
    }
    for (int x = w * 3; x < stride; ++x) b.U8(0);
  }
  return b.bytes;
}

class PaletteStartTest : public ::testing::TestWithParam<Mode> {
 protected:
  void SetUp() override {
    m_dir = std::make_unique<TempDir>();
    StartFreshReport();
    std::memset(m_pictures, 0, sizeof m_pictures);
    plat::GetRasterDevice() = plat::RasterDevice{};
    m_saved = SystemData.bTransparentRgb;
    // The palette picture: colour 0 at the top left, the 16 x 16 block of the colours at (0, 8).
    m_dir->Write("bmp/plt/Palette.bmp", Bmp8(16, 24, [](int x, int y) { return y < 8 ? 0 : 16 * (y - 8) + x; }));
  }
  void TearDown() override {
    for (DDSURFACEDATA& sd : m_pictures) DDReleaseSurface(&sd);
    DDRelease();
    plat::GetRasterDevice() = plat::RasterDevice{};
    plat::ClearFramePresenters();
    SystemData.bTransparentRgb = m_saved;
    m_dir.reset();
  }
  // Device and palette as start-up makes them, the system data giving the transparent colour as RGB
  // (magenta) or not.
  void StartUp(bool transparentRgb) {
    SystemData.bTransparentRgb = transparentRgb ? 1 : 0;
    SystemData.byTransR = 255;
    SystemData.byTransG = 0;
    SystemData.byTransB = 255;
    const Mode& m = GetParam();
    ASSERT_TRUE(DDInit(m.bDirect3D, nullptr, 640, 480, m.nBpp, 0, m.bWindowed, 1, 60, 0, StdSurface, StdSurfaceInfo,
                       STD_SURFACE_COUNT, 0));
    ASSERT_TRUE(SetUpPaletteAndTransparentColour(m.nBpp));
  }
  // The colour a back-buffer pixel shows (in 8-bit colour through the display palette).
  std::uint32_t Shown(int x, int y) {
    plat::RasterSurface* s = DDRasterOf(&BackBuffer);
    if (s->Format() == plat::RasterFormat::P8) {
      const PALETTEENTRY& e = plat::GetRasterDevice().displayPalette[s->Get(x, y) & 0xFF];
      return plat::Argb(0, e.peRed, e.peGreen, e.peBlue);
    }
    return s->GetArgb(x, y) & 0xFFFFFF;
  }
  // Within the rounding of the depth: 16-bit channels are 5 or 6 bits, and a palette read from
  // 16-bit pixels is rounded once more on the way back.
  bool Near(std::uint32_t a, std::uint32_t b) {
    const int tolerance = GetParam().nBpp == 16 ? 16 : 0;
    for (int shift : {16, 8, 0}) {
      const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
      if (d > tolerance || d < -tolerance) return false;
    }
    return true;
  }
  // Loads a picture with the colour key, as the scenes load theirs, and blits it keyed at (x, y)
  // onto a back buffer filled with palette colour 200.
  void BlitPicture(const std::string& file, int x, int y) {
    DDSURFACEDATA& sd = m_pictures[m_used++];
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, file.c_str(), 1, GetParam().nBpp, 0, 0, 0, 0, 0, 0, 0), 0) << file;
    DDFillSurface(&BackBuffer, 200);
    DDBlt(&BackBuffer, x, y, sd.nWidth, sd.nHeight, &sd, 0, 0, 1);
  }
  // A keyed surface filled with colour 0, blitted onto a back buffer of palette colour 200, leaves
  // it showing through everywhere.
  void ExpectColourZeroTransparent() {
    DDSURFACEDATA& empty = m_pictures[m_used++];
    ASSERT_TRUE(DDCreateSurface(&empty, 8, 8, 1, 0, 0, 0, 0));
    DDFillSurface(&empty, 0);
    DDFillSurface(&BackBuffer, 200);
    DDBlt(&BackBuffer, 10, 10, 8, 8, &empty, 0, 0, 1);
    EXPECT_TRUE(Near(Shown(13, 13), Pal(200))) << std::hex << Shown(13, 13);
  }

  std::unique_ptr<TempDir> m_dir;
  DDSURFACEDATA m_pictures[4];
  int m_used = 0;
  std::int32_t m_saved = 0;
};

TEST_P(PaletteStartTest, PaletteNumbersAndTheKeyComeFromThePalettePicture) {
  StartUp(false);
  for (int n : {1, 77, 200, 255}) {
    DDFillSurface(&BackBuffer, static_cast<DWORD>(n));
    EXPECT_TRUE(Near(Shown(5, 5), Pal(n))) << "palette number " << n << " shows " << std::hex << Shown(5, 5);
  }
  // Pictures are transparent where they have the palette picture's top-left colour, palette or true
  // colour alike; a keyed surface filled with colour 0 is transparent all over.
  m_dir->Write("pic8.bmp", Bmp8(8, 8, [](int x, int y) { return x >= 2 && x < 6 && y >= 2 && y < 6 ? 77 : 0; }));
  m_dir->Write("pic24.bmp", Bmp24(8, 8, [](int x, int) { return x < 4 ? Pal(0) : Pal(77); }));
  BlitPicture("pic8.bmp", 10, 10);
  EXPECT_TRUE(Near(Shown(10, 10), Pal(200))) << std::hex << Shown(10, 10);
  EXPECT_TRUE(Near(Shown(13, 13), Pal(77))) << std::hex << Shown(13, 13);
  BlitPicture("pic24.bmp", 10, 10);
  EXPECT_TRUE(Near(Shown(11, 12), Pal(200))) << std::hex << Shown(11, 12);
  EXPECT_TRUE(Near(Shown(16, 12), Pal(77))) << std::hex << Shown(16, 12);
  ASSERT_NO_FATAL_FAILURE(ExpectColourZeroTransparent());
}

INSTANTIATE_TEST_SUITE_P(AllPersonalities, PaletteStartTest, ::testing::ValuesIn(kModes), ModeName);

// A project that gives its transparent colour as RGB runs 16-bit colour with the palette picture's
// transparent pixel, and its true-colour pictures are transparent where they have the RGB colour.
using RgbKeyTest = PaletteStartTest;
TEST_P(RgbKeyTest, TheProjectsRgbColourIsTransparentInTrueColourPictures) {
  StartUp(true);
  // Left half magenta, then a column of the palette picture's green, then colour 77.
  m_dir->Write("pic24.bmp", Bmp24(8, 8, [](int x, int) { return x < 4 ? kMagenta : x == 4 ? Pal(0) : Pal(77); }));
  BlitPicture("pic24.bmp", 10, 10);
  EXPECT_TRUE(Near(Shown(11, 12), Pal(200))) << "magenta is transparent: " << std::hex << Shown(11, 12);
  EXPECT_TRUE(Near(Shown(14, 12), Pal(0))) << "green is a colour like any other: " << std::hex << Shown(14, 12);
  EXPECT_TRUE(Near(Shown(16, 12), Pal(77))) << std::hex << Shown(16, 12);
  // Colour 0 is still transparent: the transparent pixel is the palette picture's.
  ASSERT_NO_FATAL_FAILURE(ExpectColourZeroTransparent());
  if (!GetParam().bDirect3D) {
    // DirectDraw copies palette pictures as they are: their colour 0 is the transparent pixel.
    m_dir->Write("pic8.bmp", Bmp8(8, 8, [](int x, int) { return x < 4 ? 0 : 77; }));
    BlitPicture("pic8.bmp", 10, 10);
    EXPECT_TRUE(Near(Shown(11, 12), Pal(200))) << std::hex << Shown(11, 12);
    EXPECT_TRUE(Near(Shown(16, 12), Pal(77))) << std::hex << Shown(16, 12);
  }
}

INSTANTIATE_TEST_SUITE_P(SixteenBits, RgbKeyTest, ::testing::Values(kModes[1], kModes[2], kModes[4]), ModeName);

}  // namespace
