/*
 * Builds the picture files, palette and display state that the drawing tests share, and reads
 * surface pixels back as comparable colours. TestPaletteEntry is the common source: the BMP
 * tables, SrcPalette and the expected colours all come from it, so a change there moves both the
 * drawn and the expected side. SetUp starts the display for the current case and TearDown releases
 * it. In between, Shows and SheetAt judge pixels through ColorAt, with a tolerance that absorbs
 * the loss of 16-bit surfaces.
 */
#include "draw_fixture.h"

#include <cstring>

#include "platform/frame_presenter.h"
#include "platform/pixel_arithmetic.h"
#include "support/byte_builder.h"

// SetUp passes the three numbers of a row to DDInit and then requires DDPersonality to report the
// row's last field.
const PersonalityCase kPersonalities[6] = {
    {"Direct3D32", 1, 32, 1, plat::RasterPersonality::Direct3D32},
    {"Direct3D16Window", 1, 16, 1, plat::RasterPersonality::Direct3D16Window},
    {"Direct3D16FullScreen", 1, 16, 0, plat::RasterPersonality::Direct3D16FullScreen},
    {"DirectDraw8", 0, 8, 0, plat::RasterPersonality::DirectDraw8},
    {"DirectDraw16", 0, 16, 1, plat::RasterPersonality::DirectDraw16},
    {"DirectDraw32", 0, 32, 0, plat::RasterPersonality::DirectDraw32},
};

void PrintTo(const PersonalityCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest builds the test names from this, so each case name must be unique and hold no spaces
// or punctuation.
std::string PersonalityName(const ::testing::TestParamInfo<PersonalityCase>& info) { return info.param.name; }

PALETTEENTRY TestPaletteEntry(int i) {
  if (i == 0) return PALETTEENTRY{255, 0, 255, 0};
  if (i < 16) return PALETTEENTRY{static_cast<BYTE>(i * 16), static_cast<BYTE>(i * 16), static_cast<BYTE>(i * 16), 0};
  // Channel values whose 5- and 6-bit forms stay apart after narrowing and widening again.
  auto level = [](int k) { return static_cast<BYTE>((2 * k * 255 + 30) / 31); };
  // Red and green are even 5-bit levels 2k widened to 8 bits and rounded up: k = 1 gives 540 / 31
  // = 17, k = 15 gives 247.
  return PALETTEENTRY{level(i % 16), level(i / 16), 0x80, 0};
}

std::uint32_t TestColor(int i) {
  const PALETTEENTRY e = TestPaletteEntry(i);
  return plat::Argb(255, e.peRed, e.peGreen, e.peBlue);
}

// The last sheet pixel (15, 14) gives 16 + 224 + 15 = 255, so the sheet exactly fills the entries
// above the greys.
int SheetIndex(int x, int y) { return 16 + 16 * y + x; }

static void BmpHeaders(ByteBuilder& b, int w, int h, int bits, int tableEntries, std::size_t pixelBytes, bool topDown) {
  // Pixels start after the 14-byte file header, the 40-byte info header and four bytes per table
  // entry: 1078 for a full table.
  const std::uint32_t off = 14 + 40 + static_cast<std::uint32_t>(tableEntries) * 4;
  b.U8('B').U8('M').U32(off + static_cast<std::uint32_t>(pixelBytes)).U32(0).U32(off);
  b.U32(40)
      .I32(w)
      .I32(topDown ? -h : h)
      .I16(1)
      .I16(static_cast<std::int16_t>(bits))
      .U32(0)
      .U32(static_cast<std::uint32_t>(pixelBytes))
      .I32(2835)
      .I32(2835)
      .U32(static_cast<std::uint32_t>(tableEntries))
      .U32(0);
}

std::string MakeBmp8(int w, int h, const std::function<int(int, int)>& fn, bool topDown, int tableSize) {
  // BMP rows are padded to a multiple of four bytes, so a width of 5 takes 8.
  const int stride = (w + 3) & ~3;
  ByteBuilder b;
  BmpHeaders(b, w, h, 8, tableSize, static_cast<std::size_t>(stride) * h, topDown);
  for (int i = 0; i < tableSize; ++i) {
    const PALETTEENTRY e = TestPaletteEntry(i);
    b.U8(e.peBlue).U8(e.peGreen).U8(e.peRed).U8(0);
  }
  for (int r = 0; r < h; ++r) {
    // Rows are stored bottom first unless the height is negative; fn gets y counted from the top
    // either way.
    const int y = topDown ? r : h - 1 - r;
    for (int x = 0; x < stride; ++x) b.U8(static_cast<std::uint8_t>(x < w ? fn(x, y) : 0));
  }
  return b.bytes;
}

std::string MakeBmp24(int w, int h, const std::function<std::uint32_t(int, int)>& fn, bool topDown) {
  const int stride = (w * 3 + 3) & ~3;
  ByteBuilder b;
  BmpHeaders(b, w, h, 24, 0, static_cast<std::size_t>(stride) * h, topDown);
  for (int r = 0; r < h; ++r) {
    const int y = topDown ? r : h - 1 - r;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = fn(x, y);
      // Low byte first gives the blue, green, red order of the file; the top byte of c is dropped.
      b.U8(static_cast<std::uint8_t>(c)).U8(static_cast<std::uint8_t>(c >> 8)).U8(static_cast<std::uint8_t>(c >> 16));
    }
    for (int x = w * 3; x < stride; ++x) b.U8(0);
  }
  return b.bytes;
}

void DrawTest::SetUp() {
  m_dir = std::make_unique<TempDir>();
  StartFreshReport();
  // TearDown hands every entry to DDReleaseSurface even when an assertion below ends SetUp early,
  // so none may hold leftover bytes.
  std::memset(m_std, 0, sizeof m_std);
  BuildStdSurfaceInfo(m_info);
  plat::GetRasterDevice().caps = plat::RasterCaps{};
  for (int i = 0; i < 256; ++i) SrcPalette[i] = TestPaletteEntry(i);
  const PersonalityCase& c = GetParam();
  ASSERT_TRUE(
      DDInit(c.bDirect3D, nullptr, 640, 480, c.nBpp, 0, c.bWindowed, 1, 60, 0, m_std, m_info, STD_SURFACE_COUNT, 0));
  ASSERT_EQ(DDPersonality(), c.personality);
  LinkMirrorSurfaces(m_std);
  if (c.personality == plat::RasterPersonality::DirectDraw16) {
    // The 16-bit DirectDraw palette holds channels as the surfaces store them.
    for (int i = 0; i < 256; ++i) {
      const PALETTEENTRY e = TestPaletteEntry(i);
      SrcPalette[i] = PALETTEENTRY{static_cast<BYTE>(plat::NarrowChannel(e.peRed, 31)),
                                   static_cast<BYTE>(plat::NarrowChannel(e.peGreen, 63)),
                                   static_cast<BYTE>(plat::NarrowChannel(e.peBlue, 31)), 0};
    }
  }
  DDSetDisplayPalette(SrcPalette, 0, 256);
  DDSetTransmit(255, 0, 255);
}

void DrawTest::TearDown() {
  for (auto& sd : m_std) DDReleaseSurface(&sd);
  DDRelease();
  plat::GetRasterDevice() = plat::RasterDevice{};
  plat::ClearFramePresenters();
  m_dir.reset();
}

// Indices are decoded with the test palette, not SrcPalette, so later palette changes do not show
// here. A surface without a raster gives 0, which Shows matches to no entry: the darkest grey is
// 16 and the sheet colours have blue 128.
std::uint32_t DrawTest::ColorAt(DDSURFACEDATA* sd, int x, int y) {
  plat::RasterSurface* s = DDRasterOf(sd);
  if (!s) return 0;
  const std::uint32_t raw = s->Get(x, y);
  if (s->Format() == plat::RasterFormat::P8) return TestColor(static_cast<int>(raw));
  return plat::DecodePixel(s->Format(), raw) | 0xFF000000u;
}

// Neighbouring levels lie at least 16 apart, so 8 per channel allows for rounding without reaching
// the next level. Alpha is ignored.
static bool Near(std::uint32_t a, std::uint32_t b) {
  auto d = [](std::uint32_t p, std::uint32_t q) { return p > q ? p - q : q - p; };
  return d(plat::ArgbR(a), plat::ArgbR(b)) <= 8 && d(plat::ArgbG(a), plat::ArgbG(b)) <= 8 &&
         d(plat::ArgbB(a), plat::ArgbB(b)) <= 8;
}

static int Distance(std::uint32_t a, std::uint32_t b) {
  auto d = [](int p, int q) { return (p - q) * (p - q); };
  return d(plat::ArgbR(a), plat::ArgbR(b)) + d(plat::ArgbG(a), plat::ArgbG(b)) + d(plat::ArgbB(a), plat::ArgbB(b));
}

int DrawTest::SheetAt(DDSURFACEDATA* sd, int x, int y) {
  const std::uint32_t c = ColorAt(sd, x, y);
  int best = -1, bestDist = 0;
  for (int i = 16; i < 256; ++i) {
    const int d = Distance(c, TestColor(i));
    // On equal distance the lower index stays.
    if (best < 0 || d < bestDist) {
      best = i;
      bestDist = d;
    }
  }
  // Some entry is always nearest, so the tolerance decides whether the pixel shows a sheet colour
  // at all.
  return Near(c, TestColor(best)) ? best : -1;
}

bool DrawTest::Shows(DDSURFACEDATA* sd, int x, int y, int i) { return Near(ColorAt(sd, x, y), TestColor(i)); }

int DrawTest::LoadFile(DDSURFACEDATA* sd, const std::string& name, int colorKey, int sysMem, int memType) {
  return DDCreateSurfaceFromFile(sd, name.c_str(), colorKey, GetParam().nBpp, sysMem, memType, 0, 0, 0, 0, 0);
}

void DrawTest::ClearBack(int index) { DDFillSurface(&BackBuffer, static_cast<DWORD>(index)); }
