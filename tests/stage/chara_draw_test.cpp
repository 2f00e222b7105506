// Character drawing: which animation frame shows, the picture row of the character's state and its
// blink colour, the cell at its computed or fixed place, the mark over it at its size, the draw
// methods of the blink and zoom effects, the HP and SP gauges in both row layouts of the gauge image
// and the defeat display; and the block sheet read 15 cells to a column.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <list>
#include <sstream>
#include <vector>

#include "draw/mode_palette.h"
#include "object_draw_fixture.h"
#include "play/scene_manager.h"
#include "records/block.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/stage_chara.h"

namespace {

constexpr std::uint32_t kCharaTag = 0x400000u;
constexpr std::uint32_t kMarkTag = 0x800000u;
constexpr std::uint32_t kGaugeTag = 0x200000u;

// The transparent pixels of the gauge image and the mark sheet: a few in every row, in other columns
// from one row to the next, so that a piece drawn over another shows the one below through them.
bool ClearPixel(int x, int y) { return (x + 3 * y) % 7 == 0; }

// Makes the pixels of ClearPixel transparent in a sheet made by CoordSheets::Sheet.
void ClearPixels(DDSURFACEDATA& sd) {
  plat::RasterSurface* s = DDRasterOf(&sd);
  for (int y = 0; y < s->Height(); ++y)
    for (int x = 0; x < s->Width(); ++x)
      if (ClearPixel(x, y)) s->Put(x, y, 0);
}

// What the whole back buffer should show: 0 where nothing is drawn.
struct Screen {
  explicit Screen(std::uint32_t below = 0) : px(640 * 480, below) {}
  std::vector<std::uint32_t> px;
  void Put(int x, int y, std::uint32_t v) {
    if (x >= 0 && x < 640 && y >= 0 && y < 480) px[static_cast<std::size_t>(y) * 640 + x] = v;
  }
};

cTimedAnime Timed(int value, int timed, int remain, int flow = 0, int duration = 100) {
  cTimedAnime t;
  t.anime.Seqs = {{AnimeFrame{value, duration, 0}, AnimeFrame{kAnimeEnd, 0, 0}}};
  t.bTimed = timed;
  t.nRemain = remain;
  t.nFlowId = flow;
  return t;
}

class CharaDraw : public ObjectDrawFixture {
 protected:
  void SetUp() override {
    ObjectDrawFixture::SetUp();
    // Character cell 16 of sheet 1, base row 2, facing right, at screen (100, 50).
    c.charDef.nImageKind = 1;
    c.nGraphic = 1;
    DefBaseRow(c.charDef) = 2;
    c.charDef.nAnimeSet = 0;
    c.nFacing = 1;
    c.dX = 320 + 100;
    c.dY = 320 + 50;
    c.nDispW = c.nDispH = c.nBaseDispW = c.nBaseDispH = 32;
    c.charDef.nMaxHp = 100;
    // Under Direct3D characters draw from the second image set: sheet 1 facing right is surface 23.
    Sheet(23, 480, 640, kCharaTag);
  }
  // A character effect of the given kind as database entry 1, running on the character.
  void RunEffect(int kind, int p2 = 0) {
    Database.m_CharaEffect.resize(2);
    Database.m_CharaEffect[1].nKind = kind;
    Database.m_CharaEffect[1].anParam[1] = p2;
    c.fx.nEffect = 1;
  }
  bool DrawnAt(int x, int y) {
    ClearBack();
    c.Draw(&BackBuffer, 0);
    return Back(x, y) != 0;
  }
  cChara c;
};

::testing::AssertionResult BackShows(const Screen& want) {
  int wrong = 0;
  std::ostringstream first;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::uint32_t w = want.px[static_cast<std::size_t>(y) * 640 + x];
      const std::uint32_t got = DDRasterOf(&BackBuffer)->Get(x, y) & 0x00FFFFFFu;
      if (got != w && wrong++ < 5)
        first << " (" << x << ", " << y << "): " << std::hex << got << " not " << w << std::dec;
    }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels differ, first" << first.str();
}

TEST_F(CharaDraw, TimedAnimationWithLeastTimeLeftShows) {
  EXPECT_EQ(c.StepAnime(1), 0);  // no animation at all
  c.lstTimedAnime = {Timed(7, 0, 0)};
  EXPECT_EQ(c.StepAnime(1), 7);  // an untimed entry shows while no timed one is there
  c.lstTimedAnime = {Timed(7, 0, 0), Timed(8, 1, 10), Timed(9, 1, 3), Timed(6, 1, 5)};
  EXPECT_EQ(c.StepAnime(1), 9);
  // Stepping counts the time down; a one-shot animation that reached its end goes.
  c.lstTimedAnime = {Timed(8, 1, 10), Timed(4, 1, 1, 0, 1)};
  EXPECT_EQ(c.StepAnime(0), 8);
  ASSERT_EQ(c.lstTimedAnime.size(), 1u);
  EXPECT_EQ(c.lstTimedAnime.front().nRemain, 9);
}

TEST_F(CharaDraw, TimedAnimationsOfAFlow) {
  c.lstTimedAnime = {Timed(1, 1, 0, 1), Timed(2, 1, 2, 1), Timed(3, 1, 0, 2)};
  c.EndTimedAnimes(1);
  ASSERT_EQ(c.lstTimedAnime.size(), 2u);  // the one of flow 1 without time left went
  EXPECT_EQ(c.lstTimedAnime.front().nFlowId, 1);
  EXPECT_EQ(c.lstTimedAnime.front().bSuspended, 1);
  EXPECT_EQ(c.lstTimedAnime.back().bSuspended, 0);
  EXPECT_EQ(c.StepAnime(1), 3);  // a suspended entry does not show
  c.ResumeTimedAnimes(1);
  EXPECT_EQ(c.lstTimedAnime.front().bSuspended, 0);
  c.RemoveTimedAnimes(7);
  EXPECT_EQ(c.lstTimedAnime.size(), 2u);
  c.RemoveTimedAnimes(1);
  ASSERT_EQ(c.lstTimedAnime.size(), 1u);
  EXPECT_EQ(c.lstTimedAnime.front().nFlowId, 2);
}

// Ending a flow's animations keeps an entry with one frame of time left (remaining + extra − 1 = 0)
// and only suspends it, so that it shows again when the flow resumes.
TEST_F(CharaDraw, EndedAnimationWithAFrameLeftIsOnlySuspended) {
  cTimedAnime last = Timed(5, 1, 1, 1);
  cTimedAnime extra = Timed(6, 1, -1, 1);
  extra.nExtra = 2;
  for (const cTimedAnime& t : {last, extra}) {
    SCOPED_TRACE(testing::Message() << "remaining " << t.nRemain << ", extra " << t.nExtra);
    c.lstTimedAnime = {t};
    c.EndTimedAnimes(1);
    ASSERT_EQ(c.lstTimedAnime.size(), 1u);
    EXPECT_EQ(c.lstTimedAnime.front().bSuspended, 1);
    c.ResumeTimedAnimes(1);
    c.Draw(&BackBuffer, 1);
    EXPECT_EQ(Back(100, 50), Coords(32, (2 + t.anime.Seqs[0][0].nValue) * 32, kCharaTag));
  }
}

// Which animation the character shows, seen in the picture row of its cell (base row 2 plus the
// frame): the timed entry with the least time left (the first of equals); once one has run out, the
// run-out entry nearest its end, whatever its kind; an untimed entry while no timed one is there;
// a suspended entry never. The frames are paused, so nothing counts down.
TEST_F(CharaDraw, PictureRowOfTheAnimationThatShows) {
  auto timed = [](int value, int remain) { return Timed(value, 1, remain); };
  auto untimed = [](int value, int remain = 0) { return Timed(value, 0, remain); };
  auto suspended = [](int value, int remain) {
    cTimedAnime t = Timed(value, 1, remain);
    t.bSuspended = 1;
    return t;
  };
  struct Case {
    const char* what;
    std::list<cTimedAnime> entries;
    int frame;
  } cases[] = {
      {"none", {}, 0},
      {"an untimed one", {untimed(7)}, 7},
      {"the least time left", {timed(8, 10), timed(9, 3), timed(6, 5)}, 9},
      {"equal time left", {timed(8, 3), timed(9, 3)}, 8},
      {"a timed one after an untimed one", {untimed(7), timed(8, 10)}, 8},
      {"an untimed one after a timed one", {timed(8, 10), untimed(7)}, 8},
      {"a suspended one", {timed(8, 3), suspended(9, 1)}, 8},
      {"a suspended one alone", {suspended(9, 1)}, 0},
      {"run out: the first two", {timed(8, -1), timed(9, -3)}, 9},
      {"run out: one at 0 after them", {timed(8, -3), timed(9, -2), timed(6, 0)}, 6},
      {"run out: as far as the chosen one", {timed(8, -3), timed(9, -2), timed(6, -2)}, 9},
      {"run out: one further", {timed(8, -1), timed(9, -2), timed(6, -5)}, 9},
      {"run out: one at 0 first", {timed(8, -3), timed(9, 0), timed(6, -1)}, 9},
      {"run out: an untimed one at 0 after them", {timed(8, -1), timed(9, -2), untimed(7)}, 7},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    c.lstTimedAnime = k.entries;
    ClearBack();
    c.Draw(&BackBuffer, 1);
    EXPECT_EQ(Back(100, 50), Coords(32, (2 + k.frame) * 32, kCharaTag));
  }
}

// Frames that are not paused count the time of every animation that is not suspended; a suspended
// one keeps its time, and a paused frame shows the character's own animation where it stands.
TEST_F(CharaDraw, SuspendedAnimationsAndPausedFramesKeepTheirTime) {
  auto row = [this](int paused) {
    ClearBack();
    c.Draw(&BackBuffer, paused);
    return static_cast<int>(Back(100, 50) & 0xFFF) / 32 - 2;
  };
  c.anime.Seqs = {{AnimeFrame{3, 1, 0}, AnimeFrame{5, 1, 0}, AnimeFrame{kAnimeLoop, 0, 0}}};
  c.anime.Set(0, 1);
  EXPECT_EQ(row(0), 5);
  EXPECT_EQ(row(1), 5);
  EXPECT_EQ(row(1), 5);
  EXPECT_EQ(row(0), 3);

  c.lstTimedAnime = {Timed(8, 1, 3, 1), Timed(9, 1, 2, 2)};
  c.EndTimedAnimes(2);
  EXPECT_EQ(row(0), 8);  // 8 has 2 frames left, 9 is suspended with 2
  c.ResumeTimedAnimes(2);
  EXPECT_EQ(row(0), 8);  // 1 and 1: the first of equals
  EXPECT_EQ(row(0), 9);  // both run out: the second one
}

TEST_F(CharaDraw, BaseRowFollowsTheStateAndBlinkColour) {
  DefBaseRow(c.charDef) = 3;
  cDrawSrc src;
  EXPECT_EQ(c.GetBaseRow(src), 3);
  DefFlying(c.charDef) = 1;
  DefBlockChara(c.charDef) = 1;
  DefDamageMode(c.charDef) = 1;
  DefInvincibleColour(c.charDef) = 3;
  SystemData.bCompat287 = 0;
  EXPECT_EQ(c.GetBaseRow(src), 3 + 0 + 8 + 4);  // the default offsets: flying 0, block 8, damage 4
  EXPECT_EQ(src.bBlend, 0);
  SystemData.bCompat287 = 1;
  c.GetBaseRow(src);
  EXPECT_EQ(src.bBlend, 1);
  EXPECT_EQ(src.blend.dwDiffuse, AnimColorTable[3].dwColor);
  DefInvincibleColour(c.charDef) = 0;
  c.GetBaseRow(src);
  EXPECT_EQ(src.bBlend, 0);
}

// Under Direct3D the blink colour shows only on an invincible character with a blink colour while the
// invincible blink is on; an invincible character shows the picture row 4 below its base row. The
// colour cycle has brought every level to 100: colour 3 adds red 100, colour 1 (the first of the
// table) grey 100 and colour 9 (the last, in its first phase) red 100.
TEST_F(CharaDraw, BlinkColourShowsOnlyWhileInvincible) {
  ANIMCOLOR savedColours[10];
  std::memcpy(savedColours, AnimColorTable, sizeof savedColours);
  SystemData.nColourCycleStep = 100;
  ResetPaletteCycle();
  CyclePalette();
  CyclePalette();
  struct Case {
    int damage, colour, blinkSetting;
    int red, green, blue;  // what the blink adds to each channel
  } cases[] = {{1, 3, 1, 100, 0, 0}, {0, 3, 1, 0, 0, 0},       {1, 0, 1, 0, 0, 0},
               {1, 3, 0, 0, 0, 0},   {1, 1, 1, 100, 100, 100}, {1, 9, 1, 100, 0, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "damage mode " << k.damage << ", colour " << k.colour << ", blink setting "
                                    << k.blinkSetting);
    DefDamageMode(c.charDef) = static_cast<std::int8_t>(k.damage);
    DefInvincibleColour(c.charDef) = static_cast<std::int8_t>(k.colour);
    SystemData.bCompat287 = k.blinkSetting;
    ClearBack();
    c.Draw(&BackBuffer, 0);
    const int row = k.damage ? 6 : 2;
    Screen want;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        std::uint32_t p = Coords(32 + x, row * 32 + y, kCharaTag);
        const int add[3] = {k.red, k.green, k.blue};
        std::uint32_t blinked = 0;
        for (int i = 0; i < 3; ++i) {
          const int shift = 16 - 8 * i;
          const std::uint32_t v =
              std::min<std::uint32_t>(255, ((p >> shift) & 0xFFu) + static_cast<std::uint32_t>(add[i]));
          blinked |= v << shift;
        }
        p = blinked;
        want.Put(100 + x, 50 + y, p);
      }
    EXPECT_TRUE(BackShows(want));
  }
  ResetPaletteCycle();
  std::memcpy(AnimColorTable, savedColours, sizeof savedColours);
}

TEST_F(CharaDraw, CellAndMarkAtTheScreenRectangle) {
  c.Draw(&BackBuffer, 0);
  EXPECT_EQ(Back(100, 50), Coords(32, 64, kCharaTag));  // cell 1, row 2
  EXPECT_EQ(Back(131, 81), Coords(63, 95, kCharaTag));
  EXPECT_EQ(Back(132, 50), 0u);

  // The mark sheet is read 15 cells to a column: mark 16 is column 1, row 1.
  Sheet(43, 256, 480, kMarkTag);
  DefShowMark(c.charDef) = 1;
  c.charDef.nMark = 16;
  ClearBack();
  c.Draw(&BackBuffer, 0);
  EXPECT_EQ(Back(100, 50), Coords(32, 32, kMarkTag));

  // A fixed screen position replaces the computed one.
  DefShowMark(c.charDef) = 0;
  c.bFixScreenX = 1;
  c.nFixScreenX = 10;
  ClearBack();
  c.Draw(&BackBuffer, 0);
  EXPECT_EQ(Back(10, 50), Coords(32, 64, kCharaTag));
  EXPECT_EQ(c.rcScreen[2], 41);
}

// A fixed screen position replaces the computed left or top, and the right or bottom edge follows it.
TEST_F(CharaDraw, FixedScreenPlaceReplacesTheComputedOne) {
  c.nFixScreenX = 10;
  c.nFixScreenY = 20;
  struct Case {
    int fixX, fixY, left, top;
  } cases[] = {{0, 0, 100, 50}, {1, 0, 10, 50}, {0, 1, 100, 20}, {1, 1, 10, 20}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "fixed x " << k.fixX << ", fixed y " << k.fixY);
    c.bFixScreenX = k.fixX;
    c.bFixScreenY = k.fixY;
    ClearBack();
    c.Draw(&BackBuffer, 0);
    Screen want;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) want.Put(k.left + x, k.top + y, Coords(32 + x, 64 + y, kCharaTag));
    EXPECT_TRUE(BackShows(want));
    EXPECT_EQ(c.rcScreen[2], k.left + 31);
    EXPECT_EQ(c.rcScreen[3], k.top + 31);
  }
}

TEST_F(CharaDraw, BlinkHidesFirstThenAlternatesByTheInterval) {
  RunEffect(6, 2);
  const bool expected[] = {false, false, false, true, true, false, false, true, true};
  for (bool shown : expected) EXPECT_EQ(DrawnAt(110, 60), shown);
  // While transparent nothing is drawn, but the effect goes on.
  c.fx.nWork1 = 0;
  c.charDef.bTransparent = 1;
  EXPECT_FALSE(DrawnAt(110, 60));
  EXPECT_EQ(c.fx.nWork1, 1);
  // Paused, it draws as it is and does not advance.
  c.charDef.bTransparent = 0;
  c.fx.nWork2 = 1;
  ClearBack();
  c.Draw(&BackBuffer, 1);
  EXPECT_NE(Back(110, 60), 0u);
  EXPECT_EQ(c.fx.nWork1, 1);
}

TEST_F(CharaDraw, HalfTransparencyShowsFirst) {
  RunEffect(14, 2);
  const bool expected[] = {true, true, true, false, false, true, true};
  for (bool shown : expected) EXPECT_EQ(DrawnAt(110, 60), shown);
}

TEST_F(CharaDraw, ZoomGrowsAroundTheCentreByTheSameAmountAtEveryScale) {
  RunEffect(11);
  c.fx.dValue = 64;
  c.Draw(&BackBuffer, 0);
  Extent e = Drawn();
  EXPECT_EQ(e.left, 100 - 16);
  EXPECT_EQ(e.top, 50 - 16);
  EXPECT_EQ(e.right - e.left + 1, 64);
  EXPECT_EQ(e.bottom - e.top + 1, 64);

  // At scale 2 the resized cell goes through the work surface and grows by 32 as well.
  lpWorkB = &Work(70, 1024, 1024);
  DefScale(c.charDef) = 2;
  c.nDispW = c.nDispH = 64;
  ClearBack();
  c.Draw(&BackBuffer, 0);
  e = Drawn();
  EXPECT_EQ(e.left, 100 - 16);
  EXPECT_EQ(e.right - e.left + 1, 64 + 32);
  EXPECT_EQ(e.bottom - e.top + 1, 64 + 32);
}

TEST_F(CharaDraw, HpGaugeShowsTheLossAsAShrinkingTrail) {
  Sheet(49, 256, 208);  // rows 128 (back), 144 (bar), 176 (loss) ...
  SystemData.HudEntries[2].nWarnLevel = 0;
  SystemData.HudEntries[2].bWarnPercent = 0;
  c.nHP = 70;
  c.StartHpTrail(-30);
  c.ScreenRect();
  c.DrawHpBar(&BackBuffer);
  // x = 100 + 16 - 25, y = 50 - 3: a 35-pixel bar, then 15 pixels of trail.
  EXPECT_EQ(Back(91, 47), Coords(0, 144));
  EXPECT_EQ(Back(125, 48), Coords(34, 145));
  EXPECT_EQ(Back(126, 47), Coords(35, 176));
  EXPECT_EQ(Back(140, 47), Coords(49, 176));
  EXPECT_EQ(Back(140, 49), 0u);  // two pixels high
  EXPECT_DOUBLE_EQ(c.gaugeHP.dTrail, -14.75);
  for (int frame = 2; frame <= 60; ++frame) c.DrawHpBar(&BackBuffer);
  EXPECT_EQ(c.gaugeHP.dTrail, 0);
  for (int frame = 61; frame <= 120; ++frame) c.DrawHpBar(&BackBuffer);
  ClearBack();
  c.DrawHpBar(&BackBuffer);
  EXPECT_EQ(Back(91, 47), 0u);  // gone 120 frames after the change
}

TEST_F(CharaDraw, DefeatedCharacterDisappears) {
  const int savedRate = SceneManager.nFrameRate;
  SceneManager.nFrameRate = 60;
  c.nControl = 1;
  EXPECT_EQ(c.DrawDying(&BackBuffer, 0), 1);  // a computer-controlled one at once
  c.nControl = 0;
  for (int frame = 1; frame <= 60; ++frame) ASSERT_EQ(c.DrawDying(&BackBuffer, 0), 0) << frame;
  EXPECT_EQ(c.DrawDying(&BackBuffer, 1), 0);  // paused frames do not count
  EXPECT_EQ(c.DrawDying(&BackBuffer, 0), 1);
  SceneManager.nFrameRate = savedRate;
}

TEST_F(CharaDraw, BlockSheetIsReadFifteenCellsToAColumn) {
  cDrawSrc src;
  src.Set(0, 0, 16, 0, nullptr, 0);
  EXPECT_EQ(src.nX, 32);
  EXPECT_EQ(src.nY, 32);
  src.Set(0, 0, 44, 0, nullptr, 0);
  EXPECT_EQ(src.nX, 64);
  EXPECT_EQ(src.nY, 448);
  // A block showing a character picture takes its cell the way characters do.
  Sheet(24, 480, 640, kCharaTag);  // character sheet 2, second image set
  cEdBlock b;
  b.nImageKind = 1;
  b.nImage = 16;
  b.nImageSub = 2;
  b.DrawIcon(&BackBuffer, 200, 100);
  EXPECT_EQ(Back(200, 100), Coords(32, 64, kCharaTag));
}

// The mark over a character: cell m of the mark sheet, 15 cells to a column, at the screen
// rectangle's corner; over a giant character the 32 x 32 cell is stretched to the character's size.
// The mark's transparent pixels show the character below. A mark display byte other than 1 shows
// no mark.
TEST_F(CharaDraw, MarkCoversTheCharacterAtItsSize) {
  SelectImageSet();  // as the play scene's set-up: the mark sheet that giants stretch
  for (int index : {43, 44}) ClearPixels(Sheet(index, 256, 480, kMarkTag));  // "bmp\Mark.bmp" twice
  lpWorkB = &Work(70, 1024, 1024);
  struct Case {
    int scale, markByte, size;  // size: the mark's size on the screen, 0 for none
  } cases[] = {{1, 1, 32}, {2, 1, 64}, {3, 1, 96}, {2, 2, 0}, {2, 0, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << k.scale << " mark byte " << k.markByte);
    DefScale(c.charDef) = static_cast<std::int8_t>(k.scale);
    c.nDispW = c.nDispH = 32 * k.scale;
    DefShowMark(c.charDef) = static_cast<std::int8_t>(k.markByte);
    c.charDef.nMark = 47;  // column 3, row 2 of the mark sheet: (96, 64)
    ClearBack();
    c.Draw(&BackBuffer, 0);
    Screen want;
    for (int y = 0; y < 32 * k.scale; ++y)
      for (int x = 0; x < 32 * k.scale; ++x)
        want.Put(100 + x, 50 + y, Coords(32 + x / k.scale, 64 + y / k.scale, kCharaTag));
    for (int y = 0; y < k.size; ++y)
      for (int x = 0; x < k.size; ++x) {
        const int mx = 96 + x * 32 / k.size, my = 64 + y * 32 / k.size;
        if (!ClearPixel(mx, my)) want.Put(100 + x, 50 + y, Coords(mx, my, kMarkTag));
      }
    EXPECT_TRUE(BackShows(want));
  }
}

// The HP and SP gauges of a character after a change, drawn with it by the play field: the
// background row of the gauge image, the bar from the next row (or from the warning row at the
// warning level of the display item) and the part just changed: a loss right of the bar, a gain as
// the bar's last pixels. An image taller than 208 pixels keeps these rows 2 pixels apart from row
// 208. The image's transparent pixels show what is below.
class CharaGauge : public ObjectDrawFixture {
 protected:
  void SetUp() override {
    ObjectDrawFixture::SetUp();
    // Cell 1 of sheet 1, picture row 2, facing right, at screen (100, 50), with at most 100 HP and
    // 200 SP.
    c.charDef.nImageKind = 1;
    c.nGraphic = 1;
    DefBaseRow(c.charDef) = 2;
    c.nFacing = 1;
    c.dX = 320 + 100;
    c.dY = 320 + 50;
    c.nDispW = c.nDispH = c.nBaseDispW = c.nBaseDispH = 32;
    c.charDef.nMaxHp = 100;
    c.charDef.nMaxSp = 200;
    c.bOnScreen = 1;
    Sheet(23, 480, 640, kCharaTag);
    // HP warns at 60 points or less, SP at 25 % or less.
    SystemData.HudEntries[2].nWarnLevel = 60;
    SystemData.HudEntries[2].bWarnPercent = 0;
    SystemData.HudEntries[3].nWarnLevel = 25;
    SystemData.HudEntries[3].bWarnPercent = 1;
  }
  cStageChara c;
};

TEST_F(CharaGauge, BarAndChangeFromTheRowsOfTheGaugeImage) {
  constexpr std::uint32_t kField = 0x203040u;  // what the field shows below the gauges
  struct Case {
    const char* what;
    int height;          // of the gauge image
    int which;           // 0 HP, 1 SP
    int before, change;  // the value before the change, and the change
    // The gauge: its top and source column; the image rows of the background, the bar and the
    // change; the bar's width; the change's columns from the gauge's left in the first frame and,
    // a little shrunk, in the second.
    int y, column, backRow, barRow, changeRow, width, changeFrom, changeTo, secondFrom, secondTo;
  } cases[] = {
      {"HP lost", 208, 0, 100, -30, 47, 0, 128, 144, 176, 35, 35, 50, 35, 49},
      {"HP lost to its warning level", 208, 0, 100, -50, 47, 0, 128, 160, 176, 25, 25, 50, 25, 49},
      {"HP lost far", 208, 0, 100, -80, 47, 0, 128, 160, 176, 10, 10, 50, 10, 49},
      {"SP gained to its warning level", 208, 1, 20, 20, 43, 64, 128, 160, 192, 10, 5, 10, 6, 10},
      {"SP gained", 208, 1, 100, 40, 43, 64, 128, 144, 192, 35, 25, 35, 26, 35},
      // 60 of 200 is above the SP warning level (25 %) but within the HP one (60 points).
      {"SP gained above its warning level", 208, 1, 20, 40, 43, 64, 128, 144, 192, 15, 5, 15, 6, 15},
      {"HP lost, packed rows", 224, 0, 100, -30, 47, 0, 208, 210, 214, 35, 35, 50, 35, 49},
      {"HP lost to its warning level, packed rows", 224, 0, 100, -50, 47, 0, 208, 212, 214, 25, 25, 50, 25, 49},
      {"SP gained to its warning level, packed rows", 224, 1, 20, 20, 43, 64, 208, 212, 216, 10, 5, 10, 6, 10},
      {"HP lost, packed rows beyond the image", 209, 0, 100, -30, 47, 0, 208, 210, 214, 35, 35, 50, 35, 49},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ClearPixels(Sheet(49, 256, k.height, kGaugeTag));  // "bmp\Accessory.bmp"
    // Full, as set-up leaves the character.
    c.nHP = 100;
    c.nSP = 200;
    c.gaugeHP.Clear();
    c.gaugeSP.Clear();
    if (k.which == 0) {
      c.AddHp(k.before - 100, 1, 0);
      c.AddHp(k.change, 1, 1);
    } else {
      c.AddSp(k.before - 200, 0);
      c.AddSp(k.change, 1);
    }
    // Frame 1 shows the whole change, frame 2 all of it but the part of a pixel it has shrunk by; by
    // frame 61 it is gone and the bar stays.
    for (int frame = 1; frame <= 61; ++frame) {
      DDFillSurfaceRGB(&BackBuffer, 0xFF000000u | kField);
      ASSERT_EQ(scene->DrawChara(c, 0), 0);
      if (frame > 2 && frame != 61) continue;
      SCOPED_TRACE(testing::Message() << "frame " << frame);
      Screen want(kField);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) want.Put(100 + x, 50 + y, Coords(32 + x, 64 + y, kCharaTag));
      // Columns [from, to) of the gauge from image row `row` (2 rows high, as far as the image goes).
      auto piece = [&](int from, int to, int row) {
        for (int r = row; r < row + 2 && r < k.height; ++r)
          for (int i = from; i < to; ++i)
            if (!ClearPixel(k.column + i, r)) want.Put(91 + i, k.y + r - row, Coords(k.column + i, r, kGaugeTag));
      };
      piece(0, 50, k.backRow);
      piece(0, k.width, k.barRow);
      if (frame == 1) piece(k.changeFrom, k.changeTo, k.changeRow);
      if (frame == 2) piece(k.secondFrom, k.secondTo, k.changeRow);
      EXPECT_TRUE(BackShows(want));
    }
  }
}

// The change shrinks away over the first 60 frames after it and stays away while the bar shows its
// last 60: a whole SP bar lost (or gained) is 50 pixels of change, less 50 / 60 of a pixel a frame,
// so frame 58 shows 2 of them, frame 59 one and frame 60 none; from frame 61 to 120 no pixel of a
// change row shows, and from frame 121 no gauge at all.
TEST_F(CharaGauge, TheChangeEndsAfterSixtyFramesAndDoesNotComeBack) {
  Sheet(49, 256, 208, kGaugeTag);  // rows 128 (back), 144 (bar), 176 (loss), 192 (gain)
  SystemData.HudEntries[3].nWarnLevel = -1;
  for (const int change : {-200, 200}) {
    SCOPED_TRACE(change < 0 ? "SP lost" : "SP gained");
    c.nSP = change < 0 ? 200 : 0;
    c.gaugeSP.Clear();
    c.AddSp(change, 1);
    for (int frame = 1; frame <= 125; ++frame) {
      DDFillSurfaceRGB(&BackBuffer, 0xFF000000u);
      ASSERT_EQ(scene->DrawChara(c, 0), 0);
      // Columns of the gauge (x 91 to 140 and the 50 right of it) showing a change row, and any
      // pixel of the gauge at all.
      int changed = 0, gauge = 0;
      for (int x = 91; x < 91 + 100; ++x) {
        bool fromChange = false;
        for (int y = 43; y < 45; ++y) {
          const std::uint32_t v = Back(x, y);
          if ((v & 0xF00000u) != kGaugeTag) continue;
          ++gauge;
          const int row = static_cast<int>(v & 0xFFF);
          fromChange = fromChange || (row >= 176 && row < 178) || (row >= 192 && row < 194);
        }
        changed += fromChange;
      }
      const int want = frame == 1 ? 50 : frame == 58 ? 2 : frame == 59 ? 1 : frame >= 60 ? 0 : -1;
      if (want >= 0) {
        EXPECT_EQ(changed, want) << "frame " << frame << ": columns of change";
      }
      EXPECT_EQ(gauge > 0, frame <= 120) << "frame " << frame << ": the gauge shows for 120 frames";
    }
  }
}

}  // namespace
