// The texts of the heads-up display under Direct3D 32 bits: labels before the values, "-" for
// unlimited lives after a label or an icon, and the numbers printed over the gauges. The strip the
// scene draws is compared pixel for pixel with one put together from the layout table by hand: the
// status strip, the icons and gauge cells at the places worked out for the case, and each text as
// the Font prints it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "play_fixture.h"
#include "support/coord_sheets.h"

namespace hud_texts_test {

constexpr int kStatusStrip = 46, kAccessory = 49, kFontFrame = 45;
constexpr std::uint32_t kStripTag = 0x800000u;

class HudTexts : public PlayFixture, protected CoordSheets {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    std::memcpy(savedPalette, SrcPalette, sizeof savedPalette);
    ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, nullptr, nullptr, 0, 0));
    SrcPalette[241] = PALETTEENTRY{255, 255, 255, 0};
    SrcPalette[240] = PALETTEENTRY{255, 0, 0, 0};
    Sheet(kStatusStrip, 640, 20, kStripTag);
    Sheet(kAccessory, 256, 208);
    DDSURFACEDATA& frame = Sheet(kFontFrame, 64, 64);
    ASSERT_TRUE(Fonts[0].Create("ＭＳ ゴシック", 0, 10, 10, 10, 241, &frame, 1, 240, nullptr, 0));
    ASSERT_TRUE(Fonts[1].Create("ＭＳ ゴシック", 0, 16, 16, 16, 241, &frame, 1, 240, nullptr, 0));
    scene->bShowHud = 1;
    for (auto& e : SystemData.HudEntries) {
      e.bShow = 0;
      e.nWarnLevel = -1;  // no warning colour in these cases
    }
  }
  void TearDown() override {
    Fonts[0].Release();
    Fonts[1].Release();
    ReleaseSheets();
    DDRelease();
    std::memcpy(SrcPalette, savedPalette, sizeof savedPalette);
    PlayFixture::TearDown();
  }
  cHudEntry& Show(int item, int icon, const char* label, int digits, int gaugeNumber = 0) {
    cHudEntry& e = SystemData.HudEntries[static_cast<std::size_t>(item)];
    e.bShow = 1;
    e.bIcon = icon;
    e.strLabel = label;
    e.nDigits = digits;
    e.bGaugeNumber = gaugeNumber;
    return e;
  }
  static std::vector<std::uint32_t> Strip() {
    std::vector<std::uint32_t> px;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 640; ++x) px.push_back(Back(x, y));
    return px;
  }
  static void Clear() { DDFillSurfaceRGB(&BackBuffer, 0xFF000000u); }
  // The strip the scene draws, then the hand-made one; the first pixel that differs is reported.
  void ExpectStrip(const std::function<void()>& handMade) {
    Clear();
    scene->DrawHud(&BackBuffer);
    const std::vector<std::uint32_t> drawn = Strip();
    Clear();
    DDBlt(&BackBuffer, 0, 0, 640, 20, &StdSurface[kStatusStrip], 0, 0, 1);
    handMade();
    const std::vector<std::uint32_t> expected = Strip();
    int differing = 0, firstX = -1, firstY = -1;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      if (drawn[i] == expected[i]) continue;
      if (differing++ == 0) {
        firstX = static_cast<int>(i % 640);
        firstY = static_cast<int>(i / 640);
      }
    }
    EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << ")";
  }
  static void Icon(int x, int item) { DDBlt(&BackBuffer, x, 3, 16, 16, &StdSurface[kAccessory], 16 * item, 32, 1); }
  static void Gauge(int g, int column, int fill) {
    DDBlt(&BackBuffer, g, 3, 50, 16, &StdSurface[kAccessory], column, 128, 1);
    DDBlt(&BackBuffer, g, 3, fill, 16, &StdSurface[kAccessory], column, 144, 1);
  }
  static void Text16(int x, const char* text) { Fonts[1].Draw(&BackBuffer, x, 3, text, 0); }
  static void Text10(int x, const char* text) { Fonts[0].Draw(&BackBuffer, x, 6, text, 0); }

  PALETTEENTRY savedPalette[256];
};

// Labels: the value follows its label, the gauge starts after the label's characters, and unlimited
// lives read "-" after the label. Widths 2 x 16 + 6 x 16 = 128, 2 x 16 + 50 = 82 and 2 x 16 + 2 x 16
// = 64 leave gaps of (638 - 274) / 4 = 91: the items start at 91, 310 and 483, the gauge at 342.
TEST_F(HudTexts, LabelsComeBeforeTheValuesAndUnlimitedLivesReadAsADash) {
  Show(0, 0, "SC", 6);
  Show(2, 0, "HP", 0, 1);
  Show(4, 0, "残機", 2);
  SaveData.nRankValue0 = 1234;
  scene->Player().charDef.nMaxHp = 40;
  scene->Player().nHP = 30;  // fill 30 x 50 / 40 = 37
  SaveData.nLives = 999999;
  ExpectStrip([] {
    Text16(91, "SC1234");
    Text16(310, "HP");
    Gauge(342, 0, 37);
    Text10(342, "30");
    Text16(483, "残機-");
  });
  SaveData.nLives = 7;
  ExpectStrip([] {
    Text16(91, "SC1234");
    Text16(310, "HP");
    Gauge(342, 0, 37);
    Text10(342, "30");
    Text16(483, "残機7");
  });
}

// Icons: the value or "-" is printed 16 pixels right of the icon, and the SP gauge number in the
// small font over the gauge. Widths 16 + 3 x 16 = 64, 16 + 50 = 66 and 16 + 16 = 32 leave gaps of
// (638 - 162) / 4 = 119: the items start at 119, 302 and 487, the gauge at 318.
TEST_F(HudTexts, AfterAnIconTheValueOrADashAndTheGaugeNumber) {
  Show(1, 1, "", 3);
  Show(3, 1, "", 0, 1);
  Show(4, 1, "", 1);
  SaveData.nScore = 77;
  scene->Player().charDef.nMaxSp = 20;
  scene->Player().nSP = 5;  // fill 5 x 50 / 20 = 12
  SaveData.nLives = 999999;
  ExpectStrip([] {
    Icon(119, 1);
    Text16(135, "77");
    Icon(302, 3);
    Gauge(318, 64, 12);
    Text10(318, "5");
    Icon(487, 4);
    Text16(503, "-");
  });
  // Without the number switch the gauge shows no number.
  SystemData.HudEntries[3].bGaugeNumber = 0;
  SaveData.nLives = 3;
  ExpectStrip([] {
    Icon(119, 1);
    Text16(135, "77");
    Icon(302, 3);
    Gauge(318, 64, 12);
    Icon(487, 4);
    Text16(503, "3");
  });
}

}  // namespace hud_texts_test
