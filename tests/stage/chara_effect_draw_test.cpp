// The draw methods of the character effects, each drawn through cChara::Draw onto the back buffer
// from a sheet whose pixels name their own place, and compared pixel by pixel with the picture the
// method's rule gives: where the quarters go, how long the stripes are, the wave of each frame, the
// lengths that grow with a giant character, the turn, the circle, the lens, the tint, the rotation,
// the mosaic and the blur (and its tint in 8-bit colour); an effect that ends, seen or while the
// character is transparent; and a defeated character drawn while its defeat effect runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "circle_band_walk.h"
#include "draw/draw_state.h"
#include "draw/mode_palette.h"
#include "draw/tint_effects.h"
#include "object_draw_fixture.h"
#include "platform/raster_device.h"
#include "play/scene_manager.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "support/effect_db_fixture.h"

namespace chara_effect_draw_test {

constexpr std::uint32_t kCellTag = 0x400000u;    // the sheet of the character facing right
constexpr std::uint32_t kMirrorTag = 0x800000u;  // its mirrored copy
constexpr int kX = 100, kY = 50;                 // the screen rectangle's top-left corner
constexpr int kCellX = 32, kCellY = 64;          // cell 1 of picture row 2 on the sheet
constexpr int kSheet = 23, kMirrorSheet = 22;    // sheet 1 facing right, and facing left

// Palette index of the 8-bit sheet at (x, y); never 0, the transparent index.
int Index8(int x, int y) { return 1 + (x * 7 + y * 13) % 250; }
// The colour-mixing table of the 8-bit tests: any fixed mix that never gives index 0.
int Mix8(int a, int b) { return 1 + (a * 5 + b * 3) % 255; }

// What the back buffer should show: 0 where nothing is drawn.
class Picture {
 public:
  Picture() : m_px(640 * 480, 0) {}
  void Put(int x, int y, std::uint32_t v) {
    if (x >= 0 && x < 640 && y >= 0 && y < 480) m_px[static_cast<std::size_t>(y) * 640 + x] = v;
  }
  std::uint32_t At(int x, int y) const { return m_px[static_cast<std::size_t>(y) * 640 + x]; }

 private:
  std::vector<std::uint32_t> m_px;
};

class CharaEffectDraw : public ObjectDrawFixture {
 protected:
  void SetUp() override {
    ObjectDrawFixture::SetUp();
    std::memcpy(savedPalette, SrcPalette, sizeof savedPalette);
    // The cleared palette of a fresh process, whatever tests before this one left in it.
    std::memset(SrcPalette, 0, sizeof SrcPalette);
    std::memcpy(savedTable, BlendTable8, sizeof savedTable);
    c.charDef.nImageKind = 1;
    c.nGraphic = 1;
    DefBaseRow(c.charDef) = 2;
    c.charDef.nAnimeSet = 0;
    c.nFacing = 1;
    c.dX = 320 + kX;
    c.dY = 320 + kY;
    c.nBaseDispW = c.nBaseDispH = 32;
    Scale(1);
    UseDevice(1, 32);
  }
  void TearDown() override {
    std::memcpy(SrcPalette, savedPalette, sizeof savedPalette);
    std::memcpy(BlendTable8, savedTable, sizeof savedTable);
    EffectDb::Restore();
    ObjectDrawFixture::TearDown();
  }

  // The display personality, with the two sheets and the work surfaces made afresh in it.
  void UseDevice(int direct3D, int bpp) {
    ReleaseSheets();
    lpWorkA = lpWorkB = nullptr;
    DDRelease();
    ASSERT_TRUE(DDInit(direct3D, nullptr, 640, 480, bpp, 0, bpp == 8 ? 0 : 1, 1, 60, 0, nullptr, nullptr, 0, 0));
    if (bpp == 8) {
      Sheet8(kSheet);
      Sheet8(kMirrorSheet);
    } else {
      Sheet(kSheet, 480, 640, kCellTag);
      Sheet(kMirrorSheet, 480, 640, kMirrorTag);
    }
    lpWorkB = &Work(70, 256, 256);
    lpWorkA = &Work(69, 256, 256);
  }
  void Sheet8(int index) {
    DDSURFACEDATA& sd = StdSurface[index];
    DDReleaseSurface(&sd);
    ASSERT_TRUE(DDCreateSurface(&sd, 480, 640, 1, 0, 0, 0, 0));
    plat::RasterSurface* s = DDRasterOf(&sd);
    for (int y = 0; y < 640; ++y)
      for (int x = 0; x < 480; ++x) s->Put(x, y, static_cast<std::uint32_t>(Index8(x, y)));
    made.push_back(index);
  }
  // A giant character of the given scale: its screen size grows with it.
  void Scale(int s) {
    DefScale(c.charDef) = static_cast<std::int8_t>(s);
    c.nDispW = c.nDispH = 32 * s;
  }
  // The character effect as database entry 1 (time in tenths of a second, start and end value,
  // the fourth and fifth parameters), started on the character as the program starts it.
  void Run(int kind, int time, int start, int end, int p4 = 0, int p5 = 0) {
    EffectDb::CharaEffects({{kind, time, start, end, p4, p5}});
    c.fx.Start(1, 0, 0);
    ASSERT_EQ(c.fx.nEffect, 1);
  }
  void Frame(int paused = 0) {
    DDRasterOf(&BackBuffer)->FillAll(0);
    c.Draw(&BackBuffer, paused);
  }
  // The pixel of the (resized) cell at (x, y) of the character's screen size.
  static std::uint32_t CellPx(int x, int y, int s, std::uint32_t tag = kCellTag) {
    return Coords(kCellX + x / s, kCellY + y / s, tag);
  }
  static ::testing::AssertionResult Shows(const Picture& want) {
    int wrong = 0;
    std::ostringstream first;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (Back(x, y) != want.At(x, y) && wrong++ < 5)
          first << " (" << x << ", " << y << "): " << std::hex << Back(x, y) << " not " << want.At(x, y) << std::dec;
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ, first" << first.str();
  }

  cChara c;
  PALETTEENTRY savedPalette[256];
  BYTE savedTable[kHbtTableSize];
};

// 破裂: four quarters moved diagonally apart by the current distance; for a giant character the
// resized cell bursts and the distance grows with the scale.
TEST_F(CharaEffectDraw, BurstMovesTheQuartersApartByTheScaledDistance) {
  for (int s : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "scale " << s);
    Scale(s);
    Run(1, 100, 5, 5);
    Frame();
    const int w = 32 * s, half = w / 2, d = 5 * s;
    Picture want;
    for (int qy = 0; qy < 2; ++qy)
      for (int qx = 0; qx < 2; ++qx)
        for (int y = 0; y < half; ++y)
          for (int x = 0; x < half; ++x)
            want.Put(kX + qx * half + (qx ? d : -d) + x, kY + qy * half + (qy ? d : -d) + y,
                     CellPx(qx * half + x, qy * half + y, s));
    EXPECT_TRUE(Shows(want));
  }
}

// 分割（横） and 分割（縦）: stripes of ceil(height / count) pixels (11 for 32 pixels in 3, 22 for
// 64), even ones pushed by +shift and odd ones by −shift; only whole stripes are drawn.
TEST_F(CharaEffectDraw, SplitCutsStripesOfTheHeightOverTheCount) {
  struct Case {
    int kind, scale, stripe, stripes, shift;
  } cases[] = {{2, 1, 11, 2, 4}, {3, 1, 11, 2, 4}, {2, 2, 22, 2, 8}, {3, 2, 22, 2, 8}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << k.kind << " scale " << k.scale);
    Scale(k.scale);
    Run(k.kind, 100, 4, 4, 3);
    Frame();
    const int w = 32 * k.scale;
    Picture want;
    for (int n = 0; n < k.stripes; ++n) {
      const int at = n * k.stripe, push = n % 2 == 0 ? k.shift : -k.shift;
      for (int a = at; a < at + k.stripe; ++a)
        for (int b = 0; b < w; ++b) {
          if (k.kind == 2)
            want.Put(kX + push + b, kY + a, CellPx(b, a, k.scale));  // rows, moved sideways
          else
            want.Put(kX + a, kY + push + b, CellPx(a, b, k.scale));  // columns, moved up and down
        }
    }
    EXPECT_TRUE(Shows(want));
  }
}

// A split without a count (a damaged entry: the count would divide the height by 0) draws the cell
// as one stripe, pushed by the shift.
TEST_F(CharaEffectDraw, SplitWithoutACountDrawsOneStripe) {
  for (int kind : {2, 3}) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    Run(kind, 100, 4, 4, 0);
    Frame();
    Picture want;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        want.Put(kX + x + (kind == 2 ? 4 : 0), kY + y + (kind == 3 ? 4 : 0), CellPx(x, y, 1));
    EXPECT_TRUE(Shows(want));
  }
}

// 波（横） and 波（縦）: the wave of the rule with the frame's phase, which starts at 0, goes up by one
// a frame, stays while paused and wraps from 359 to 0; amplitude and roughness grow with the scale.
TEST_F(CharaEffectDraw, WaveTakesThePhaseOfTheFrame) {
  auto wave = [](int kind, int s, int phase) {
    const int len = 32 * s, thick = 4 * s, frequency = 2;
    const double amplitude = 6.0 * s;
    Picture want;
    double sum = 0;
    for (int t = 0; t < len; t += thick) {
      sum += 360.0 / len * thick;
      const int d =
          static_cast<int>(std::trunc(amplitude * std::sin((phase + sum) * frequency * 0.017453292519943295)));
      for (int a = t; a < std::min(t + thick, len); ++a)
        for (int b = 0; b < len; ++b) {
          if (kind == 4)
            want.Put(kX + d + b, kY + a, CellPx(b, a, s));
          else
            want.Put(kX + a, kY + d + b, CellPx(a, b, s));
        }
    }
    return want;
  };
  for (int kind : {4, 5})
    for (int s : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " scale " << s);
      Scale(s);
      Run(kind, 100, 6, 6, 2, 4);
      Frame();
      EXPECT_TRUE(Shows(wave(kind, s, 0)));
      Frame();
      EXPECT_TRUE(Shows(wave(kind, s, 1)));
      Frame(1);
      EXPECT_TRUE(Shows(wave(kind, s, 2)));
      Frame();
      EXPECT_TRUE(Shows(wave(kind, s, 2))) << "the paused frame kept the phase";
    }
  for (int frame = 4; frame < 360; ++frame) c.Draw(&BackBuffer, 0);
  EXPECT_EQ(c.fx.nWork1, 359);
  c.Draw(&BackBuffer, 0);
  EXPECT_EQ(c.fx.nWork1, 0);
}

// 回転（奥）: the picture narrows to its middle and widens again with its mirror picture on the back;
// the counter is the current value, the source the unscaled cell.
TEST_F(CharaEffectDraw, TurnShowsThePictureOrItsMirrorNarrowedByTheCounter) {
  struct Case {
    int scale, counter, inset;
    bool mirror;
  } cases[] = {{1, 0, 0, false},  {1, 5, 5, false}, {1, 15, 15, false}, {1, 16, 15, true},
               {1, 20, 11, true}, {1, 40, 8, true}, {2, 5, 5, false},   {2, 40, 23, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << k.scale << " counter " << k.counter);
    Scale(k.scale);
    Run(9, 100, k.counter, k.counter);
    Frame();
    const int w = 32 * k.scale;
    const std::uint32_t tag = k.mirror ? kMirrorTag : kCellTag;
    int bad = 0;
    for (int y = kY - 2; y < kY + w + 2; ++y)
      for (int x = kX - 2; x < kX + w + 2; ++x) {
        const bool inside = y >= kY && y < kY + w && x >= kX + k.inset && x < kX + w - k.inset;
        const std::uint32_t p = Back(x, y);
        if (!inside) {
          bad += p != 0;
          continue;
        }
        // Every drawn pixel is of the cell of that side, from the row that belongs there.
        const int sx = static_cast<int>((p >> 12) & 0x3FF), sy = static_cast<int>(p & 0xFFF);
        bad += (p & 0xC00000u) != tag || sx < kCellX || sx >= kCellX + 32 || sy != kCellY + (y - kY) / k.scale;
      }
    EXPECT_EQ(bad, 0);
    if (k.inset == 0) {
      // At full width the picture is the cell itself.
      EXPECT_EQ(Back(kX, kY), Coords(kCellX, kCellY, tag));
      EXPECT_EQ(Back(kX + w - 1, kY), Coords(kCellX + 31, kCellY, tag));
    }
  }
}

// 円: the part of the cell inside a circle of the current radius around its middle, cut in bands
// of the roughness; both grow with the scale. Under Direct3D the cell comes from the work surface.
TEST_F(CharaEffectDraw, CircleCutsBandsOfTheRoughness) {
  struct Case {
    int scale, radius, band;
  } cases[] = {{1, 10, 1}, {1, 20, 3}, {2, 10, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << k.scale << " radius " << k.radius << " band " << k.band);
    Scale(k.scale);
    Run(10, 100, k.radius, k.radius, k.band);
    Frame();
    const int w = 32 * k.scale, half = w / 2, r = k.radius * k.scale, b = k.band * k.scale;
    const int cx = kX + half, cy = kY + half;
    const int xmin = 0, xmax = std::min(256, half + half);  // the work surface is 256 wide
    Picture want;
    auto span = [&](int j, int rows, int m) {
      int s = static_cast<int>(std::floor(std::sqrt(static_cast<double>(r * r - m * m))));
      if (s == r) s = r - 1;
      int from = half - s, to = cx - s, width = 2 * s;
      if (from < xmin) {
        to += xmin - from;
        width -= xmin - from;
        from = xmin;
      }
      if (from + width >= xmax) width = xmax - from;
      for (int row = 0; row < rows; ++row)
        for (int i = 0; i < width; ++i) want.Put(to + i, cy + j + row, CellPx(from + i, half + j + row, k.scale));
    };
    WalkCircleBands(r, b, half, span);
    EXPECT_TRUE(Shows(want));
  }
}

// レンズ under Direct3D: the cell at the corner of the lens square, magnified by a lens of radius
// ⌊√2 × (max(|ox|, |oy|) + width / 2)⌋ around its middle moved by the offsets, drawn at the
// character's middle moved by the same offsets; offsets and distance grow with the scale.
TEST_F(CharaEffectDraw, LensMagnifiesAroundTheDisplacedMiddle) {
  struct Case {
    int scale, p4, p5, distance, radius;
  } cases[] = {{1, 0, 0, 12, 22}, {1, 4, -2, 12, 28}, {2, 2, 3, 10, 53}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << k.scale << " offsets " << k.p4 << ", " << k.p5);
    Scale(k.scale);
    Run(12, 100, k.distance, k.distance, k.p4, k.p5);
    Frame();
    const int w = 32 * k.scale, ox = k.p4 * k.scale, oy = k.p5 * k.scale, r = k.radius, v = k.distance * k.scale;
    const int e = static_cast<int>(std::sqrt(static_cast<double>(r * r + v * v)));
    Picture want;
    for (int j = -r; j <= r; ++j)
      for (int i = -r; i <= r; ++i) {
        if (i * i + j * j > r * r) continue;
        const double z = std::sqrt(static_cast<double>(e * e - (i * i + j * j)));
        const int di = z != 0 ? static_cast<int>(std::trunc(i * v / z + 0.5)) : i;
        const int dj = z != 0 ? static_cast<int>(std::trunc(j * v / z + 0.5)) : j;
        const int sx = w / 2 + ox + di, sy = w / 2 + oy + dj;  // in the cell
        if (sx < 0 || sx >= w || sy < 0 || sy >= w) continue;  // the cleared square around it
        want.Put(kX + w / 2 + ox + i, kY + w / 2 + oy + j, CellPx(sx, sy, k.scale));
      }
    EXPECT_TRUE(Shows(want));
  }
}

// 色変化 under DirectDraw 32 bits: every channel halved toward the palette colour of p4's low byte
// as many times as the current level; a giant character's cell is resized first.
TEST_F(CharaEffectDraw, TintHalvesTowardTheColourOfTheLowByte) {
  UseDevice(0, 32);
  SrcPalette[197] = PALETTEENTRY{200, 40, 90, 0};
  SrcPalette[1] = PALETTEENTRY{1, 2, 3, 0};   // the high byte's colour is not the one
  SrcPalette[69] = PALETTEENTRY{4, 5, 6, 0};  // nor that of the low byte's lower seven bits
  for (int s : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "scale " << s);
    Scale(s);
    Run(13, 100, 2, 2, 0x1C5);
    Frame();
    Picture want;
    for (int y = 0; y < 32 * s; ++y)
      for (int x = 0; x < 32 * s; ++x) {
        const std::uint32_t p = CellPx(x, y, s);
        const int tint[3] = {90, 40, 200};  // blue, green, red: bytes 0, 1, 2
        std::uint32_t out = 0;
        for (int byte = 0; byte < 3; ++byte) {
          int ch = static_cast<int>((p >> (8 * byte)) & 0xFF);
          for (int level = 0; level < 2; ++level) ch = (ch + tint[byte]) >> 1;
          out |= static_cast<std::uint32_t>(ch) << (8 * byte);
        }
        want.Put(kX + x, kY + y, out);
      }
    EXPECT_TRUE(Shows(want));
  }
}

// 回転B under DirectDraw: the pixel path turns the cell about the middle of the screen rectangle;
// at 90 degrees the cell's top row becomes the rectangle's column just right of it, running down.
// 回転A does the same while the character is not resized.
TEST_F(CharaEffectDraw, RotationTurnsAboutTheMiddleOfTheScreenRectangle) {
  UseDevice(0, 32);
  for (int kind : {8, 7})
    for (int s : {1, 2}) {
      if (kind == 7 && s == 2) continue;  // 回転A resizes through its own square: below
      SCOPED_TRACE(testing::Message() << "kind " << kind << " scale " << s);
      Scale(s);
      const int w = 32 * s;
      Run(kind, 100, 0, 0);
      Frame();
      Picture same;
      for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) same.Put(kX + x, kY + y, CellPx(x, y, s));
      EXPECT_TRUE(Shows(same)) << "angle 0";
      Run(kind, 100, 90, 90);
      Frame();
      Picture turned;
      for (int j = 0; j < w; ++j)
        for (int i = 0; i < w; ++i) turned.Put(kX + w - j, kY + i, CellPx(i, j, s));
      EXPECT_TRUE(Shows(turned)) << "angle 90";
    }
}

// 回転A under DirectDraw for a giant character: the unscaled cell turns inside a square of side
// ⌊√2 × 32⌋ = 45, which is stretched to a square of side ⌊√2 × 64⌋ = 90 centred on the character:
// the picture is twice the cell in every direction and stays inside that square at every angle.
TEST_F(CharaEffectDraw, RotationAOfAGiantTurnsTheCellInsideASquare) {
  UseDevice(0, 32);
  Scale(2);
  const int left = kX + 32 - 45, top = kY + 32 - 45;  // the 90-pixel square
  for (int angle : {0, 90, 45}) {
    SCOPED_TRACE(testing::Message() << "angle " << angle);
    Run(7, 100, angle, angle);
    Frame();
    Extent e = Drawn();
    EXPECT_GE(e.left, left);
    EXPECT_GE(e.top, top);
    EXPECT_LT(e.right, left + 90);
    EXPECT_LT(e.bottom, top + 90);
    if (angle == 45) {
      EXPECT_GT(e.right - e.left + 1, 80) << "the turned corners reach out";
      continue;
    }
    EXPECT_EQ(e.right - e.left + 1, 64);
    EXPECT_EQ(e.bottom - e.top + 1, 64);
    // Every pixel of the cell shows as a 2 x 2 block.
    int bad = 0;
    for (int y = e.top; y <= e.bottom; y += 2)
      for (int x = e.left; x <= e.right; x += 2) {
        const std::uint32_t p = Back(x, y);
        bad += (p & 0xC00000u) != kCellTag || Back(x + 1, y) != p || Back(x, y + 1) != p || Back(x + 1, y + 1) != p;
      }
    EXPECT_EQ(bad, 0);
    // The cell's top-left pixel: top left at angle 0, top right at 90.
    EXPECT_EQ(Back(angle == 0 ? e.left : e.right, e.top), Coords(kCellX, kCellY, kCellTag));
  }
}

// 回転A under Direct3D is drawn exactly as 回転B.
TEST_F(CharaEffectDraw, RotationAUnderDirect3DIsRotationB) {
  for (int s : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "scale " << s);
    Scale(s);
    Run(8, 100, 30, 30);
    Frame();
    std::vector<std::uint32_t> b;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) b.push_back(Back(x, y));
    ASSERT_NE(std::count(b.begin(), b.end(), 0u), static_cast<long>(b.size()));
    Run(7, 100, 30, 30);
    Frame();
    int differ = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) differ += Back(x, y) != b[static_cast<std::size_t>(y) * 640 + x];
    EXPECT_EQ(differ, 0);
  }
}

// モザイク under Direct3D: cells of the current strength (times the scale), each the colour of its
// top-left pixel.
TEST_F(CharaEffectDraw, MosaicTakesEachCellsCorner) {
  for (int s : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "scale " << s);
    Scale(s);
    Run(15, 100, 3, 3);
    Frame();
    const int w = 32 * s, cell = 3 * s;
    Picture want;
    for (int y = 0; y < w; ++y)
      for (int x = 0; x < w; ++x) want.Put(kX + x, kY + y, CellPx(x - x % cell, y - y % cell, s));
    EXPECT_TRUE(Shows(want));
  }
}

// ぼかし under Direct3D: a box blur of the current strength in both directions over the cell, each
// pixel the average of the window from −strength to strength − 1 inside the cell.
TEST_F(CharaEffectDraw, BlurAveragesTheWindowOfTheStrength) {
  Run(16, 100, 2, 2);
  Frame();
  Picture want;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      int sum[3] = {0, 0, 0}, n = 0;
      for (int j = -2; j < 2; ++j)
        for (int i = -2; i < 2; ++i) {
          if (x + i < 0 || x + i >= 32 || y + j < 0 || y + j >= 32) continue;
          const std::uint32_t p = CellPx(x + i, y + j, 1);
          for (int byte = 0; byte < 3; ++byte) sum[byte] += static_cast<int>((p >> (8 * byte)) & 0xFF);
          ++n;
        }
      std::uint32_t out = 0;
      for (int byte = 0; byte < 3; ++byte) out |= static_cast<std::uint32_t>(sum[byte] / n) << (8 * byte);
      want.Put(kX + x, kY + y, out);
    }
  EXPECT_TRUE(Shows(want));
}

// ぼかし in 8-bit colour: no blur there; the cell is tinted toward colour 31 by as many lookups in the
// colour-mixing table as the current level, from the resized cell for a giant.
TEST_F(CharaEffectDraw, BlurInEightBitColourTintsTowardColour31) {
  UseDevice(0, 8);
  ASSERT_EQ(DDPersonality(), plat::RasterPersonality::DirectDraw8);
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) BlendTable8[256 * a + b] = static_cast<BYTE>(Mix8(a, b));
  for (int s : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "scale " << s);
    Scale(s);
    Run(16, 100, 3, 3);
    Frame();
    Picture want;
    for (int y = 0; y < 32 * s; ++y)
      for (int x = 0; x < 32 * s; ++x) {
        int p = Index8(kCellX + x / s, kCellY + y / s);
        for (int level = 0; level < 3; ++level) p = Mix8(p, 31);
        want.Put(kX + x, kY + y, static_cast<std::uint32_t>(p));
      }
    EXPECT_TRUE(Shows(want));
  }
}

// Every draw method: a paused frame draws the picture of the frame before it and keeps the value;
// a frame that is not paused moves the value on by its step; a transparent character draws nothing
// while its effect goes on.
TEST_F(CharaEffectDraw, EveryMethodAdvancesOncePerFrameUnlessPaused) {
  for (int kind = 1; kind <= 16; ++kind) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    c.charDef.bTransparent = 0;
    Run(kind, 10, 4, 64, 3, 2);  // 4 -> 64 over 60 frames: one a frame
    Frame(1);
    std::vector<std::uint32_t> paused;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) paused.push_back(Back(x, y));
    // 点滅 and 半透明 count time only: from 0, by a sixth of a tenth of a second a frame.
    const bool blinking = kind == 6 || kind == 14;
    const double start = blinking ? 0 : 4, step = blinking ? 1.0 / 6 : 1;
    EXPECT_DOUBLE_EQ(c.fx.dValue, start);
    if (kind != 6) {  // 点滅 hides the character first
      EXPECT_NE(std::count(paused.begin(), paused.end(), 0u), static_cast<long>(paused.size()));
    }
    Frame(0);
    int differ = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) differ += Back(x, y) != paused[static_cast<std::size_t>(y) * 640 + x];
    EXPECT_EQ(differ, 0) << "the paused frame drew what the next one draws";
    EXPECT_DOUBLE_EQ(c.fx.dValue, start + step);
    c.charDef.bTransparent = 1;
    Frame(0);
    EXPECT_EQ(Drawn().left, -1);
    EXPECT_DOUBLE_EQ(c.fx.dValue, start + 2 * step);
    EXPECT_EQ(c.fx.nEffect, 1);
  }
  c.charDef.bTransparent = 0;
}

// The work surfaces an effect draws the cell into are copied over whole, transparent pixels too, or
// cleared first: what they held before (another character's picture) never shows. Each effect is
// drawn twice, paused, from a cell with transparent pixels, once after the work surfaces were filled
// with one colour and once with another, and both pictures must be the same, under Direct3D and
// DirectDraw, for a character at its size and a giant.
TEST_F(CharaEffectDraw, WhatTheWorkSurfacesHeldNeverShows) {
  struct Case {
    int kind, value, p4, p5;
  } cases[] = {{1, 3, 0, 0},  {2, 4, 3, 0},     {3, 4, 3, 0},   {4, 6, 2, 4},   {5, 6, 2, 4},
               {7, 30, 0, 0}, {8, 30, 0, 0},    {10, 12, 2, 0}, {11, 48, 0, 0}, {12, 12, 2, 1},
               {13, 2, 5, 0}, {14, 9999, 0, 0}, {15, 3, 0, 0},  {16, 2, 0, 0}};
  for (int direct3D : {1, 0}) {
    UseDevice(direct3D, 32);
    for (int index : {kSheet, kMirrorSheet}) {
      plat::RasterSurface* sheet = DDRasterOf(&StdSurface[index]);
      for (int y = 0; y < sheet->Height(); ++y)
        for (int x = 0; x < sheet->Width(); ++x)
          if ((x + 2 * y) % 5 == 0) sheet->Put(x, y, 0);  // transparent
    }
    for (int s : {1, 2})
      for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (direct3D ? "Direct3D" : "DirectDraw") << ", kind " << k.kind << ", scale "
                                        << s);
        Scale(s);
        Run(k.kind, 100, k.value, k.value, k.p4, k.p5);
        std::vector<std::uint32_t> first;
        for (std::uint32_t before : {0xFF123456u, 0xFF654321u}) {
          for (DDSURFACEDATA* work : {lpWorkA, lpWorkB}) DDRasterOf(work)->FillAll(before);
          Frame(1);
          std::vector<std::uint32_t> shown;
          for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) shown.push_back(Back(x, y));
          if (first.empty()) {
            first = shown;
            ASSERT_NE(std::count(shown.begin(), shown.end(), 0u), static_cast<long>(shown.size()));
            continue;
          }
          int differ = 0;
          for (std::size_t i = 0; i < shown.size(); ++i) differ += shown[i] != first[i];
          EXPECT_EQ(differ, 0);
        }
      }
  }
}

// The transparent pixels of a character's cell show what is below it through every draw method at
// rest (no distance, shift, amplitude, angle or growth; a circle wider than the cell; the least tint,
// mosaic and blur; the semi-transparent picture), under Direct3D, also while the character blinks in
// its invincible colour, and under DirectDraw, for a character at its size and a giant, while its
// other pixels are drawn.
TEST_F(CharaEffectDraw, TransparentPixelsShowWhatIsBelowThroughEveryMethod) {
  ANIMCOLOR savedColours[10];
  std::memcpy(savedColours, AnimColorTable, sizeof savedColours);
  SystemData.bCompat287 = 1;
  SystemData.nColourCycleStep = 100;
  ResetPaletteCycle();
  CyclePalette();
  CyclePalette();  // colour 3: red 100, added
  constexpr std::uint32_t kBelow = 0x102030u;
  auto clear = [](int x, int y) { return (x + 2 * y) % 5 == 0; };
  struct Case {
    int kind, value, p4, p5;
  } cases[] = {{0, 0, 0, 0},   {1, 0, 0, 0},  {2, 0, 4, 0},     {3, 0, 4, 0},  {4, 0, 2, 4},
               {5, 0, 2, 4},   {7, 0, 0, 0},  {8, 0, 0, 0},     {9, 0, 0, 0},  {10, 24, 1, 0},
               {11, 32, 0, 0}, {13, 1, 5, 0}, {14, 9999, 0, 0}, {15, 1, 0, 0}, {16, 2, 0, 0}};
  for (int display : {0, 1, 2}) {  // Direct3D, Direct3D while blinking, DirectDraw
    const bool blinking = display == 1;
    UseDevice(display == 2 ? 0 : 1, 32);
    DefDamageMode(c.charDef) = blinking ? 1 : 0;
    DefInvincibleColour(c.charDef) = blinking ? 3 : 0;
    const int cellY = blinking ? 6 * 32 : kCellY;  // an invincible character's row is 4 further down
    for (int index : {kSheet, kMirrorSheet}) {
      plat::RasterSurface* sheet = DDRasterOf(&StdSurface[index]);
      for (int y = 0; y < sheet->Height(); ++y)
        for (int x = 0; x < sheet->Width(); ++x)
          if (clear(x, y)) sheet->Put(x, y, 0);  // transparent
    }
    for (int s : {1, 2})
      for (const Case& k : cases) {
        if (k.kind == 7 && s == 2) continue;  // 回転A turns a giant inside a square of its own
        SCOPED_TRACE(testing::Message() << (display == 2 ? "DirectDraw"
                                            : blinking   ? "Direct3D, blinking"
                                                         : "Direct3D")
                                        << ", kind " << k.kind << ", scale " << s);
        Scale(s);
        Run(k.kind, 100, k.value, k.value, k.p4, k.p5);
        DDRasterOf(&BackBuffer)->FillAll(0xFF000000u | kBelow);
        c.Draw(&BackBuffer, 1);
        int shownThrough = 0, drawn = 0, wrong = 0;
        for (int y = 0; y < 32 * s; ++y)
          for (int x = 0; x < 32 * s; ++x) {
            const bool transparent = clear(kCellX + x / s, cellY + y / s);
            const bool below = Back(kX + x, kY + y) == kBelow;
            shownThrough += transparent && below;
            drawn += !transparent && !below;
            wrong += transparent != below;
          }
        EXPECT_EQ(wrong, 0) << shownThrough << " transparent pixels show what is below, " << drawn
                            << " others are drawn";
      }
  }
  ResetPaletteCycle();
  std::memcpy(AnimColorTable, savedColours, sizeof savedColours);
}

// The current value of an effect is cut toward zero where a whole number is needed: a burst whose
// distance has come down to −0.5 still shows the picture whole.
TEST_F(CharaEffectDraw, FractionalValuesAreCutTowardZero) {
  Run(1, 1, 0, -3);  // 破裂 from 0 to −3 pixels in six frames: −0.5 a frame
  Frame();
  ASSERT_EQ(c.fx.dValue, -0.5);
  Frame();
  Picture want;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) want.Put(kX + x, kY + y, CellPx(x, y, 1));
  EXPECT_TRUE(Shows(want));
}

// An effect that has ended is over: the frame after its last one shows the plain picture.
TEST_F(CharaEffectDraw, AfterItsEndTheEffectGivesWayToThePlainPicture) {
  Run(1, 1, 0, 6);  // 破裂 from 0 to 6 pixels in six frames, which ends in the seventh
  for (int frame = 1; frame <= 7; ++frame) {
    Frame();
    EXPECT_EQ(Back(kX - (frame - 1), kY - (frame - 1)), CellPx(0, 0, 1)) << frame;
  }
  EXPECT_EQ(c.fx.nEffect, 0);
  Frame();
  Picture want;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) want.Put(kX + x, kY + y, CellPx(x, y, 1));
  EXPECT_TRUE(Shows(want));
}

// A transparent character's effect keeps its value in a paused frame and ends in the frames that are
// not paused; when the character shows again, it shows its plain picture.
TEST_F(CharaEffectDraw, EffectOfATransparentCharacterEndsUnseen) {
  Run(1, 1, 0, 6);  // 破裂 from 0 to 6 pixels in six frames, which ends in the seventh
  c.charDef.bTransparent = 1;
  Frame(1);
  EXPECT_EQ(c.fx.dValue, 0);
  for (int frame = 1; frame <= 7; ++frame) {
    Frame();
    EXPECT_EQ(Drawn().left, -1);
  }
  EXPECT_EQ(c.fx.nEffect, 0);
  c.charDef.bTransparent = 0;
  Frame();
  Picture want;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) want.Put(kX + x, kY + y, CellPx(x, y, 1));
  EXPECT_TRUE(Shows(want));
}

// A character defeated through Die is drawn through its running defeat effect (frame 0 of its
// pictures, no mark): a computer-controlled one goes in the frame the effect ends, a player-controlled one a
// second of frames after it.
TEST_F(CharaEffectDraw, DefeatedCharacterShowsItsEffectToTheEnd) {
  Sheet(43, 256, 480, 0x100000u);
  DefShowMark(c.charDef) = 1;
  const int savedRate = SceneManager.nFrameRate;
  SceneManager.nFrameRate = 60;
  for (int control : {1, 0}) {
    SCOPED_TRACE(testing::Message() << "control " << control);
    c.nControl = control;
    c.nDyingFrames = 0;
    c.ScreenRect();
    // The defeat starts the character's defeat effect: 破裂 from 0 to 6 pixels in six frames, which
    // ends in the seventh.
    EffectDb::CharaEffects({{1, 1, 0, 6, 0, 0}});
    DefDefeatFx(c.charDef) = 1;
    ASSERT_EQ(c.Die(), 0);
    ASSERT_EQ(c.bDying, 1);
    ASSERT_EQ(c.fx.nEffect, 1);
    for (int frame = 1; frame <= 7; ++frame) {
      DDRasterOf(&BackBuffer)->FillAll(0);
      const double before = c.fx.dValue;
      EXPECT_EQ(c.DrawDying(&BackBuffer, 1), 0) << "paused";
      EXPECT_EQ(c.fx.dValue, before);
      const int d = frame - 1;
      EXPECT_EQ(Back(kX - d, kY - d), Coords(kCellX, kCellY, kCellTag)) << frame;
      EXPECT_EQ(Back(kX + 16 + d, kY + 16 + d), Coords(kCellX + 16, kCellY + 16, kCellTag)) << frame;
      const int ended = frame == 7 && control == 1;
      ASSERT_EQ(c.DrawDying(&BackBuffer, 0), ended) << frame;
    }
    EXPECT_EQ(c.fx.nEffect, 0);
    if (control == 0) {
      for (int frame = 1; frame <= 60; ++frame) ASSERT_EQ(c.DrawDying(&BackBuffer, 0), 0) << frame;
      EXPECT_EQ(c.DrawDying(&BackBuffer, 0), 1);
    }
  }
  SceneManager.nFrameRate = savedRate;
}

// A defeated character keeps the picture row of its state through its defeat effect: a block
// character's row is 8 below its base row (the animation set's default offset).
TEST_F(CharaEffectDraw, DefeatedCharacterKeepsThePictureRowOfItsState) {
  c.nControl = 1;
  DefBlockChara(c.charDef) = 1;
  c.ScreenRect();
  EffectDb::CharaEffects({{1, 1, 0, 6, 0, 0}});  // 破裂 from 0 to 6 pixels in six frames
  DefDefeatFx(c.charDef) = 1;
  ASSERT_EQ(c.Die(), 0);
  DDRasterOf(&BackBuffer)->FillAll(0);
  ASSERT_EQ(c.DrawDying(&BackBuffer, 0), 0);
  Picture want;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) want.Put(kX + x, kY + y, Coords(kCellX + x, 10 * 32 + y, kCellTag));
  EXPECT_TRUE(Shows(want));
}


// Entries with values at the ends of int (a stranger's project) draw, frame by frame, what the
// same entry draws at a moderate value that shows the same: a tint of level INT_MAX as one of the
// level after which nothing changes (8 halvings at 16 and 32 bits; at 8 bits, with a table that steps
// every index to the next, the level INT_MAX is 255 past a multiple of 256), a split into INT_MAX
// parts as one into as many parts as the cell has rows, a lens, a burst or a wave that puts the
// picture off the screen as a moderate one, a circle, a mosaic or a blur larger than the cell as one
// just as large.
TEST_F(CharaEffectDraw, ValuesAtTheEndsOfIntDrawAsTheModerateValuesThatShowTheSame) {
  struct Case {
    const char* what;
    int direct3D, bpp, scale, kind;
    std::vector<int> extreme, moderate;  // start, end, p4, p5
  } cases[] = {
      {"tint, DirectDraw 32 bits", 0, 32, 1, 13, {INT_MAX, INT_MAX, 0x1C5}, {8, 8, 0x1C5}},
      {"tint of a giant, DirectDraw 16 bits", 0, 16, 2, 13, {INT_MAX, INT_MAX, 197}, {8, 8, 197}},
      {"tint, DirectDraw 8 bits", 0, 8, 1, 13, {INT_MAX, INT_MAX, 40}, {255, 255, 40}},
      {"blur as a tint, DirectDraw 8 bits", 0, 8, 1, 16, {INT_MAX, INT_MAX}, {255, 255}},
      {"tint, Direct3D", 1, 32, 1, 13, {INT_MAX, INT_MAX, 40}, {5, 5, 40}},
      {"split into INT_MAX parts", 1, 32, 1, 2, {4, 4, INT_MAX}, {4, 4, 32}},
      {"split of a giant into INT_MAX parts", 0, 32, 2, 3, {4, 4, INT_MAX}, {4, 4, 64}},
      {"lens displaced by INT_MAX, Direct3D", 1, 32, 1, 12, {5, 5, INT_MAX, 0}, {5, 5, 1000000, 0}},
      {"lens of a giant displaced by INT_MIN, DirectDraw", 0, 32, 2, 12, {5, 5, 0, INT_MIN}, {5, 5, 0, -1000000}},
      {"burst by INT_MAX", 0, 32, 2, 1, {INT_MAX, INT_MAX}, {1000, 1000}},
      {"wave of amplitude INT_MAX", 0, 32, 1, 4, {INT_MAX, INT_MAX, 4, 2}, {10000000, 10000000, 4, 2}},
      {"circle of radius INT_MAX", 1, 32, 1, 10, {INT_MAX, INT_MAX, 2}, {1000, 1000, 2}},
      {"circle of a giant of radius INT_MAX", 0, 32, 2, 10, {INT_MAX, INT_MAX, 1}, {1000, 1000, 1}},
      {"mosaic of strength INT_MAX", 0, 32, 1, 15, {INT_MAX, INT_MAX}, {32, 32}},
      {"blur of strength INT_MAX", 1, 32, 1, 16, {INT_MAX, INT_MAX}, {32, 32}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    UseDevice(k.direct3D, k.bpp);
    if (k.bpp == 8)
      for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) BlendTable8[256 * a + b] = static_cast<BYTE>((a + 1) & 0xFF);
    SrcPalette[197] = PALETTEENTRY{200, 40, 90, 0};
    Scale(k.scale);
    auto frames = [&](const std::vector<int>& v) {
      Run(k.kind, 100, v[0], v[1], v.size() > 2 ? v[2] : 0, v.size() > 3 ? v[3] : 0);
      std::vector<std::uint32_t> px;
      for (int f = 0; f < 2; ++f) {
        Frame();
        for (int y = 0; y < 480; ++y)
          for (int x = 0; x < 640; ++x) px.push_back(Back(x, y));
      }
      return px;
    };
    const std::vector<std::uint32_t> moderate = frames(k.moderate), extreme = frames(k.extreme);
    std::size_t differ = 0, first = 0;
    for (std::size_t i = 0; i < moderate.size(); ++i)
      if (moderate[i] != extreme[i] && differ++ == 0) first = i;
    EXPECT_EQ(differ, 0u) << "frame " << first / (640 * 480) + 1 << ", first at (" << first % 640 << ", "
                          << first / 640 % 480 << ")";
  }
}

}  // namespace chara_effect_draw_test
